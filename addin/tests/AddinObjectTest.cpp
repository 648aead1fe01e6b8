// The add-in object as an office program drives it: connection, ribbon XML, the button's
// state, texts and picture, and the road of a press up to the two windows and the notices.
#include <gtest/gtest.h>

#include <set>

#include "addin/AddinLanguage.h"
#include "addin/CQuillaneImpl.h"
#include "addin/OfficeUploadInfo.h"
#include "addin/tests/StubService.h"
#include "platform/com/Picture.h"
#include "platform/duilib/UITestDriver.h"
#include "platform/win32/Events.h"
#include "platform/win32/Handles.h"
#include "tools/officehost/HostObjects.h"

namespace {

using namespace quillane::testing;
using Orvane::CQuillaneImpl;
using officehost::HostApplication;
using officehost::HostDocument;
using officehost::HostRibbonControl;

// Makes a ribbon control that carries nothing but its id, which is what the callbacks tell
// controls apart by. Used as controlOf(id).get() inside a call, the temporary lives until the full
// expression ends, so the pointer holds for the whole callback.
com::ComPtr<IDispatch> controlOf(const std::wstring& id) {
    com::ComPtr<IDispatch> control;
    control.attach(new HostRibbonControl(id));
    return control;
}

// The desktop program's mark, held while the object lives.
class DesktopMark {
public:
    // The event is never signalled here; that it exists under this name is what counts as a
    // running desktop program.
    DesktopMark() : mark_(CreateEventW(nullptr, TRUE, FALSE, Orvane::kDesktopRunningEvent)) {}
    ~DesktopMark() { CloseHandle(mark_); }

private:
    HANDLE mark_;
};

// Gives each test a new add-in object that is not yet connected. The stub service does not run
// until serve() is called, so a test chooses for itself when the service appears.
class AddinObjectTest : public StubServiceFixture {
protected:
    AddinObjectTest() { addin_.attach(new CQuillaneImpl); }
    // The press windows are static and outlive a test. They are cleared here because a test's
    // lambdas capture its local variables by reference, and those are gone by now.
    ~AddinObjectTest() override { CQuillaneImpl::setPressWindows({}); }

    // Connects as the program named, with a document (empty path: never saved).
    HRESULT connect(const wchar_t* program, const std::wstring& path = L"C:\\Docs",
                    const std::wstring& name = L"Report.docx") {
        com::ComPtr<IDispatch> document;
        document.attach(new HostDocument(path, name));
        application_.attach(new HostApplication(*officehost::programKind(program), document.get(), 1031));
        return addin_->OnConnection(application_.get(), 0, nullptr, nullptr);
    }

    // Runs any of the callbacks that return a string, chosen by member pointer. A null BSTR
    // becomes an empty text, so a test that expects "" accepts both. The string belongs to the
    // caller and is freed here.
    std::wstring text(HRESULT (CQuillaneImpl::*callback)(IDispatch*, BSTR*), const std::wstring& id) {
        BSTR value = nullptr;
        EXPECT_EQ(S_OK, (addin_.get()->*callback)(controlOf(id).get(), &value));
        std::wstring result = value ? value : L"";
        SysFreeString(value);
        return result;
    }

    bool enabled() {
        // Starts as true, so a callback that leaves the value untouched cannot pass for a disabled
        // button.
        VARIANT_BOOL state = VARIANT_TRUE;
        EXPECT_EQ(S_OK, addin_->OnGetEnabled(controlOf(L"ButtonSaveToCloud").get(), &state));
        return state == VARIANT_TRUE;
    }

    // The next notice's message text; the notice is closed with OK.
    void answerNotice(std::wstring& message) {
        // The answer must be queued before the press: the notice runs modally, so the press does
        // not return until the notice is closed. The message is written through the reference at
        // that time, so the caller's string has to live until then.
        driver_.AnswerNextModal(L"OrvaneNoticeMsgFrame", [&message](DuiLib::CWindowWnd& window) {
            DuiLib::CControlUI* text = DuiLib::CUITestDriver::Find(window.GetHWND(), L"text_noticemsg");
            message = text ? text->GetText().str() : L"(no text)";
            EXPECT_TRUE(DuiLib::CUITestDriver::PaintPicture(window.GetHWND(), "addin-notice"));
            DuiLib::CUITestDriver::ClickNamed(window.GetHWND(), L"btn_ok");
        });
    }

