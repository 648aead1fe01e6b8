// End to end, as a user runs it: the run command's steps on this test's scratch home start
// orvane-desk signed in; a second start brings it up, the sender's command 300 raises the
// badge, the local service answers on its published port, an update the demo cloud
// publishes installs with the key the steps registered, and stop ends the process after
// the shut-down steps in their order.
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/RegistryValues.h"
#include "foundation/ZipUtil.h"
#include "platform/tomrel/UserContextMgr.h"
#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Registry.h"
#include "platform/wirenta/tests/SigningKeys.h"
#include "service/tests/ServiceClients.h"
#include "testing/ProcessRuns.h"
#include "testing/TestEnvironment.h"
#include "ui/shell/ProgramEntry.h"
#include "ui/shell/UpgradePackage.h"

namespace {

const std::string kBuild = ORVANE_BUILD_DIR;
const std::string kDesk = kBuild + "/ui/shell/orvane-desk";

std::string home() { return std::getenv("HOME"); }
std::string dataFolder() { return orvane::testing::desktopDataFolder(); }

int run(const std::string& command, std::string* out = nullptr) { return orvane::testing::runShell(command, out); }

std::string controlLine(const std::string& tree, const std::string& name) {
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find("name=\"" + name + "\"") != std::string::npos) return line;
    }
    return std::string();
}

bool instanceRuns() {
    HANDLE mark = OpenEventW(EVENT_ALL_ACCESS, FALSE, Orvane::kDesktopAliveEvent);
    if (mark == nullptr) return false;
    CloseHandle(mark);
    return true;
}

size_t positionIn(const std::string& text, const std::string& line) { return text.find(line); }

// The tree of a window once shows holds for it, else the last one read. A command or click
// is run by the program after the verb that sent it has returned, and a tree asked for
// meanwhile is answered first, so what the command changes shows a moment later.
std::string treeWhen(const std::string& window, const std::function<bool(const std::string&)>& shows) {
    std::string tree;
    orvane::testing::waitUntil(
        [&] { return orvane::testing::runShell("'" + kDesk + "' tree " + window, &tree) == 0 && shows(tree); },
        std::chrono::seconds(60));
    return tree;
}

// Publishes a package holding a setup program through the admin command, with the cloud's
// own key or with the key file given.
void publishUpdate(const std::string& keyFile = "") {
    const std::string folder = home() + "/release";  // C: is the home folder
    std::filesystem::create_directories(folder);
    orvane::testing::writeFile(folder + "/setup.exe", "#!setup");
    orvane::testing::writeFile(folder + "/update.ini", "[VERSION]\r\nVersion=9.0.0.1\r\nUpdateType=0\r\n");
    zipFile zip = ZipCreate("C:\\release\\OrvaneBackUp.zip");
    ASSERT_NE(nullptr, zip);
    ASSERT_TRUE(ZipAddFile(zip, "setup.exe", "C:\\release\\setup.exe", false));
    zipClose(zip, nullptr);
    std::string command = "'" + kBuild + "/tools/cloudadmin/orvane-cloud-admin' publish-update '" + folder +
                          "/update.ini' '" + folder + "/OrvaneBackUp.zip'";
    if (!keyFile.empty()) command += " --key '" + keyFile + "'";
    std::string out;
    ASSERT_EQ(0, run(command, &out)) << out;
}

// The client's upgrade steps, as the notice's upgrade button runs them; the setup it
// started, if any.
std::vector<win32::LaunchRequest> upgradeOnce() {
    win32::RecordingLauncher launcher;
    win32::setLauncher(&launcher);
    Orvane::UpgradePackage upgrade(UserContextMgr::getInstance()->createUserContext(1));
    EXPECT_TRUE(upgrade.saveConfig());
    upgrade.install(false);
    win32::resetLauncher();
    return launcher.requests();
}

}  // namespace

