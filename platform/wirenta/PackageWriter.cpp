/*
 * Streams a download into a temporary file beside the target while hashing the same bytes, and
 * moves it over the target only when the digest agrees. The calls go open, then write for each
 * piece, then commit; a writer destroyed before commit removes its temporary file. A non-null
 * file_ marks a download still in progress, and failed_ bars one with a failed write from being
 * committed.
 */
#include "platform/wirenta/PackageWriter.h"

#include <openssl/evp.h>

#include "platform/win32/Files.h"
#include "platform/wirenta/RestClient.h"

struct Sha256::State {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    EVP_DigestInit_ex(state_->ctx, EVP_sha256(), nullptr);
}

Sha256::~Sha256() = default;

void Sha256::update(const void* data, size_t size) { EVP_DigestUpdate(state_->ctx, data, size); }

std::string Sha256::finishHex() {
    static const char kHex[] = "0123456789abcdef";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->ctx, digest, &length);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3A gives "3a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xF];
    }
    return hex;
}

PackageWriter::PackageWriter(std::wstring target, std::string expectedDigest)
    : target_(std::move(target)),
      partial_(target_ + L".download"),
      expected_(std::move(expectedDigest)) {}

PackageWriter::~PackageWriter() { discard(); }

int PackageWriter::open() {
    HANDLE file = CreateFileW(partial_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return kRestBadArgument;
    }
    file_ = file;
    return kRestOk;
}

bool PackageWriter::write(const char* data, size_t size) {
    if (!file_ || failed_) {
        return false;
    }
    hash_.update(data, size);
    DWORD written = 0;
    // A short write counts as a failure as well, since the file would then lack bytes that the
    // hash has already taken in.
    if (!WriteFile(file_, data, static_cast<DWORD>(size), &written, nullptr) || written != size) {
        failed_ = true;
    }
    return !failed_;
}

int PackageWriter::commit() {
    if (!file_ || failed_) {
        discard();
        return kRestFailed;
    }
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    // Clearing file_ also leaves the destructor's discard nothing to do.
    CloseHandle(file_);
    file_ = nullptr;
    if (hash_.finishHex() != expected_) {
        DeleteFileW(partial_.c_str());
        return kRestPackageDamaged;
    }
    if (!MoveFileExW(partial_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileW(partial_.c_str());
        return kRestFailed;
    }
    return kRestOk;
}

void PackageWriter::discard() {
    if (file_) {
        CloseHandle(file_);
        file_ = nullptr;
        DeleteFileW(partial_.c_str());
    }
}
