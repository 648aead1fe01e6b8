#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "foundation/PathUtil.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Files.h"
#include "platform/win32/tests/MappedDrive.h"
#include "testing/TestEnvironment.h"
#include "ui/toolkit/FileDialogBackend.h"
#include "ui/toolkit/MultiFileDialogEx.h"
#include "ui/toolkit/ShellCommonFileDialog.h"

namespace Orvane {
namespace {

// What the scripted system dialog was asked and what it answers.
struct OpenDialogScript {
    bool creatable = true;
    HRESULT fileTypesResult = S_OK;
    HRESULT optionsResult = S_OK;
    HRESULT showResult = S_OK;
    HRESULT resultResult = S_OK;
    std::wstring result = L"C:\\picked.txt";
    HRESULT resultsResult = S_OK;
    std::vector<std::optional<std::wstring>> results;
    std::function<void()> duringShow;

    // Recorded.
    std::wstring title;
    std::vector<FileTypeEntry> fileTypes;
    UINT fileTypeIndex = 0;
    DWORD options = 0;
    bool shown = false;
};

class ScriptedOpenDialog : public FileOpenDialog {
public:
    explicit ScriptedOpenDialog(OpenDialogScript& script) : s_(script) {}
    HRESULT setTitle(const std::wstring& title) override {
        s_.title = title;
        return S_OK;
    }
    HRESULT setFileTypes(const std::vector<FileTypeEntry>& types) override {
        s_.fileTypes = types;
        return s_.fileTypesResult;
    }
    HRESULT setFileTypeIndex(UINT index) override {
        s_.fileTypeIndex = index;
        return S_OK;
    }
    HRESULT getOptions(DWORD& options) override {
        options = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;
        return s_.optionsResult;
    }
    HRESULT setOptions(DWORD options) override {
        s_.options = options;
        return S_OK;
    }
    HRESULT show(HWND) override {
        s_.shown = true;
        if (s_.duringShow) s_.duringShow();
        return s_.showResult;
    }
    HRESULT getResult(std::wstring& path) override {
        path = s_.result;
        return s_.resultResult;
    }
    HRESULT getResults(std::vector<std::optional<std::wstring>>& paths) override {
        paths = s_.results;
        return s_.resultsResult;
    }

private:
    OpenDialogScript& s_;
};

// The Explorer-style dialog's controls as a test sets them.
class FakeView : public ExplorerDialogView {
public:
    std::wstring box;
    std::vector<std::wstring> selected;
    std::wstring okText;
    bool okEnabled = true;
    bool drives = false;
    bool hideExtensions = false;
    std::wstring path;
    int closedWith = 0;

    std::wstring fileNameText() override { return box; }
    void setFileNameText(const std::wstring& text) override { box = text; }
    std::vector<std::wstring> selectedDisplayNames() override { return selected; }
    void setOkButtonText(const std::wstring& text) override { okText = text; }
    void enableOkButton(bool enable) override { okEnabled = enable; }
    std::wstring filePath() override { return path; }
    bool isDrivesFolder() override { return drives; }
    std::wstring displayNameOf(const std::wstring& name, bool isFolder) override {
        if (!hideExtensions || isFolder) return name;
        auto dot = name.rfind(L'.');
        return dot == std::wstring::npos ? name : name.substr(0, dot);
    }
    void close(int command) override { closedWith = command; }
};

class ScriptedBackend : public FileDialogBackend {
public:
    OpenDialogScript open;
    std::function<void(CMultiFileDialogEx&, FakeView&)> explorer;
    OpenFileRequest request;
    FakeView view;

    std::unique_ptr<FileOpenDialog> createFileOpenDialog() override {
        if (!open.creatable) return nullptr;
        return std::make_unique<ScriptedOpenDialog>(open);
    }
    void runExplorerDialog(CMultiFileDialogEx& dialog, const OpenFileRequest& req) override {
        request = req;
        if (explorer) explorer(dialog, view);
    }
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override { setFileDialogBackend(&backend_); }
    void TearDown() override { resetFileDialogBackend(); }

