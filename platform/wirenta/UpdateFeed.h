#pragma once
// The update feed: a folder (Windows path) that offers one update file and one package.
// Layout: "update.ini" (the update file, UTF-8), the package, and "<package>.sha256"
// holding the package's SHA-256 digest as 64 hexadecimal characters (what follows them,
// such as sha256sum's file name, is ignored). Stateless apart from the folder; thread-safe.
#include <string>

#include "platform/wirenta/UpdateSource.h"

class UpdateFeed final : public UpdateSource {
public:
    explicit UpdateFeed(std::wstring folder);

    // The offer: the update file's text and the address of the package it names in
    // [VERSION] "Package" (default "package.zip"). kRestNotFound when the feed lacks the
    // update file, the package or a well-formed digest.
    int readOffer(UpdateInfo& info) const override;
    // Copies the package through a PackageWriter; kRestBadArgument for a malformed
    // address, kRestNotFound when the feed no longer holds the package.
    int fetchPackage(const std::string& packageAddress, const std::wstring& target) const override;

private:
    std::wstring folder_;
};
