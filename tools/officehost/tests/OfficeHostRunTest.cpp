// End to end, as a user runs it: the add-in registered per user, the simulated word
// processor, spreadsheet and presentation program loading it, and the save-to-cloud
// button against the desktop program's local service and the embedded cloud, with the
// notices of what cannot work.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/RegistryValues.h"
#include "service/tests/ServiceClients.h"
#include "testing/ProcessRuns.h"
#include "testing/TestEnvironment.h"

namespace {

const std::string kBuild = ORVANE_BUILD_DIR;
const std::string kHost = kBuild + "/tools/officehost/orvane-office-host";
const std::string kDesk = kBuild + "/ui/shell/orvane-desk";

std::string home() { return std::getenv("HOME"); }
std::string dataFolder() { return orvane::testing::desktopDataFolder(); }

int run(const std::string& command, std::string* out = nullptr) { return orvane::testing::runShell(command, out); }

// The host's output for a program, a document and presses.
std::string host(const std::string& program, const std::string& document, int presses, const std::string& more = "") {
    std::string out;
    run("'" + kHost + "' " + program + " --document '" + document + "' --press " + std::to_string(presses) + " " + more,
        &out);
    EXPECT_EQ(std::string::npos, out.find("Sanitizer")) << out;
    EXPECT_EQ(std::string::npos, out.find("runtime error")) << out;
    return out;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string sql(const std::string& query) {
    std::string out;
    run("sqlite3 '" + dataFolder() + "/Cloud/cloud.db' \"" + query + "\"", &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

const wchar_t kPortKey[] = L"CLSID\\{8E2A4F61-D39C-4B05-9A7E-3F5C1D28B6E4}";

// Whether the desktop program's local service answers on the port it published. Its own
// thread binds the port, a moment after the main window may already show.
bool serviceAnswers() {
    std::wstring portText;
    if (readRegString(HKEY_CURRENT_USER, kPortKey, L"Port", portText) != 0) return false;
    try {
        courivo::testing::ServiceClient client(std::stoi(portText));
        return client->getServiceStatus() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

const char kNotRunning[] = "notice: The upload did not succeed (-9538): Orvane Desk is not running.";

TEST(OfficeHostRunTest, TheButtonSavesTheActiveDocumentIntoTheCloudAndSaysWhatCannotWork) {
    // The drives the user's programs share: C: the home folder, P: the install folder.
    setenv("ORVANE_DRIVES", ("C=" + home() + ";P=" + kBuild + "/install").c_str(), 1);
    orvane::testing::writeFile(home() + "/Docs/Report.docx", "The quarter in numbers.\n");
    std::string out;
    ASSERT_EQ(0, run("'" + kBuild + "/tools/install/orvane-install' 'P:\\'", &out)) << out;
    // Registered by a path relative to the folder it is given in, it loads from any other.
    const std::string library = QUILLANE_LIBRARY;
    const size_t slash = library.rfind('/');
    ASSERT_EQ(0, run("cd '" + library.substr(0, slash) + "' && '" + kHost + "' register '" + library.substr(slash + 1) +
                         "' user",
                     &out))
        << out;

    // Each program loads the add-in and shows the button disabled while the desktop program
    // does not run; a press still asks for the folder, then says so.
    for (const char* program : {"word", "excel", "powerpoint"}) {
        out = host(program, "C:\\Docs\\Report.docx", 1);
        EXPECT_NE(std::string::npos, out.find("connect: 0\nevent sinks: 1\n")) << out;
        EXPECT_NE(std::string::npos, out.find("getLabel: Save to Orvane\n")) << out;
        EXPECT_NE(std::string::npos, out.find("getKeytip: Orvane addin\n")) << out;
        EXPECT_NE(std::string::npos, out.find("getImage: picture 32x32\n")) << out;
        EXPECT_NE(std::string::npos, out.find("getEnabled: false\n")) << out;
        EXPECT_NE(std::string::npos, out.find("folder window: \\Office\\PC\n")) << out;
        EXPECT_NE(std::string::npos, out.find(kNotRunning)) << out;
        EXPECT_NE(std::string::npos, out.find("event sinks: 0\ncan unload: yes\n")) << out;
    }
    // A document never saved: the notice to save it first, in the presentation program too.
    out = host("powerpoint", "Presentation1", 1, "--unsaved");
    EXPECT_NE(std::string::npos, out.find("notice: Save the document first")) << out;
    EXPECT_NE(std::string::npos, out.find("press: -1\n")) << out;
    EXPECT_EQ(std::string::npos, out.find("folder window:")) << out;

    ASSERT_EQ(0, run("bash '" + orvane::testing::sourceDir() + "/scripts/start-desk' '" + kBuild + "'", &out)) << out;
    ASSERT_TRUE(orvane::testing::waitUntil(serviceAnswers, std::chrono::seconds(60)));

    // Two presses: the first makes "\Office\PC" and remembers it, the second reuses it. The
    // pictures of its windows go into a folder made for them.
    const std::string pictures = orvane::testing::sandboxDir() + "/pictures/word";
    out = host("word", "C:\\Docs\\Report.docx", 2, "--pictures '" + pictures + "'");
    EXPECT_NE(std::string::npos, out.find("picture: " + pictures + "/QuillaneUploadPath-1.png\n")) << out;
    EXPECT_EQ("\x89PNG", orvane::testing::readFile(pictures + "/QuillaneUploadPath-1.png").substr(0, 4));
    EXPECT_NE(std::string::npos, out.find("getEnabled: true\n")) << out;
    EXPECT_EQ(2u, count(out, "folder window: \\Office\\PC\n")) << out;
    EXPECT_EQ(2u, count(out, "progress window: Upload Report.docx to Orvane\n")) << out;
    EXPECT_EQ(2u, count(out, "press: 0\n")) << out;
    EXPECT_EQ(std::string::npos, out.find("notice:")) << out;
    const std::string office = sql("SELECT id FROM nodes WHERE parent_id = 0 AND name = 'Office' AND type = 0");
    ASSERT_FALSE(office.empty());
    const std::string pc = sql("SELECT id FROM nodes WHERE parent_id = " + office + " AND name = 'PC' AND type = 0");
    ASSERT_FALSE(pc.empty());
    EXPECT_EQ("2", sql("SELECT COUNT(*) FROM nodes WHERE type = 0 AND name IN ('Office', 'PC')"));
    EXPECT_EQ("24", sql("SELECT size FROM nodes WHERE parent_id = " + pc + " AND name = 'Report.docx'"));
    std::string config;
    run("cat '" + dataFolder() + "'/UserData/*/*/Config.ini", &config);
    EXPECT_NE(std::string::npos, config.find("OfficeOrvanePathId=" + pc)) << config;

    // The office upload tells the desktop program no upload count (command 2071); a plain
    // upload of the same service does.
    const std::string log = dataFolder() + "/OrvaneUI.log";
    EXPECT_EQ(0u, count(orvane::testing::readFile(log), "addTaskCount")) << orvane::testing::readFile(log);
    std::wstring portText;
    ASSERT_EQ(0, readRegString(HKEY_CURRENT_USER, kPortKey, L"Port", portText));
    {
        courivo::testing::ServiceClient client(std::stoi(portText));
        const int64_t user = client->getCurrentUserId();
        EXPECT_EQ(0, client->upload("C:\\Docs\\Report.docx", std::stoll(office), user, 1, "plain-upload"));
    }
    EXPECT_TRUE(orvane::testing::waitUntil([&] { return count(orvane::testing::readFile(log), "addTaskCount") > 0; },
                          std::chrono::seconds(30)));

    // A document whose file is gone: the upload fails and says so.
    out = host("word", "C:\\Docs\\Missing.docx", 1);
    EXPECT_NE(std::string::npos, out.find("notice: The upload did not succeed (-1)")) << out;

    // The desktop program ends; its port stays behind in the registry.
    ASSERT_EQ(0, run("'" + kDesk + "' stop", &out)) << out;
    EXPECT_TRUE(orvane::testing::waitUntil([&] { return run("'" + kDesk + "' tree OrvaneUIFrame") != 0; }, std::chrono::seconds(30)));
    std::wstring stale;
    EXPECT_EQ(0, readRegString(HKEY_CURRENT_USER, kPortKey, L"Port", stale));
    out = host("word", "C:\\Docs\\Report.docx", 1);
    EXPECT_NE(std::string::npos, out.find("getEnabled: false\n")) << out;
    EXPECT_NE(std::string::npos, out.find(kNotRunning)) << out;

    // Unregistered, no program loads it.
    ASSERT_EQ(0, run("'" + kHost + "' unregister '" + QUILLANE_LIBRARY + "' user", &out)) << out;
    EXPECT_EQ(1, run("'" + kHost + "' word", &out)) << out;
    EXPECT_NE(std::string::npos, out.find("no add-in")) << out;
}

}  // namespace
