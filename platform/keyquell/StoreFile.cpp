#include "platform/keyquell/StoreFile.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keyquell {

namespace {

constexpr size_t kSumSize = SHA256_DIGEST_LENGTH;

Bytes checksum(const Bytes& content) {
    Bytes sum(kSumSize);
    SHA256(content.data(), content.size(), sum.data());
    return sum;
}

bool readAll(int fd, Bytes& data) {
    unsigned char buffer[256];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        data.insert(data.end(), buffer, buffer + n);
        if (data.size() > 4096) return false;  // no store file is that large
    }
}

bool writeAll(int fd, const Bytes& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void wipe(Bytes& data) {
    if (!data.empty()) OPENSSL_cleanse(data.data(), data.size());
}

}  // namespace

StoreFile::StoreFile(std::string path, std::string backupPath, std::string magic,
                     size_t contentSize, LogSink log)
    : path_(std::move(path)),
      backupPath_(std::move(backupPath)),
      magic_(std::move(magic)),
      contentSize_(contentSize),
      log_(std::move(log)) {}

StoreFile::Copy StoreFile::read(const std::string& path, Bytes& content) const {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? Copy::Missing : Copy::Damaged;
    Bytes data;
    bool ok = readAll(fd, data);
    ::close(fd);
    bool valid = ok && data.size() == contentSize_ + kSumSize &&
                 std::memcmp(data.data(), magic_.data(), magic_.size()) == 0;
    if (valid) {
        Bytes body(data.begin(), data.begin() + static_cast<long>(contentSize_));
        Bytes sum = checksum(body);
        valid = CRYPTO_memcmp(sum.data(), data.data() + contentSize_, kSumSize) == 0;
        if (valid) content.swap(body);
        wipe(body);
    }
    wipe(data);
    return valid ? Copy::Valid : Copy::Damaged;
}

// Writes a private temporary file and moves it into place; without replace an existing
// file wins (another process created it first).
bool StoreFile::write(const std::string& path, const Bytes& content, bool replace) const {
    std::string temp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    Bytes data = content;
    Bytes sum = checksum(content);
    data.insert(data.end(), sum.begin(), sum.end());
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    wipe(data);
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = replace ? ::rename(temp.c_str(), path.c_str()) == 0
                         : ::link(temp.c_str(), path.c_str()) == 0;
    ::unlink(temp.c_str());
    if (!ok) log_("cannot write " + path + "\n");
    return ok;
}

bool StoreFile::createBoth(const std::function<Bytes()>& create, Bytes& content) {
    Bytes fresh = create();
    if (fresh.size() != contentSize_) return false;
    if (!write(path_, fresh, false)) {
        wipe(fresh);
        // Another process may have created it meanwhile: take its copy.
        return read(path_, content) == Copy::Valid && write(backupPath_, content, true);
    }
    log_("created " + path_ + "\n");
    content.swap(fresh);
    wipe(fresh);
    return write(backupPath_, content, true);
}

bool StoreFile::load(const std::function<Bytes()>& create, Bytes& content) {
    Bytes backup;
    Copy main = read(path_, content);
    Copy spare = read(backupPath_, backup);
    bool result = true;
    if (main == Copy::Valid) {
        if (spare != Copy::Valid || backup != content) {
            log_("repairing " + backupPath_ + "\n");
            write(backupPath_, content, true);  // the primary copy still serves
        }
    } else if (spare == Copy::Valid) {
        log_("restoring " + path_ + " from its backup\n");
        content.swap(backup);
        write(path_, content, true);  // the backup still serves
    } else if (main == Copy::Missing && spare == Copy::Missing) {
        result = createBoth(create, content);
    } else {
        log_(path_ + " and its backup are damaged\n");
        result = false;
    }
    wipe(backup);
    if (!result) wipe(content), content.clear();
    return result;
}

}  // namespace keyquell
