#pragma once
// UpgradePackage: what the upgrade does outside its window. The server's update file is
// kept in a private work folder (made with mkdtemp, owner only), never under a predictable
// name in the shared temporary folder. A downloaded package runs only after its SHA-256
// matches the update file's "PackageDigest" and the Ed25519 signature "PackageSignature"
// verifies with the public key of the setting value "UpdatePublicKey"; anything else is
// refused and logged before it is unpacked. The setup program's output goes to
// "setup.log" in the work folder. Interface thread only.
#include <string>

class UserContext;

namespace Orvane {

class UpgradePackage {
public:
    static constexpr const wchar_t* kPublicKeyValue = L"UpdatePublicKey";
    static constexpr const wchar_t* kUpdateFileName = L"UpgradeOrvaneBackUp.ini";

    explicit UpgradePackage(UserContext* context) : context_(context) {}

    // Asks the server for the offer and writes it as the update file; false when no work
    // folder could be made (the offer's failure itself is only logged).
    bool saveConfig();
    // True when a newer client is offered than the installed one ("MainVersion").
    bool checkVersion();
    bool isForceUpdate() const;
    // The release notes for the interface language, every "|" a line break.
    std::wstring releaseNotes(int language) const;

    bool downloadPackage();
    bool verifyPackage() const;
    bool unzipPackage() const;
    bool runSetup(bool forced) const;
    // Each step in order, each only after the one before succeeded.
    bool install(bool forced);
    // Removes the work folder when no upgrade will use it.
    void discard();

    const std::wstring& workFolder() const { return workFolder_; }
    const std::wstring& updateFile() const { return updateFile_; }
    const std::wstring& upgradeFolder() const { return upgradeFolder_; }
    const std::wstring& packagePath() const { return packagePath_; }

private:
    std::wstring updateValue(const std::wstring& key) const;

    UserContext* context_;
    std::wstring serverVersion_;
    std::string packageAddress_;
    std::wstring workFolder_;
    std::wstring updateFile_;
    std::wstring upgradeFolder_;
    std::wstring packagePath_;
};

// "|" replaced by "\r\n" throughout.
std::wstring withLineBreaks(const std::wstring& notes);

}  // namespace Orvane
