// The upgrade: version parsing, the offer check, and the package pipeline, which starts a
// setup program only from a package whose digest and signature check with the setting's key.
#include <gtest/gtest.h>

#include <minizip/zip.h>

#include <filesystem>

#include "foundation/InIHelper.h"
#include "foundation/LangText.h"
#include "foundation/PathUtil.h"
#include "foundation/RegistryValues.h"
#include "foundation/ZipUtil.h"
#include "platform/win32/DriveTable.h"
#include "platform/win32/Launcher.h"
#include "platform/win32/Registry.h"
#include "platform/wirenta/PackageSignature.h"
#include "platform/wirenta/tests/SigningKeys.h"
#include "ui/shell/ClientVersion.h"
#include "ui/shell/UpgradeFrame.h"
#include "ui/shell/UpgradePackage.h"
#include "ui/shell/tests/LoginFakes.h"
#include "ui/shell/tests/LoginTestSupport.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Messages.h"

namespace Orvane {
namespace {

TEST(ClientVersionTest, ParsesLeadingDigitsAndKeepsFourOfTheFourthNumber) {
    const struct {
        const wchar_t* text;
        int result;
        uint32_t numbers[6];
    } cases[] = {
        {L"2.1.3.20190", 0, {2, 1, 3, 20, 19, 0}},
        {L"2.1.3.1905.7", 0, {2, 1, 3, 19, 5, 7}},
        {L"1.0.0.123456", 0, {1, 0, 0, 12, 34, 0}},
        {L"1.2.3", 0, {1, 2, 3, 0, 0, 0}},
        {L"1..3", 0, {1, 0, 3, 0, 0, 0}},
        {L"1.2.3.4.5.6.7", 0, {1, 2, 3, 0, 4, 5}},
        {L"99999999999999999999.4294967296.1.99999999999999999999", 0, {999999999, 429496729, 1, 99, 99, 0}},
        {L"1.2a.3", -1, {0, 0, 0, 0, 0, 0}},
        {L"", -1, {0, 0, 0, 0, 0, 0}},
        {L"-1.2", -1, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        ClientVersion version(c.text);
        EXPECT_EQ(c.result, version.parse()) << c.text;
        for (int i = 0; i < 6; ++i) EXPECT_EQ(c.numbers[i], version.number(i)) << c.text << " " << i;
    }
}

TEST(ClientVersionTest, ComparesNumberByNumber) {
    const struct {
        const wchar_t *a, *b;
        bool less;
    } cases[] = {
        {L"1.2.3.4", L"1.2.3.5", true},  {L"1.2.3.5", L"1.2.3.4", false}, {L"1.2.3.4", L"1.2.3.4", false},
        {L"1.2.3", L"1.2.3.0", false},   {L"1.2.9", L"1.3", true},        {L"2", L"10", true},
        {L"1.2.3.1905.7", L"1.2.3.1906", true}, {L"x", L"0.0.0.1", true},
    };
    for (const auto& c : cases) {
        ClientVersion a(c.a), b(c.b);
        a.parse();
        b.parse();
        EXPECT_EQ(c.less, a < b) << c.a << " < " << c.b;
    }
}

void writeSetting(HKEY root, const wchar_t* name, const std::wstring& value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, SettingKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                             nullptr, &key, nullptr));
    std::vector<BYTE> data = win32::regTextData(value);
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExW(key, name, 0, REG_SZ, data.data(), static_cast<DWORD>(data.size())));
    RegCloseKey(key);
}

std::string hostOf(const std::wstring& path) {
    std::string host;
    EXPECT_EQ(ERROR_SUCCESS, win32::toHostPath(path, host));
    return host;
}

// A cloud that offers one update file and hands out one package.
class UpdateCloud : public testing::ScriptedRest {
public:
    UpdateInfo offer;
    std::string package;
    int infoResult = 0;
    int downloads = 0;

