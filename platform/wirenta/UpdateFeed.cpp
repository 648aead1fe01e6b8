#include "platform/wirenta/UpdateFeed.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <vector>

#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/wirenta/RestClient.h"

namespace {

constexpr wchar_t kUpdateFile[] = L"update.ini";
constexpr wchar_t kDefaultPackage[] = L"package.zip";
constexpr size_t kDigestLength = 64;
constexpr DWORD kChunk = 1 << 16;

struct HandleCloser {
    void operator()(void* handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

FileHandle openForRead(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return FileHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

bool readWholeFile(const std::wstring& path, std::string& out) {
    FileHandle file = openForRead(path);
    if (!file) {
        return false;
    }
    std::string text;
    std::vector<char> buffer(kChunk);
    DWORD got = 0;
    while (ReadFile(file.get(), buffer.data(), kChunk, &got, nullptr) && got > 0) {
        text.append(buffer.data(), got);
    }
    out.swap(text);
    return true;
}

std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) {
        return folder + name;
    }
    return folder + L"\\" + name;
}

// A package name is a plain file name of the feed folder: it never reaches elsewhere.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") {
        return false;
    }
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '.' && c != '-' && c != '_') {
            return false;
        }
    }
    return true;
}

bool isDigest(const std::string& text) {
    if (text.size() != kDigestLength) {
        return false;
    }
    for (unsigned char c : text) {
        if (!std::isxdigit(c)) {
            return false;
        }
    }
    return true;
}

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string toHex(const unsigned char* bytes, unsigned int length) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[bytes[i] >> 4];
        hex += kHex[bytes[i] & 0xF];
    }
    return hex;
}

// The first 64 characters of the digest file, as published.
bool readDigest(const std::wstring& path, std::string& digest) {
    std::string text;
    if (!readWholeFile(path, text)) {
        return false;
    }
    text = lowered(text.substr(0, kDigestLength));
    if (!isDigest(text)) {
        return false;
    }
    digest = text;
    return true;
}

std::string packageNameOf(const std::wstring& updateFile) {
    wchar_t buffer[256] = {};
    GetPrivateProfileStringW(L"VERSION", L"Package", kDefaultPackage, buffer, 256,
                             updateFile.c_str());
    std::string name;
    for (const wchar_t* p = buffer; *p; ++p) {
        if (*p > 0x7F) {
            return std::string();
        }
        name += static_cast<char>(*p);
    }
    return name;
}

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

struct DigestContext {
    DigestContext() : ctx(EVP_MD_CTX_new()) { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
    ~DigestContext() { EVP_MD_CTX_free(ctx); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    std::string finish() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(ctx, digest, &length);
        return toHex(digest, length);
    }
    EVP_MD_CTX* ctx;
};

// Copies source to the open target while hashing; the digest of what was copied.
bool copyHashing(HANDLE source, HANDLE target, std::string& digest) {
    DigestContext hash;
    std::vector<char> buffer(kChunk);
    DWORD got = 0;
    while (true) {
        if (!ReadFile(source, buffer.data(), kChunk, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            break;
        }
        EVP_DigestUpdate(hash.ctx, buffer.data(), got);
        DWORD written = 0;
        if (!WriteFile(target, buffer.data(), got, &written, nullptr) || written != got) {
            return false;
        }
    }
    digest = hash.finish();
    return true;
}

}  // namespace

UpdateFeed::UpdateFeed(std::wstring folder) : folder_(std::move(folder)) {}

int UpdateFeed::readOffer(UpdateInfo& info) const {
    const std::wstring updateFile = join(folder_, kUpdateFile);
    std::string content;
    if (!readWholeFile(updateFile, content)) {
        return kRestNotFound;
    }
    const std::string package = packageNameOf(updateFile);
    std::string digest;
    if (!isPlainName(package) || !PathFileExistsW(join(folder_, wide(package)).c_str()) ||
        !readDigest(join(folder_, wide(package) + L".sha256"), digest)) {
        return kRestNotFound;
    }
    info.content = content;
    info.packageAddress = package + "#" + digest;
    return kRestOk;
}

int UpdateFeed::fetchPackage(const std::string& packageAddress,
                             const std::wstring& target) const {
    const size_t hash = packageAddress.find('#');
    if (hash == std::string::npos) {
        return kRestBadArgument;
    }
    const std::string package = packageAddress.substr(0, hash);
    const std::string expected = lowered(packageAddress.substr(hash + 1));
    if (!isPlainName(package) || !isDigest(expected) || target.empty()) {
        return kRestBadArgument;
    }
    FileHandle source = openForRead(join(folder_, wide(package)));
    if (!source) {
        return kRestNotFound;
    }
    const std::wstring partial = target + L".download";
    HANDLE out = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return kRestBadArgument;
    }
    std::string actual;
    const bool copied = copyHashing(source.get(), out, actual);
    CloseHandle(out);
    int result = kRestOk;
    if (!copied) {
        result = kRestFailed;
    } else if (actual != expected) {
        result = kRestPackageDamaged;
    } else if (!MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        result = kRestFailed;
    }
    if (result != kRestOk) {
        DeleteFileW(partial.c_str());
    }
    return result;
}