    DuiLib::CUITestDriver driver_;
    com::ComPtr<CQuillaneImpl> addin_;
    com::ComPtr<HostApplication> application_;
};

// Goes through a full connection with each program, with no document open, to show that connecting
// does not need one.
TEST_F(AddinObjectTest, EachProgramIsConnectedAndTheClientLanguageReplacesTheProgramOne) {
    for (const wchar_t* program : {L"word", L"excel", L"powerpoint"}) {
        com::ComPtr<CQuillaneImpl> addin;
        addin.attach(new CQuillaneImpl);
        com::ComPtr<HostApplication> application;
        application.attach(new HostApplication(*officehost::programKind(program), nullptr, 1031));
        // Resets the language, so the match with the client language below can only come from
        // OnConnection.
        Orvane::setAddinLanguage(0);
        EXPECT_EQ(S_OK, addin->OnConnection(application.get(), 0, nullptr, nullptr)) << program;
        EXPECT_EQ(1u, application->events().sinks()) << program;
        EXPECT_EQ(Orvane::clientLanguage(), Orvane::addinLanguage());
        // The close event is taken from the program's own kind, since the three programs do not
        // share one table entry.
        EXPECT_EQ(1, application->events().fire(officehost::programKind(program)->closeEvent));
        EXPECT_EQ(S_OK, addin->OnDisconnection(0, nullptr));
        // Disconnecting must take the event sink away again, or the program would keep calling
        // into the add-in.
        EXPECT_EQ(0u, application->events().sinks()) << program;
    }
}

// A document stands in for an unknown application object. It and a null application both get
// E_NOTIMPL.
TEST_F(AddinObjectTest, AnotherProgramIsNotSupported) {
    com::ComPtr<IDispatch> other;
    other.attach(new HostDocument(L"C:\\", L"x"));
    EXPECT_EQ(E_NOTIMPL, addin_->OnConnection(other.get(), 0, nullptr, nullptr));
    EXPECT_EQ(E_NOTIMPL, addin_->OnConnection(nullptr, 0, nullptr, nullptr));
}

TEST_F(AddinObjectTest, TheRibbonXmlHoldsTheButtonWithItsCallbacks) {
    EXPECT_EQ(E_POINTER, addin_->GetCustomUI(nullptr, nullptr));
    BSTR xml = nullptr;
    ASSERT_EQ(S_OK, addin_->GetCustomUI(nullptr, &xml));
    // Copied first, because the BSTR is freed on the next step and the searches below need the
    // text.
    std::wstring text = xml;
    SysFreeString(xml);
    for (const wchar_t* part :
         {L"idMso=\"TabHome\"", L"id=\"GroupOrvane\"", L"insertAfterMso=\"GroupEditing\"", L"id=\"ButtonSaveToCloud\"",
          L"onAction=\"OnButtonClicked\"", L"getEnabled=\"OnGetEnabled\"", L"getLabel=\"OnGetLable\""})
        EXPECT_NE(std::wstring::npos, text.find(part)) << part;
    // The second button stands only in a comment.
    EXPECT_LT(text.find(L"<!--"), text.find(L"ButtonSettings"));
}

TEST_F(AddinObjectTest, LabelsDescriptionsAndKeyTipsByControl) {
    ASSERT_EQ(S_OK, connect(L"word"));
    // Read after connecting, because the connection sets the language that the text is looked up
    // in.
    const std::wstring label = Orvane::addinCommonText(L"comment_office_uploadtoorvane");
    EXPECT_FALSE(label.empty());
    EXPECT_EQ(label, text(&CQuillaneImpl::OnGetLable, L"ButtonSaveToCloud"));
    EXPECT_EQ(label, text(&CQuillaneImpl::OnGetDiscription, L"ButtonSaveToCloud"));
    EXPECT_EQ(L"", text(&CQuillaneImpl::OnGetLable, L"ButtonSettings"));
    EXPECT_EQ(L"", text(&CQuillaneImpl::OnGetDiscription, L"ButtonSettings"));
    // Unlike the label and the description, the key tip is the same for every control asked here,
    // even the one without a label.
    EXPECT_EQ(L"Orvane addin", text(&CQuillaneImpl::OnGetKeyTip, L"ButtonSaveToCloud"));
    EXPECT_EQ(L"Orvane addin", text(&CQuillaneImpl::OnGetKeyTip, L"ButtonSettings"));
    // With language 0 there is no label text, and the callback still succeeds with an empty
    // string.
    Orvane::setAddinLanguage(0);
    EXPECT_EQ(L"", text(&CQuillaneImpl::OnGetLable, L"ButtonSaveToCloud"));
    // Through IDispatch, by name, as the ribbon calls it.
    VARIANT result;
    EXPECT_EQ(S_OK, com::invokeByName(static_cast<Orvane::IRibbonCallback*>(addin_.get()), L"OnGetKeyTip", DISPATCH_METHOD,
                                      {com::variantOfDispatch(controlOf(L"x").get())}, &result));
    // The type is asserted first, because bstrVal is a union member and may be read only when the
    // variant holds a string.
    ASSERT_EQ(VT_BSTR, result.vt);
    EXPECT_EQ(std::wstring(L"Orvane addin"), result.bstrVal);
    VariantClear(&result);
}

// Takes the conditions one at a time: service without mark, both, a service that answers with
// status 3, and a service that has stopped. Only the second enables the button; the others give a
// plain false and no error.
TEST_F(AddinObjectTest, TheButtonIsEnabledOnlyWithTheDesktopProgramAndItsServiceOnline) {
    EXPECT_EQ(S_OK, addin_->OnGetEnabled(nullptr, nullptr));
    serve();
    EXPECT_FALSE(enabled());  // service up, desktop program's mark missing
    DesktopMark mark;
    EXPECT_TRUE(enabled());
    handler_->status = 3;
    EXPECT_FALSE(enabled());
    service_->stopService();
    EXPECT_FALSE(enabled());  // no answer
}

TEST_F(AddinObjectTest, TheButtonPictureIs32PixelsAndOtherControlsGetAFailure) {
    // A null place for the picture is accepted with S_OK, so this call only shows that nothing is
    // written through it.
    EXPECT_EQ(S_OK, addin_->OnLoadImage(controlOf(L"ButtonSaveToCloud").get(), nullptr));
    IPictureDisp* picture = nullptr;
    ASSERT_EQ(S_OK, addin_->OnLoadImage(controlOf(L"ButtonSaveToCloud").get(), &picture));
    ASSERT_NE(nullptr, picture);
    // The picture arrives as IPictureDisp; its handle is reached through IPicture, which holds a
    // reference of its own and so stays valid past the release below.
    com::ComPtr<IPicture> face;
    ASSERT_EQ(S_OK, picture->QueryInterface(com::IID_IPicture, face.putVoid()));
    OLE_HANDLE handle = 0;
    ASSERT_EQ(S_OK, face->get_Handle(&handle));
    EXPECT_EQ(32, reinterpret_cast<com::Bitmap*>(handle)->width);
    picture->Release();
    // A made-up value that is never dereferenced. It shows that a refused call sets the result to
    // null instead of leaving it alone.
    picture = reinterpret_cast<IPictureDisp*>(1);
    EXPECT_TRUE(FAILED(addin_->OnLoadImage(controlOf(L"ButtonSettings").get(), &picture)));
    EXPECT_EQ(nullptr, picture);
    EXPECT_TRUE(FAILED(addin_->OnLoadImage(nullptr, &picture)));
}

// An empty path marks a document that was never saved. The press then stops with a notice and
// returns -1, before any upload window. The same add-in object is connected and disconnected once
// per program.
TEST_F(AddinObjectTest, AnUnsavedDocumentAsksToSaveFirstInEachProgram) {
    for (const wchar_t* program : {L"word", L"excel", L"powerpoint"}) {
        ASSERT_EQ(S_OK, connect(program, L"", L"Document1"));
        std::wstring message;
        answerNotice(message);
        EXPECT_EQ(-1, addin_->OnButtonClicked(controlOf(L"ButtonSaveToCloud").get())) << program;
        EXPECT_NE(std::wstring::npos, message.find(L"Save the document first")) << program;
        addin_->OnDisconnection(0, nullptr);
    }
    // Zero pending answers proves that each queued notice really appeared.
    EXPECT_EQ(0, driver_.PendingAnswers());
}

TEST_F(AddinObjectTest, TheDocumentPathIsTheProgramsPathAndName) {
    EXPECT_EQ(L"", addin_->getActiveDocumentPath());  // not connected
    ASSERT_EQ(S_OK, connect(L"excel", L"C:\\Books", L"Sums.xlsx"));
    EXPECT_EQ(L"C:\\Books\\Sums.xlsx", addin_->getActiveDocumentPath());
}

// Replaces both windows with lambdas and steers them through two result variables, so one test
// covers the whole road of a press. Results follow the window's own constants: 2 is closed and 1
// is upload. From the progress window, 0 is success and another value is an error code.
TEST_F(AddinObjectTest, APressRunsTheWindowsAndTurnsTheirResultsIntoNotices) {
    ASSERT_EQ(S_OK, connect(L"word"));
    serve();
    std::vector<std::wstring> groups;
    int folderResult = 2;
    int progressResult = 0;
    Orvane::OfficeUploadInfo seen;
    CQuillaneImpl::PressWindows windows;
    windows.uploadPath = [&](const std::wstring& path, HWND, std::shared_ptr<Orvane::OfficeUploadInfo> request) {
        EXPECT_EQ(L"C:\\Docs\\Report.docx", path);
        // The folder goes into the shared request, and the progress step must see it there; the
        // check of seen.parentPath below relies on this.
        request->parentPath = L"\\Office\\PC";
        return folderResult;
    };
    windows.progress = [&](const std::wstring&, const Orvane::OfficeUploadInfo& request, const std::wstring& group, HWND) {
        seen = request;
        groups.push_back(group);
        return progressResult;
    };
    CQuillaneImpl::setPressWindows(windows);
    auto press = [&] { return addin_->OnButtonClicked(controlOf(L"ButtonSaveToCloud").get()); };

    // Closed without confirming: nothing further.
    EXPECT_EQ(S_OK, press());
    EXPECT_TRUE(groups.empty());

    // Confirmed, but the desktop program is not running.
    folderResult = 1;
    std::wstring message;
    answerNotice(message);
    // The press still returns S_OK, because the failure is told to the user by the notice. The
    // progress window is not reached, so groups stays empty.
    EXPECT_EQ(S_OK, press());
    EXPECT_NE(std::wstring::npos, message.find(L"-9538")) << message;
    EXPECT_TRUE(groups.empty());

    // From here to the end of the test the desktop program counts as running.
    DesktopMark mark;
    EXPECT_EQ(S_OK, press());  // an upload that succeeds shows nothing
    EXPECT_EQ(L"\\Office\\PC", seen.parentPath);
    progressResult = -1500;  // a code with advice
    answerNotice(message);
    EXPECT_EQ(S_OK, press());
    EXPECT_NE(std::wstring::npos, message.find(L"-1500")) << message;
    EXPECT_NE(std::wstring::npos, message.find(L"Check the transfer list")) << message;

    // Of the four presses only the last two reached the progress window, and each got a group name
    // of its own.
    ASSERT_EQ(2u, groups.size());
    EXPECT_NE(groups[0], groups[1]);
    for (const std::wstring& group : groups) {
        // A group is written like a GUID without braces: 32 lower-case hex digits in runs of 8, 4,
        // 4, 4 and 12, plus four hyphens at 8, 13, 18 and 23, which makes 36.
        ASSERT_EQ(36u, group.size());
        for (size_t i = 0; i < group.size(); ++i) {
            if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(L'-', group[i]);
            else EXPECT_TRUE(std::iswxdigit(group[i]) && !std::iswupper(group[i])) << group;
        }
    }
    // Another control does nothing; no control is a failure.
    EXPECT_EQ(S_OK, addin_->OnButtonClicked(controlOf(L"ButtonSettings").get()));
    EXPECT_TRUE(FAILED(addin_->OnButtonClicked(nullptr)));
    EXPECT_EQ(0, driver_.PendingAnswers());
}

}  // namespace
