#pragma once
// The update feed: a folder (Windows path) that offers one update file and one package.
// Layout: "update.ini" (the update file, UTF-8), the package, and "<package>.sha256"
// holding the package's SHA-256 digest as 64 hexadecimal characters.
// A package address is "<package>#<digest>": the digest read when the offer was made is
// the one the download must match. Stateless apart from the folder; thread-safe.
#include <string>

#include "platform/wirenta/RestRecords.h"

class UpdateFeed {
public:
    explicit UpdateFeed(std::wstring folder);

    // The offer: the update file's text and the address of the package it names in
    // [VERSION] "Package" (default "package.zip"). kRestNotFound when the feed lacks the
    // update file, the package or a well-formed digest.
    int readOffer(UpdateInfo& info) const;
    // Copies the package to `target` through a temporary file beside it, checking the
    // digest on the way; the target is replaced only by a package that matched.
    int fetchPackage(const std::string& packageAddress, const std::wstring& target) const;

private:
    std::wstring folder_;
};
