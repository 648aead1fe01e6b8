/*
 * Offers an update out of a folder and copies its package on request. readOffer takes the package
 * name from the update file and the digest from the file beside the package, and joins both into
 * an address. fetchPackage parses such an address and streams the package through a PackageWriter,
 * which compares the digest. Only the folder is kept between the two calls, so the address has to
 * carry the rest.
 */
#include "platform/wirenta/UpdateFeed.h"

#include <memory>
#include <vector>

#include "platform/win32/Files.h"
#include "platform/win32/Profile.h"
#include "platform/wirenta/PackageWriter.h"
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
    // CreateFileW reports failure as INVALID_HANDLE_VALUE, which is not null. Mapping it to null
    // lets callers test the pointer and keeps the closer from running on it.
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

// The first 64 characters of the digest file, as published.
bool readDigest(const std::wstring& path, std::string& digest) {
    std::string text;
    if (!readWholeFile(path, text)) {
        return false;
    }
    // A shorter file gives a shorter text, which the check below refuses. Lower case matters
    // because PackageWriter compares the digest as text with its own lower-case one.
    text = lowerCase(text.substr(0, kDigestLength));
    if (!isSha256Digest(text)) {
        return false;
    }
    digest = text;
    return true;
}

std::string packageNameOf(const std::wstring& updateFile) {
    wchar_t buffer[256] = {};
    // A value too long for the buffer is cut to 255 characters, still above the 200 that
    // isPlainPackageName allows, so a cut name is refused and not mistaken for a real one.
    GetPrivateProfileStringW(L"VERSION", L"Package", kDefaultPackage, buffer, 256,
                             updateFile.c_str());
    std::string name;
    for (const wchar_t* p = buffer; *p; ++p) {
        // Narrowing such a character would turn it into a different one. The empty name returned
        // instead fails isPlainPackageName.
        if (*p > 0x7F) {
            return std::string();
        }
        name += static_cast<char>(*p);
    }
    return name;
}

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Streams the open source into the writer; false when reading or writing failed.
bool copyInto(HANDLE source, PackageWriter& writer) {
    std::vector<char> buffer(kChunk);
    DWORD got = 0;
    while (true) {
        // A failed read is kept apart from a successful read of zero bytes, which is the end of
        // the file.
        if (!ReadFile(source, buffer.data(), kChunk, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writer.write(buffer.data(), got)) {
            return false;
        }
    }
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
    // The order matters: the name is checked before it is joined to the folder to make a path.
    if (!isPlainPackageName(package) || !PathFileExistsW(join(folder_, wide(package)).c_str()) ||
        !readDigest(join(folder_, wide(package) + L".sha256"), digest)) {
        return kRestNotFound;
    }
    info.content = content;
    info.packageAddress = PackageAddress{package, digest}.text();
    return kRestOk;
}

int UpdateFeed::fetchPackage(const std::string& packageAddress, const std::wstring& target) const {
    PackageAddress address;
    if (!PackageAddress::parse(packageAddress, address) || target.empty()) {
        return kRestBadArgument;
    }
    FileHandle source = openForRead(join(folder_, wide(address.package)));
    if (!source) {
        return kRestNotFound;
    }
    PackageWriter writer(target, address.digest);
    const int opened = writer.open();
    if (opened != kRestOk) {
        return opened;
    }
    // On this early return the writer's destructor closes and deletes the temporary file.
    if (!copyInto(source.get(), writer)) {
        return kRestFailed;
    }
    return writer.commit();
}
