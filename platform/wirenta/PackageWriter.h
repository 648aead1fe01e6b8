#pragma once
// Writes a downloaded package to its target (a Windows path) through "<target>.download"
// beside it, hashing on the way: the target is replaced only by a package whose SHA-256
// matched the one it was offered with. An unfinished or refused download leaves no file.
// One thread at a time.
#include <memory>
#include <string>

#include "platform/win32/Types.h"

// SHA-256 over data fed in pieces.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(const void* data, size_t size);
    // Lower-case hexadecimal digest; ends the hash.
    std::string finishHex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

class PackageWriter {
public:
    PackageWriter(std::wstring target, std::string expectedDigest);
    ~PackageWriter();
    PackageWriter(const PackageWriter&) = delete;
    PackageWriter& operator=(const PackageWriter&) = delete;

    // kRestOk, or kRestBadArgument when the temporary file cannot be made there.
    int open();
    // False when writing failed.
    bool write(const char* data, size_t size);
    // kRestOk once the target holds the package; kRestPackageDamaged when the digest
    // differs; kRestFailed when the file could not be put in place.
    int commit();

private:
    void discard();

    std::wstring target_;
    std::wstring partial_;
    std::string expected_;
    Sha256 hash_;
    HANDLE file_ = nullptr;
    bool failed_ = false;
};