    int getUpdateInfo(UpdateInfo& info) override {
        info = offer;
        return infoResult;
    }
    int downloadClient(const std::string& address, const std::string& target) override {
        ++downloads;
        if (address != offer.packageAddress) return kRestNotFound;
        return win32::writeHostFileAtomically(hostOf(utf8ToWide(target)), package, 0600) == 0 ? 0 : kRestFailed;
    }
};

class UpdateContext : public tomrel::testing::NullUserContext {
public:
    UpdateCloud cloud;
    NetworkMgr* getNetworkMgr() override { return &cloud; }
};

class UpgradePackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::setLauncher(&launcher_);
        writeSetting(HKEY_CURRENT_USER, L"MainVersion", L"1.2.3.4");
        std::string publicKey;
        ASSERT_TRUE(publicKeyOf(testing_keys::kPrivateKey, publicKey));
        writeSetting(HKEY_CURRENT_USER, UpgradePackage::kPublicKeyValue, utf8ToWide(publicKey));
        package_ = zipOf({{"setup.exe", "#!setup"}, {"readme.txt", "notes"}});
    }
    void TearDown() override { win32::resetLauncher(); }

    // A zip archive of the named files.
    std::string zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
        createDirectories(L"C:\\source");
        for (const auto& file : files) {
            win32::writeHostFileAtomically(hostOf(utf8ToWide("C:\\source\\" + file.first)), file.second, 0600);
        }
        zipFile zip = ZipCreate("C:\\source.zip");
        for (const auto& file : files) ZipAddFile(zip, file.first, "C:\\source\\" + file.first, false);
        zipClose(zip, nullptr);
        std::string bytes;
        bool exists = false;
        win32::readHostFile(hostOf(L"C:\\source.zip"), bytes, exists);
        deletePath(L"C:\\source");
        return bytes;
    }
    // Offers the package with an update file; signedBy null: no digest nor signature.
    void offer(const std::string& version, const char* signedBy, const std::string& extra = "") {
        std::string text = "[VERSION]\r\nVersion=" + version + "\r\nUpdateType=0\r\n" + extra;
        if (signedBy != nullptr) {
            const std::string digest = packageDigestOf(package_);
            std::string signature;
            ASSERT_TRUE(signPackageDigest(signedBy, digest, signature));
            text += "PackageDigest=" + digest + "\r\nPackageSignature=" + signature + "\r\n";
        }
        ctx_.cloud.offer.content = text;
        ctx_.cloud.offer.packageAddress = "OrvaneBackUp.zip#" + packageDigestOf(package_);
        ctx_.cloud.package = package_;
    }

    UpdateContext ctx_;
    win32::RecordingLauncher launcher_;
    std::string package_;
};

TEST_F(UpgradePackageTest, TheUpdateFileIsPrivateAndDecidesWhetherANoticeShows) {
    const struct {
        const char* offered;
        bool newer;
    } cases[] = {{"1.2.3.4", false}, {"1.2.3.5", true}, {"1.2.3.3", false}, {"", false}, {"2", true}, {"1.2.3", false}};
    for (const auto& c : cases) {
        offer(c.offered, testing_keys::kPrivateKey);
        UpgradePackage upgrade(&ctx_);
        ASSERT_TRUE(upgrade.saveConfig());
        EXPECT_EQ(c.newer, upgrade.checkVersion()) << c.offered;
        EXPECT_FALSE(upgrade.isForceUpdate());
        EXPECT_EQ(0u, upgrade.workFolder().find(L"C:\\"));  // the private temporary folder
        EXPECT_NE(std::wstring::npos, upgrade.updateFile().find(L"\\UpgradeOrvaneBackUp"));
        EXPECT_EQ(std::filesystem::perms::owner_all,
                  std::filesystem::status(hostOf(upgrade.workFolder())).permissions() & std::filesystem::perms::all);
        EXPECT_EQ(utf8ToWide(c.offered), CInIHelper(upgrade.updateFile()).GetString(L"VERSION", L"Version", L"-"));
    }
    // Two offers never share a folder.
    UpgradePackage first(&ctx_), second(&ctx_);
    first.saveConfig();
    second.saveConfig();
    EXPECT_NE(first.workFolder(), second.workFolder());
}

