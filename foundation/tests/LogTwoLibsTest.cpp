#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "testing/TestEnvironment.h"

namespace {

using orvane::testing::readFile;
using orvane::testing::sandboxDir;
using orvane::testing::writeFile;

std::string host(const std::string& name) { return sandboxDir() + "/home/two/" + name; }

// One loaded library and its three functions.
class TwoLib {
public:
    explicit TwoLib(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) return;
        start = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(handle_, "twoLibStart"));
        log = reinterpret_cast<void (*)(const char*)>(dlsym(handle_, "twoLibLog"));
        stop = reinterpret_cast<void (*)()>(dlsym(handle_, "twoLibStop"));
    }
    ~TwoLib() {
        if (handle_) dlclose(handle_);
    }
    bool loaded() const { return handle_ && start && log && stop; }

    int (*start)(const char*, const char*) = nullptr;
    void (*log)(const char*) = nullptr;
    void (*stop)() = nullptr;

private:
    void* handle_;
};

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(LogTwoLibs, EachLibraryKeepsItsOwnLogFile) {
    writeFile(host("log4cpp.conf"), "log4cpp.rootCategory=DEBUG\n"
                                    "log4cpp.appender.file=RollingFileAppender\n"
                                    "log4cpp.appender.file.fileName=Shipped.log\n"
                                    "log4cpp.appender.file.layout=PatternLayout\n"
                                    "log4cpp.appender.file.layout.ConversionPattern=%m%n\n");
    TwoLib a(LOG_TWOLIB_A), b(LOG_TWOLIB_B);
    ASSERT_TRUE(a.loaded()) << dlerror();
    ASSERT_TRUE(b.loaded()) << dlerror();

    ASSERT_EQ(a.start("C:\\two\\log4cpp.conf", "C:\\two\\A.log"), 0);
    ASSERT_EQ(b.start("C:\\two\\log4cpp.conf", "C:\\two\\B.log"), 0);
    a.log("line of A");
    b.log("line of B");
    a.stop();
    b.log("B after A stopped");
    a.log("A after its stop");
    b.stop();

    const std::string logA = readFile(host("A.log"));
    const std::string logB = readFile(host("B.log"));
    EXPECT_EQ(count(logA, "line of A[0]"), 1u);
    EXPECT_EQ(count(logA, "startup log service"), 1u);
    EXPECT_EQ(count(logA, "shutdown log service"), 1u);
    EXPECT_EQ(count(logA, " of B"), 0u);
    EXPECT_EQ(count(logA, "after"), 0u);
    EXPECT_EQ(count(logB, "line of B[0]"), 1u);
    EXPECT_EQ(count(logB, "B after A stopped[0]"), 1u);
    EXPECT_EQ(count(logB, "startup log service"), 1u);
    EXPECT_EQ(count(logB, "shutdown log service"), 1u);
    EXPECT_EQ(count(logB, " of A"), 0u);
    EXPECT_EQ(count(logB, "A after"), 0u);
}

}  // namespace