    // A folder D:\f with two sub-folders and two files.
    void makeFolder() {
        ASSERT_TRUE(CreateDirectoryW(L"D:\\f", nullptr));
        ASSERT_TRUE(CreateDirectoryW(L"D:\\f\\Photos", nullptr));
        ASSERT_TRUE(CreateDirectoryW(L"D:\\f\\Docs", nullptr));
        orvane::testing::writeFile(drive_.host("f/a.txt"), "a");
        orvane::testing::writeFile(drive_.host("f/report.docx"), "r");
    }

    win32::testing::MappedDrive drive_{L'D'};
    ScriptedBackend backend_;
};

TEST_F(PickerTest, DefaultRecordIsFilesAndFoldersWithAllFilesFilter) {
    ShellCommonFileDialogParam param;
    EXPECT_EQ(param.type, 3);
    EXPECT_TRUE(param.title.empty());
    EXPECT_EQ(param.okText, L"OK");
    ASSERT_EQ(param.filters.size(), 1u);
    EXPECT_EQ(param.filters.begin()->first, L"All Files (*.*)");
    EXPECT_EQ(param.filters.begin()->second, L"*.*");
    EXPECT_EQ(param.owner, nullptr);
}

struct SystemDialogCase {
    int type;
    const wchar_t* defaultTitle;
    DWORD addedOption;
    bool fileTypes;
};

TEST_F(PickerTest, SystemDialogsTakeTitleOptionsAndTypesAndAppend) {
    const SystemDialogCase cases[] = {
        {0, L"Select a File", 0, true},
        {1, L"Select Files", FOS_ALLOWMULTISELECT, false},
        {2, L"Select a Folder", FOS_PICKFOLDERS, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        backend_.open = OpenDialogScript();
        backend_.open.results = {std::wstring(L"C:\\one"), std::nullopt, std::wstring(L"C:\\two")};
        ShellCommonFileDialogParam param;
        param.type = c.type;
        std::list<std::wstring> paths{L"C:\\kept"};
        ShellCommonFileDialog dialog(param);
        EXPECT_TRUE(dialog.show(paths));
        EXPECT_EQ(backend_.open.title, c.defaultTitle);
        if (c.addedOption) {
            EXPECT_TRUE(backend_.open.options & c.addedOption);
        }
        if (c.fileTypes) {
            ASSERT_EQ(backend_.open.fileTypes.size(), 1u);
            EXPECT_EQ(backend_.open.fileTypes[0].name, L"All Files (*.*)");
            EXPECT_EQ(backend_.open.fileTypeIndex, 1u);
        } else {
            EXPECT_TRUE(backend_.open.fileTypes.empty());
        }
        std::list<std::wstring> expected{L"C:\\kept"};
        if (c.type == 1) {
            expected.insert(expected.end(), {L"C:\\one", L"C:\\two"});
        } else {
            expected.push_back(L"C:\\picked.txt");
        }
        EXPECT_EQ(paths, expected);
    }
}

TEST_F(PickerTest, SystemDialogFailuresAndCancelAnswerFalse) {
    struct Case {
        const char* what;
        int type;
        std::function<void(OpenDialogScript&)> arrange;
        bool answer;
        size_t appended;
    };
    const Case cases[] = {
        {"not creatable", 0, [](OpenDialogScript& s) { s.creatable = false; }, false, 0},
        {"file types refused", 0, [](OpenDialogScript& s) { s.fileTypesResult = E_FAIL; }, false, 0},
        {"options refused", 1, [](OpenDialogScript& s) { s.optionsResult = E_FAIL; }, false, 0},
        {"cancelled", 2, [](OpenDialogScript& s) { s.showResult = kDialogCancelled; }, false, 0},
        {"path unreadable", 0, [](OpenDialogScript& s) { s.resultResult = E_FAIL; }, true, 0},
        {"folder unreadable", 2, [](OpenDialogScript& s) { s.resultResult = E_FAIL; }, true, 0},
        {"results uncountable", 1, [](OpenDialogScript& s) { s.resultsResult = E_FAIL; }, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend_.open = OpenDialogScript();
        c.arrange(backend_.open);
        ShellCommonFileDialogParam param;
        param.type = c.type;
        std::list<std::wstring> paths;
        EXPECT_EQ(ShellCommonFileDialog(param).show(paths), c.answer);
        EXPECT_EQ(paths.size(), c.appended);
    }
    ShellCommonFileDialogParam odd;
    odd.type = 7;
    std::list<std::wstring> paths;
    EXPECT_FALSE(ShellCommonFileDialog(odd).show(paths));
}

TEST_F(PickerTest, ShowKeepsTheCurrentDirectory) {
    ASSERT_TRUE(CreateDirectoryW(L"D:\\elsewhere", nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(L"D:\\"));
    backend_.open.duringShow = [] { SetCurrentDirectoryW(L"D:\\elsewhere"); };
    ShellCommonFileDialogParam param;
    param.type = 0;
    std::list<std::wstring> paths;
    ShellCommonFileDialog(param).show(paths);
    EXPECT_TRUE(backend_.open.shown);
    EXPECT_EQ(getCurrentDir(), L"D:\\");
}

TEST(FileNameBoxTest, ParsesOneNameOrTheQuotedNames) {
    const std::pair<std::wstring, std::vector<std::wstring>> cases[] = {
        {L"", {}},
        {L"a.txt", {L"a.txt"}},
        {L"my file.txt", {L"my file.txt"}},
        {L"\"a.txt\"", {L"a.txt"}},
        {L"\"a.txt\" \"b c.txt\" ", {L"a.txt", L"b c.txt"}},
        {L"\"a\"\"b\"", {L"a", L"b"}},
        {L"\"a\" \" \" \"b\"", {L"a", L"b"}},
        {L"\"a\" tail", {L"a"}},
        {L"\"unclosed", {}},
        {L"\"\" \"x\"", {L"x"}},
    };
    for (const auto& [text, names] : cases) {
        EXPECT_EQ(CMultiFileDialogEx::parseFileNameBox(text), names) << std::string(text.begin(), text.end());
    }
}

struct SelectionCase {
    const char* what;
    std::wstring box;
    std::vector<std::wstring> selected;
    bool hideExtensions;
    bool drives;
    std::set<std::wstring> paths;
    bool okEnabled;
};

TEST_F(PickerTest, SelectionMatchesBoxNamesAndSelectedFolderItems) {
    makeFolder();
    const SelectionCase cases[] = {
        {"two folders and a file", L"\"a.txt\" ", {L"Photos", L"a.txt", L"Docs"}, false, false,
         {L"D:\\f\\a.txt", L"D:\\f\\Photos", L"D:\\f\\Docs"}, true},
        {"a single name without quotes", L"a.txt", {L"a.txt"}, false, false, {L"D:\\f\\a.txt"}, true},
        {"hidden extension found by its stem", L"\"report.docx\"", {L"report"}, true, false,
         {L"D:\\f\\report.docx"}, true},
        {"hidden extension selected without box text", L"", {L"report"}, true, false,
         {L"D:\\f\\report.docx"}, true},
        {"box names matching nothing are dropped", L"\"gone.txt\" \"a.txt\"", {L"a.txt"}, false, false,
         {L"D:\\f\\a.txt"}, true},
        {"selected names not in the folder are dropped", L"", {L"ghost"}, false, false, {}, false},
        {"nothing selected", L"\"a.txt\"", {}, false, false, {}, false},
        {"drives cannot be chosen", L"\"Local Disk (C:)\"", {L"Local Disk (C:)"}, false, true, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMultiFileDialogEx dialog(L"Upload", L"");
        FakeView view;
        view.hideExtensions = c.hideExtensions;
        view.drives = c.drives;
        dialog.OnFolderChange(view, L"D:\\f\\");
        EXPECT_EQ(dialog.currentFolder(), L"D:\\f");
        view.box = c.box;
        view.selected = c.selected;
        dialog.OnSelChange(view);
        std::set<std::wstring> chosen(dialog.chosenPaths().begin(), dialog.chosenPaths().end());
        EXPECT_EQ(chosen, c.paths);
        EXPECT_EQ(view.okEnabled, c.okEnabled);
        // The box shows exactly the names that resolved, each quoted.
        EXPECT_EQ(CMultiFileDialogEx::parseFileNameBox(view.box).size(), c.paths.size());
    }
}

TEST_F(PickerTest, FilesAndFoldersConfirmedWithTheOkButtonReplaceTheList) {
    makeFolder();
    HWND active = nullptr;
    backend_.explorer = [](CMultiFileDialogEx& dialog, FakeView& view) {
        view.box = L"\"stale\"";
        dialog.OnInitDone(view);
        EXPECT_EQ(view.okText, L"Upload");
        EXPECT_TRUE(view.okEnabled);
        dialog.OnFolderChange(view, L"D:\\f");
        EXPECT_TRUE(view.box.empty());
        EXPECT_FALSE(view.okEnabled);
        view.box = L"\"a.txt\"";
        view.selected = {L"a.txt", L"Docs"};
        dialog.OnSelChange(view);
        EXPECT_TRUE(view.okEnabled);
        dialog.OnOkButtonUp(view);
        EXPECT_EQ(view.closedWith, IDCANCEL);
    };
    ShellCommonFileDialogParam param;
    param.okText = L"Upload";
    std::list<std::wstring> paths{L"C:\\old"};
    EXPECT_TRUE(ShellCommonFileDialog(param).show(paths));
    EXPECT_EQ(paths, (std::list<std::wstring>{L"D:\\f\\a.txt", L"D:\\f\\Docs"}));
    EXPECT_EQ(backend_.request.flags, 0x880224u);
    EXPECT_EQ(backend_.request.structSize, 88u);
    EXPECT_TRUE(backend_.request.title.empty());
    EXPECT_EQ(backend_.request.owner, active);
    EXPECT_EQ(CMultiFileDialogEx::confirmationState(), CMultiFileDialogEx::kConfirmed);
}

TEST_F(PickerTest, FilesAndFoldersByTheDialogsOwnOkOrCancelled) {
    backend_.explorer = [](CMultiFileDialogEx& dialog, FakeView& view) {
        dialog.OnFolderChange(view, L"D:\\f");
        view.path = L"D:\\f\\typed.txt";
        EXPECT_TRUE(dialog.OnFileOk(view));
    };
    std::list<std::wstring> paths{L"C:\\old"};
    ShellCommonFileDialogParam param;
    EXPECT_TRUE(ShellCommonFileDialog(param).show(paths));
    EXPECT_EQ(paths, std::list<std::wstring>{L"D:\\f\\typed.txt"});

    // A one-character path is no choice; closing without OK is a cancel.
    backend_.explorer = [](CMultiFileDialogEx& dialog, FakeView& view) {
        view.path = L"D";
        dialog.OnFileOk(view);
    };
    EXPECT_FALSE(ShellCommonFileDialog(param).show(paths));
    EXPECT_EQ(paths, std::list<std::wstring>{L"D:\\f\\typed.txt"});
    EXPECT_EQ(CMultiFileDialogEx::confirmationState(), CMultiFileDialogEx::kNotConfirmed);

    // Without a backend nothing can be shown.
    resetFileDialogBackend();
    EXPECT_FALSE(ShellCommonFileDialog(param).show(paths));
}

}  // namespace
}  // namespace Orvane
