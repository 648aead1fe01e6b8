#pragma once
// A fresh folder on drive C: (the sandbox's home), known by its host path and by its
// Windows path, as the configuration names the database folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/DriveTable.h"
#include "testing/TestEnvironment.h"

namespace dbfolder_test {

class DriveCFolder {
public:
    explicit DriveCFolder(const std::string& label) {
        static int counter = 0;
        path_ = orvane::testing::sandboxDir() + "/home/" + label + "-" + std::to_string(++counter);
        std::filesystem::create_directories(path_);
        EXPECT_TRUE(win32::toWindowsPath(path_, windows_)) << path_;
    }
    ~DriveCFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DriveCFolder(const DriveCFolder&) = delete;
    DriveCFolder& operator=(const DriveCFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // "C:\...\label-N\" followed by sub.
    std::wstring windows(const std::wstring& sub = L"") const { return windows_ + L"\\" + sub; }

private:
    std::string path_;
    std::wstring windows_;
};

}  // namespace dbfolder_test
