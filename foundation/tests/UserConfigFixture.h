#pragma once
// A signed-in user for the per-user settings tests: sets "UserID", makes the user's
// settings folder below the sandbox's local application data folder and reads and writes
// that user's Config.ini on the host.
#include <filesystem>
#include <string>

#include "foundation/RegistryValues.h"
#include "testing/TestEnvironment.h"

namespace orvane::testing {

class UserConfigFixture {
public:
    explicit UserConfigFixture(DWORD userId = 1234) : userId_(userId) {
        writeRegNumber(SettingKey, L"UserID", userId);
        std::filesystem::create_directories(std::filesystem::path(configPath()).parent_path());
    }

    // The host path of the user's Config.ini.
    std::string configPath() const {
        std::string id = std::to_string(userId_);
        return sandboxDir() + "/home/.local/share/Orvane_Desk/UserData/" + id + "/" + id + "/Config.ini";
    }

    void writeConfig(const std::string& content) const { writeFile(configPath(), content); }
    std::string readConfig() const { return readFile(configPath()); }

private:
    DWORD userId_;
};

}  // namespace orvane::testing