TEST_F(UpgradePackageTest, AnUpdateTypeOtherThanZeroForcesAndNotesBreakAtBars) {
    ctx_.cloud.offer.content = "[VERSION]\r\nVersion=2\r\nUpdateMsg_EN=Faster|Safer\r\nUpdateMsg_CN=更快\r\n";
    UpgradePackage upgrade(&ctx_);
    upgrade.saveConfig();
    EXPECT_TRUE(upgrade.isForceUpdate());
    EXPECT_EQ(L"Faster\r\nSafer", upgrade.releaseNotes(LangText::English));
    EXPECT_EQ(L"更快", upgrade.releaseNotes(LangText::Chinese));
    EXPECT_EQ(L"\r\na\r\n\r\nb\r\n", withLineBreaks(L"|a||b|"));
}

TEST_F(UpgradePackageTest, OnlyAPackageSignedWithTheSettingsKeyIsUnpackedAndRun) {
    const struct {
        const char* name;
        const char* signedBy;
        bool tamper;
        bool runs;
    } cases[] = {
        {"signed", testing_keys::kPrivateKey, false, true},
        {"tampered", testing_keys::kPrivateKey, true, false},
        {"unsigned", nullptr, false, false},
        {"signed by another key", testing_keys::kOtherPrivateKey, false, false},
    };
    for (const auto& c : cases) {
        launcher_.clear();
        offer("2.0", c.signedBy);
        if (c.tamper) {
            // The cloud's digest follows the tampered bytes; the signed one does not.
            ctx_.cloud.package = zipOf({{"setup.exe", "#!evil"}});
            ctx_.cloud.offer.packageAddress = "OrvaneBackUp.zip#" + packageDigestOf(ctx_.cloud.package);
        }
        UpgradePackage upgrade(&ctx_);
        ASSERT_TRUE(upgrade.saveConfig());
        EXPECT_EQ(c.runs, upgrade.install(false)) << c.name;
        EXPECT_EQ(c.runs, pathExists(upgrade.upgradeFolder() + L"\\setup.exe")) << c.name;  // never unpacked
        const auto runs = launcher_.requests();
        ASSERT_EQ(c.runs ? 1u : 0u, runs.size()) << c.name;
        if (c.runs) {
            EXPECT_EQ(upgrade.upgradeFolder() + L"\\setup.exe", runs[0].program);
            EXPECT_EQ(std::vector<std::wstring>{L"/U"}, runs[0].arguments);
            EXPECT_EQ(upgrade.workFolder() + L"\\setup.log", runs[0].outputPath);
            // Unpacked files keep no mode: the setup is made runnable before it is started.
            const auto perms = std::filesystem::status(hostOf(runs[0].program)).permissions();
            EXPECT_NE(std::filesystem::perms::none, perms & std::filesystem::perms::owner_exec);
        }
    }
}

TEST_F(UpgradePackageTest, WithoutAKeySettingNothingRuns) {
    writeSetting(HKEY_CURRENT_USER, UpgradePackage::kPublicKeyValue, L"");
    offer("2.0", testing_keys::kPrivateKey);
    UpgradePackage upgrade(&ctx_);
    upgrade.saveConfig();
    EXPECT_FALSE(upgrade.install(true));
    EXPECT_TRUE(launcher_.requests().empty());
}

TEST_F(UpgradePackageTest, TheSetupIsTheFirstLowerCaseExeAndAForcedOneGetsF) {
    package_ = zipOf({{"README.EXE", "x"}, {"notes.txt", "y"}});
    offer("2.0", testing_keys::kPrivateKey);
    UpgradePackage upper(&ctx_);
    upper.saveConfig();
    EXPECT_FALSE(upper.install(true));
    EXPECT_TRUE(launcher_.requests().empty());

    package_ = zipOf({{"Setup.exe", "x"}});
    offer("2.0", testing_keys::kPrivateKey);
    UpgradePackage forced(&ctx_);
    forced.saveConfig();
    EXPECT_TRUE(forced.install(true));
    ASSERT_EQ(1u, launcher_.requests().size());
    EXPECT_EQ(std::vector<std::wstring>{L"/F"}, launcher_.requests()[0].arguments);
}

