// Fuzz target of the zip extraction: any bytes as an archive are unpacked into a folder.
// Whatever the entries' names and sizes say, nothing may be written outside that folder,
// and no more bytes than the limit allows inside it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ZipUtil.h"
#include "platform/win32/fuzz/FuzzDrive.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMaxTotalBytes = 1 << 20;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Everything below the drive but the archive must lie in "out"; returns the bytes there.
uint64_t checkedOutputBytes(const fs::path& root) {
    uint64_t bytes = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
         it.increment(error)) {
        const fs::path relative = fs::relative(it->path(), root);
        if (relative == "archive.zip") continue;
        if (*relative.begin() != "out") fail("written outside the folder: " + relative.string());
        if (it->is_symlink()) fail("a link was unpacked: " + relative.string());
        if (it->is_regular_file()) bytes += it->file_size();
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path root = win32::fuzz::fuzzDriveFolder(L'Z', "zip");
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(root, ignored)) fs::remove_all(entry, ignored);
    {
        std::ofstream out(root / "archive.zip", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ZipExtractLimits limits;
    limits.maxTotalBytes = kMaxTotalBytes;
    ZipExtractToFolder("Z:\\archive.zip", "Z:\\out", limits);
    if (checkedOutputBytes(root) > kMaxTotalBytes) fail("more bytes unpacked than allowed");
    return 0;
}
