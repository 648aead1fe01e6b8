#pragma once
// Where a client update comes from: a feed folder (UpdateFeed) or the update published in
// the embedded cloud (CloudUpdate). A package address is "<package>#<digest>": the SHA-256
// (64 lower-case hexadecimal characters) read when the offer was made, which the download
// must match.
#include <string>

#include "platform/wirenta/RestRecords.h"

class UpdateSource {
public:
    virtual ~UpdateSource() = default;

    // kRestOk and the offer; kRestOk and an empty record when nothing is offered.
    virtual int readOffer(UpdateInfo& info) const = 0;
    // Copies the package of the address to `target` (a Windows path); see PackageWriter.
    virtual int fetchPackage(const std::string& packageAddress,
                             const std::wstring& target) const = 0;
};

struct PackageAddress {
    std::string package;  // a plain file name
    std::string digest;   // lower-case hexadecimal SHA-256

    // False for anything but a plain name, '#' and a well-formed digest.
    static bool parse(const std::string& text, PackageAddress& address);
    std::string text() const { return package + "#" + digest; }
};

// A package name never reaches outside its folder: letters, digits, '.', '-', '_' only.
bool isPlainPackageName(const std::string& name);
// 64 hexadecimal characters (either case).
bool isSha256Digest(const std::string& text);
std::string lowerCase(std::string text);