TEST_F(UpgradePackageTest, AFailedDownloadIsLoggedAndStops) {
    offer("2.0", testing_keys::kPrivateKey);
    ctx_.cloud.offer.packageAddress = "gone.zip#" + packageDigestOf(package_);
    ctx_.cloud.package.clear();
    UpgradePackage upgrade(&ctx_);
    upgrade.saveConfig();
    ctx_.cloud.offer.packageAddress = "other";
    EXPECT_FALSE(upgrade.install(false));
    EXPECT_EQ(1, ctx_.cloud.downloads);
    EXPECT_TRUE(launcher_.requests().empty());
}

}  // namespace
}  // namespace Orvane

namespace Orvane {
namespace {

class UpgradeFrameTest : public UpgradePackageTest {
protected:
    testing::PrivateInstall install_;
    DuiLib::CUITestDriver driver_;
};

TEST_F(UpgradeFrameTest, AnOptionalNoticeShowsTheNotesAndCancelCloses) {
    offer("2.0", testing_keys::kPrivateKey, "UpdateMsg_EN=Faster sync|Safer upgrades\r\n");
    UpgradeFrame frame(&ctx_, nullptr);
    ASSERT_NE(nullptr, frame.pictureWindow());
    frame.show();
    HWND hwnd = frame.GetHWND();
    ASSERT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(L"Faster sync\r\nSafer upgrades", testing::textOf(hwnd, L"upgrade_msg"));
    testing::keepPicture(hwnd, "upgrade-notice");
    EXPECT_TRUE(driver_.Click(hwnd, L"btn_cancel"));
    driver_.Pump();
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(win32::quitPending());
}

TEST_F(UpgradeFrameTest, CancellingAForcedUpgradeEndsTheProgram) {
    offer("2.0", testing_keys::kPrivateKey);
    ctx_.cloud.offer.content += "UpdateType=1\r\n";
    std::string text = ctx_.cloud.offer.content;
    ctx_.cloud.offer.content = text.replace(text.find("UpdateType=0\r\n"), 14, "");
    UpgradeFrame frame(&ctx_, nullptr);
    driver_.AnswerNextModal(UpgradeFrame::kClassName, DuiLib::CUITestDriver::ClickControl(L"btn_cancel"));
    frame.show();
    EXPECT_TRUE(testing::takeQuit());
}

TEST_F(UpgradeFrameTest, AcceptingRunsTheSetupAndARefusedPackageBringsTheMainWindowBack) {
    auto main = driver_.BuildWindow(LR"(<Window size="200,100"><Label name="x"/></Window>)", L"FakeMain");
    HWND mainWindow = main->GetHWND();
    for (const char* signedBy : {testing_keys::kPrivateKey, static_cast<const char*>(nullptr)}) {
        launcher_.clear();
        offer("2.0", signedBy);
        ::ShowWindow(mainWindow, SW_SHOW);
        UpgradeFrame frame(&ctx_, mainWindow);
        frame.show();
        EXPECT_TRUE(driver_.Click(frame.GetHWND(), L"btn_upgrade"));
        driver_.Pump();
        const bool started = signedBy != nullptr;
        EXPECT_EQ(started ? 1u : 0u, launcher_.requests().size());
        EXPECT_EQ(!started, IsWindowVisible(mainWindow) != FALSE);
        EXPECT_EQ(started, testing::takeQuit());  // the setup restarts the program
        EXPECT_FALSE(IsWindow(frame.GetHWND()));
    }
}

}  // namespace
}  // namespace Orvane
