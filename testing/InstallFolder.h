#pragma once
// Points the install folder (the setting key's value "AppPath" under HKEY_CURRENT_USER)
// at a host folder through a drive letter of its own, for the life of the object, so that
// code under test reads the install folder's files. By default that folder is the build's
// mirror of resources/ (<build>/install), so tests read the shipped language, error and
// skin files. Restores the drive table and removes the value when destroyed.
#include <string>

namespace orvane::testing {

class InstallFolder {
public:
    // The mirrored install folder of this build.
    InstallFolder();
    // Any host folder, for tests that ship their own files.
    explicit InstallFolder(const std::string& hostFolder);
    ~InstallFolder();
    InstallFolder(const InstallFolder&) = delete;
    InstallFolder& operator=(const InstallFolder&) = delete;

    // The install folder as the program sees it ("P:\"), and the host folder behind it.
    std::wstring windowsPath() const;
    const std::string& hostPath() const { return hostFolder_; }
    // The host path of a file below the install folder, written with "/".
    std::string host(const std::string& relative) const { return hostFolder_ + "/" + relative; }

    // The build's mirror: $ORVANE_BINARY_DIR/install, else the one this build made.
    static std::string mirroredFolder();

private:
    std::string hostFolder_;
};

}  // namespace orvane::testing
