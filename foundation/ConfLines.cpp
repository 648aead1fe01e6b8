#include "foundation/ConfLines.h"

#include "platform/win32/Files.h"

namespace {

// Closes a file handle when the read ends, however it ends.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { CloseHandle(handle_); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

bool readWhole(const std::wstring& path, std::string& content) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr)) return false;
        if (read == 0) return true;
        content.append(buffer, read);
    }
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// True when the name found at pos stands whole and an "=" follows it.
bool isAttributeAt(const std::string& line, size_t pos, size_t length) {
    if (pos > 0 && isNameChar(line[pos - 1])) return false;
    size_t next = pos + length;
    while (next < line.size() && isBlank(line[next])) ++next;
    return next < line.size() && line[next] == '=';
}

}  // namespace

bool readConfLines(const std::wstring& path, std::vector<std::string>& lines) {
    std::string content;
    if (!readWhole(path, content)) return false;
    std::vector<std::string> result;
    size_t start = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(std::move(line));
        start = end + 1;
    }
    lines.swap(result);
    return true;
}

std::string getLineAttribute(const std::string& line, const std::string& name) {
    if (name.empty()) return std::string();
    for (size_t pos = line.find(name); pos != std::string::npos; pos = line.find(name, pos + 1)) {
        if (!isAttributeAt(line, pos, name.size())) continue;
        size_t open = line.find('"', pos + name.size());
        if (open == std::string::npos) return std::string();
        size_t close = line.find('"', open + 1);
        if (close == std::string::npos) return std::string();
        return line.substr(open + 1, close - open - 1);
    }
    return std::string();
}