TEST(DesktopRunTest, TheRunCommandStartsTheProgramThatAnswersAndStopsInOrder) {
    std::string out;
    ASSERT_EQ(0, run("bash '" + orvane::testing::sourceDir() + "/scripts/start-desk' '" + kBuild + "'", &out)) << out;
    EXPECT_NE(std::string::npos, out.find("with the password: ")) << out;
    EXPECT_TRUE(instanceRuns());

    // A second start shows the running one and starts nothing.
    ASSERT_EQ(0, run("'" + kDesk + "' start", &out)) << out;
    ASSERT_EQ(0, run("'" + kDesk + "' tree OrvaneUIFrame", &out)) << out;
    EXPECT_NE(std::string::npos, controlLine(out, "btn_userName").find("text=\"Demo User\"")) << out;
    EXPECT_NE(std::string::npos, controlLine(out, "msgTip").find(" hidden")) << out;

    // A new message, then the sender's command 300: the badge counts it.
    ASSERT_EQ(0, run("'" + kBuild + "/tools/cloudadmin/orvane-cloud-admin' announce --from IT 'Maintenance tonight'", &out))
        << out;
    ASSERT_EQ(0, run("'" + kBuild + "/tools/notify/orvane-notify' 300", &out)) << out;
    out = treeWhen("OrvaneUIFrame", [](const std::string& tree) {
        return controlLine(tree, "msgTip").find("text=\"1\"") != std::string::npos;
    });
    std::string badge = controlLine(out, "msgTip");
    EXPECT_NE(std::string::npos, badge.find("text=\"1\"")) << badge;
    EXPECT_EQ(std::string::npos, badge.find(" hidden")) << badge;

    // The local service answers on its published port.
    std::wstring portText;
    ASSERT_EQ(0, readRegString(HKEY_CURRENT_USER, L"CLSID\\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}", L"Port", portText));
    courivo::testing::ServiceClient client(std::stoi(portText));
    EXPECT_EQ(0, client->getServiceStatus());

    // The steps registered the cloud's own signing key: what it signs installs, nothing else.
    std::wstring registered;
    ASSERT_EQ(0, readRegString(HKEY_CURRENT_USER, SettingKey, Orvane::UpgradePackage::kPublicKeyValue, registered));
    ASSERT_EQ(0, run("'" + kBuild + "/tools/cloudadmin/orvane-cloud-admin' update-key", &out)) << out;
    EXPECT_EQ(out, std::string(registered.begin(), registered.end()) + "\n");
    publishUpdate();
    std::vector<win32::LaunchRequest> setups = upgradeOnce();
    ASSERT_EQ(1u, setups.size());
    EXPECT_EQ(L"\\setup.exe", setups[0].program.substr(setups[0].program.rfind(L'\\')));
    EXPECT_EQ(std::vector<std::wstring>{L"/U"}, setups[0].arguments);
    const std::string otherKey = orvane::testing::sandboxDir() + "/other.pem";
    orvane::testing::writeFile(otherKey, testing_keys::kOtherPrivateKey);
    publishUpdate(otherKey);
    EXPECT_TRUE(upgradeOnce().empty()) << "a package signed with another key is refused";
    ASSERT_EQ(0, run("'" + kBuild + "/tools/cloudadmin/orvane-cloud-admin' withdraw-update", &out)) << out;

    // The window's picture, as its user would see it.
    const std::string picture = orvane::testing::sandboxDir() + "/main.png";
    ASSERT_EQ(0, run("'" + kDesk + "' picture OrvaneUIFrame '" + picture + "'", &out)) << out;
    EXPECT_EQ("\x89PNG", orvane::testing::readFile(picture).substr(0, 4));
    EXPECT_EQ(1, run("'" + kDesk + "' picture NoSuchWindow '" + picture + "'"));

    std::string pid = orvane::testing::readFile(dataFolder() + "/orvane-desk.pid");
    pid.erase(pid.find_last_not_of("\n") + 1);
    ASSERT_EQ(0, run("'" + kDesk + "' stop", &out)) << out;
    EXPECT_TRUE(orvane::testing::waitUntil([&] { return run("kill -0 " + pid) != 0; }, std::chrono::seconds(30)));
    EXPECT_FALSE(instanceRuns());
    EXPECT_EQ(2, run("'" + kDesk + "' stop"));  // nothing left to stop

    const std::string log = orvane::testing::readFile(dataFolder() + "/OrvaneUI.log");
    size_t begins = positionIn(log, "shut-down begins");
    size_t service = positionIn(log, "local service stopped");
    size_t pages = positionIn(log, "pages deleted");
    size_t listener = positionIn(log, "message listener stopped");
    size_t context = positionIn(log, "user context released");
    size_t ends = positionIn(log, "shut-down ends");
    ASSERT_NE(std::string::npos, ends) << log;
    EXPECT_LT(begins, service);
    EXPECT_LT(service, pages);
    EXPECT_LT(pages, listener);
    EXPECT_LT(listener, context);
    EXPECT_LT(context, ends);
    // Nothing the sanitizers would report (the kit may note substituted fonts).
    const std::string output = orvane::testing::readFile(dataFolder() + "/orvane-desk.out");
    EXPECT_EQ(std::string::npos, output.find("Sanitizer")) << output;
    EXPECT_EQ(std::string::npos, output.find("runtime error")) << output;
    EXPECT_EQ(std::string::npos, output.find("image not found")) << output;
}

