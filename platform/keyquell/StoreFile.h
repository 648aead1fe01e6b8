#pragma once
// A store file kept twice (the file and its backup copy), each copy checked by a SHA-256
// sum of its content. Internal to platform/keyquell.
#include <functional>
#include <string>
#include <vector>

namespace keyquell {

using Bytes = std::vector<unsigned char>;
using LogSink = std::function<void(const std::string& message)>;

class StoreFile {
public:
    // content is what a valid copy holds before its checksum: it starts with magic and is
    // contentSize bytes long.
    StoreFile(std::string path, std::string backupPath, std::string magic, size_t contentSize,
              LogSink log);

    // Reads the content. A damaged or missing copy is rewritten from the other; when both
    // copies are missing, create() makes the content and both copies are written (mode
    // 0600). When neither copy is valid but one exists, nothing is written and false is
    // returned, so a damaged key is never replaced by a new one.
    bool load(const std::function<Bytes()>& create, Bytes& content);

private:
    enum class Copy { Valid, Missing, Damaged };
    Copy read(const std::string& path, Bytes& content) const;
    bool write(const std::string& path, const Bytes& content, bool replace) const;
    bool createBoth(const std::function<Bytes()>& create, Bytes& content);

    std::string path_;
    std::string backupPath_;
    std::string magic_;
    size_t contentSize_;
    LogSink log_;
};

}  // namespace keyquell