// A declaration set before the first sign-in waits for its answer in a window no screen
// shows: the run steps say how to look at it and answer it with the program's own verbs,
// and the same verbs reach every page of the main window.
TEST(DesktopRunTest, TheDeclarationIsAnsweredAndEachPageOpensByTheProgramsClick) {
    const std::string admin = "'" + kBuild + "/tools/cloudadmin/orvane-cloud-admin'";
    std::string out;
    ASSERT_EQ(0, run("printf 'Use it kindly.\\n' | " + admin + " declare terms-1", &out)) << out;
    ASSERT_EQ(0, run("bash '" + orvane::testing::sourceDir() + "/scripts/start-desk' '" + kBuild + "'", &out)) << out;
    EXPECT_NE(std::string::npos, out.find("click DeclareFrame btn_ok")) << out;

    const std::string picture = orvane::testing::sandboxDir() + "/declaration.png";
    ASSERT_EQ(0, run("'" + kDesk + "' picture DeclareFrame '" + picture + "'", &out)) << out;
    EXPECT_EQ("\x89PNG", orvane::testing::readFile(picture).substr(0, 4));
    ASSERT_EQ(0, run("'" + kDesk + "' tree DeclareFrame", &out)) << out;
    EXPECT_NE(std::string::npos, controlLine(out, "text_declareinfo").find("Use it kindly.")) << out;
    ASSERT_EQ(0, run("'" + kDesk + "' click DeclareFrame btn_ok", &out)) << out;
    const std::string log = dataFolder() + "/OrvaneUI.log";
    ASSERT_TRUE(orvane::testing::waitUntil(
        [&] { return orvane::testing::readFile(log).find("main window shown") != std::string::npos; },
        std::chrono::seconds(60)))
        << orvane::testing::readFile(log);

    struct Page {
        const char* option;
        const char* shownControl;
    };
    const Page pages[] = {
        {"leftRegion_share2Me", "share2Me_searchtxt"}, {"leftRegion_myShare", "myShare_searchtxt"},
        {"leftRegion_teamSpace", "teamSpace_update"},  {"leftRegion_transfersList", "transTask_uploadTable"},
        {"leftRegion_myFile", "myFile_upload"},
    };
    for (const Page& page : pages) {
        ASSERT_EQ(0, run("'" + kDesk + "' click OrvaneUIFrame " + page.option, &out)) << out;
        out = treeWhen("OrvaneUIFrame", [&](const std::string& tree) {
            const std::string shown = controlLine(tree, page.shownControl);
            return controlLine(tree, page.option).find(" selected") != std::string::npos && !shown.empty() &&
                   shown.find(" hidden") == std::string::npos;
        });
        EXPECT_NE(std::string::npos, controlLine(out, page.option).find(" selected")) << page.option;
        const std::string shown = controlLine(out, page.shownControl);
        EXPECT_FALSE(shown.empty()) << page.shownControl << "\n" << out;
        EXPECT_EQ(std::string::npos, shown.find(" hidden")) << shown;
    }
    // The user menu is a window of its own; a name the window lacks is refused.
    ASSERT_EQ(0, run("'" + kDesk + "' click OrvaneUIFrame btn_userName", &out)) << out;
    out = treeWhen("DuiMenuWnd", [](const std::string& tree) { return !controlLine(tree, "usermenu_logout").empty(); });
    EXPECT_FALSE(controlLine(out, "usermenu_logout").empty()) << out;
    EXPECT_EQ(1, run("'" + kDesk + "' click OrvaneUIFrame noSuchControl", &out));
    EXPECT_NE(std::string::npos, out.find("shows no control of that name")) << out;

    // The installer registered the installed version once; a later run leaves it.
    std::wstring version;
    ASSERT_EQ(0, readRegString(HKEY_CURRENT_USER, SettingKey, L"MainVersion", version));
    EXPECT_EQ(L"1.0.0.1", version);
    // As an update's setup may have registered a newer one.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, SettingKey, 0, KEY_SET_VALUE, &key));
    const std::vector<BYTE> newer = win32::regTextData(L"9.0.0.1");
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"MainVersion", 0, REG_SZ, newer.data(), DWORD(newer.size())));
    RegCloseKey(key);
    ASSERT_EQ(0, run("ORVANE_DRIVES='P=" + kBuild + "/install' '" + kBuild + "/tools/install/orvane-install' 'P:\\'", &out))
        << out;
    std::wstring kept;
    ASSERT_EQ(0, readRegString(HKEY_CURRENT_USER, SettingKey, L"MainVersion", kept));
    EXPECT_EQ(L"9.0.0.1", kept);

    std::string pid = orvane::testing::readFile(dataFolder() + "/orvane-desk.pid");
    pid.erase(pid.find_last_not_of("\n") + 1);
    ASSERT_EQ(0, run("'" + kDesk + "' stop", &out)) << out;
    EXPECT_TRUE(orvane::testing::waitUntil([&] { return run("kill -0 " + pid) != 0; }, std::chrono::seconds(30)));
}
