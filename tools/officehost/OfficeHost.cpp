/*
 * Plays the office program's part for registered COM add-ins and writes what happens as text
 * lines. runHost finds the start-up add-ins in the registry, and runAddin takes each through load,
 * connect, ribbon query, button callbacks, close event, disconnect and unload check. Button
 * presses may open modal windows that block the call, so a WindowAnswerer reacts to them from
 * inside their own message loops, using the add-in's inspector window to read, picture and click
 * them. installServer is a separate path that loads a library just to run its DllInstall.
 */
#include "tools/officehost/OfficeHost.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "addin/AddinInspector.h"
#include "addin/export/QuillaneExports.h"
#include "foundation/RegistryValues.h"
#include "foundation/StrUtil.h"
#include "platform/com/Module.h"
#include "platform/com/Picture.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Window.h"
#include "tools/officehost/HostObjects.h"

namespace officehost {

namespace {

// Lies in the WM_APP range, which Windows leaves to applications, so it cannot collide with a
// system message.
const UINT kAnswerMessage = WM_APP + 40;

// What startupAddins learns about one add-in: the name it is registered under, its class id as
// text, and the library runAddin loads.
struct AddinEntry {
    std::wstring progId;
    std::wstring clsid;
    std::string modulePath;
};

// The read status is dropped, so a missing key and an empty value both come back as empty text.
// startupAddins relies on this for its fallback and its completeness check.
std::wstring keyText(HKEY root, const std::wstring& key, const std::wstring& value = L"") {
    std::wstring text;
    readRegString(root, key, value, text);
    return text;
}

// The number is meaningful only when this returns true. The type is checked because another kind
// of value of up to four bytes would fit the buffer too.
bool loadBehavior(const std::wstring& key, DWORD& behavior) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = sizeof behavior;
    LSTATUS status = RegQueryValueExW(handle, L"LoadBehavior", nullptr, &type, reinterpret_cast<BYTE*>(&behavior), &size);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS && type == REG_DWORD;
}

// The add-ins the program loads at start-up (LoadBehavior 3), found through their ProgID.
std::vector<AddinEntry> startupAddins(const ProgramKind& kind, std::ostream& out) {
    std::vector<AddinEntry> entries;
    const std::wstring addins = std::wstring(L"Software\\Microsoft\\Office\\") + kind.registryName + L"\\Addins";
    HKEY handle = nullptr;
    // No Addins key means no add-ins, which runHost reports in the same way as a list that ends up
    // empty.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, addins.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return entries;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set anew in each round because RegEnumKeyExW overwrites it with the length of the name
        // it found. Key names have at most 255 characters, so 256 leaves room for the terminator.
        DWORD length = 256;
        if (RegEnumKeyExW(handle, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        DWORD behavior = 0;
        // A missing or mistyped LoadBehavior is treated like any value other than 3: the add-in is
        // named in the output and passed over.
        if (!loadBehavior(addins + L"\\" + name, behavior) || behavior != 3) {
            out << "skipped: " << wideToUtf8(name) << "\n";
            continue;
        }
        AddinEntry entry;
        entry.progId = name;
        // A version-independent ProgID can point to the current versioned one. If "A.B" has CurVer
        // "A.B.2", the class id is read from "A.B.2\CLSID"; without CurVer it is read from
        // "A.B\CLSID".
        std::wstring current = keyText(HKEY_CLASSES_ROOT, entry.progId + L"\\CurVer");
        entry.clsid = keyText(HKEY_CLASSES_ROOT, (current.empty() ? entry.progId : current) + L"\\CLSID");
        std::wstring path = keyText(HKEY_CLASSES_ROOT, L"CLSID\\" + entry.clsid + L"\\InprocServer32");
        entry.modulePath = wideToUtf8(path);
        // An add-in without a class id or a library path cannot be loaded and is left out without
        // a message.
        if (!entry.clsid.empty() && !path.empty()) entries.push_back(entry);
    }
    RegCloseKey(handle);
    return entries;
}

// Holds callback names rather than results. The callbacks run later, when reportButton and press
// look them up by attribute.
struct RibbonButton {
    std::wstring id;
    std::map<std::string, std::wstring> callbacks;  // attribute -> callback name
};

std::vector<RibbonButton> ribbonButtons(const std::wstring& xml) {
    std::vector<RibbonButton> buttons;
    pugi::xml_document document;
    // Text that does not parse gives no buttons, so the run goes on to the close event instead of
    // failing.
    if (!document.load_string(wideToUtf8(xml).c_str())) return buttons;
    // Finds buttons at any depth, inside groups and menus too. pugixml compares plain element
    // names, so the default namespace of the ribbon XML needs no handling.
    for (pugi::xpath_node node : document.select_nodes("//button")) {
        RibbonButton button;
        button.id = utf8ToWide(node.node().attribute("id").value());
        for (pugi::xml_attribute attribute : node.node().attributes()) {
            std::string name = attribute.name();
            // The rfind with position 0 is a starts-with test: "getLabel" and "getImage" are kept,
            // while a fixed "label" is not, since it names no callback.
            if (name.rfind("get", 0) == 0 || name == "onAction") button.callbacks[name] = utf8ToWide(attribute.value());
        }
        buttons.push_back(button);
    }
    return buttons;
}

// The text of the control named name in a tree dump; empty when it has none.
std::string controlText(const std::string& tree, const std::string& name) {
    std::istringstream lines(tree);
    std::string line;
    while (std::getline(lines, line)) {
        // The closing quote is part of the search, so "item" does not match a control named
        // "item_name". The first matching line decides, even when it has no text.
        if (line.find("name=\"" + name + "\"") == std::string::npos) continue;
        size_t start = line.find(" text=\"");
        if (start == std::string::npos) return std::string();
        // Skips the seven characters of the marker. In the line name="a" text="OK" the marker is
        // found at 8, the value starts at 15 and its closing quote is at 17, which gives OK.
        start += 7;
        size_t end = line.find("\"", start);
        return line.substr(start, end - start);
    }
    return std::string();
}

// Answers the add-in's windows as they appear, inside their modal loops.
class WindowAnswerer {
public:
    // The order matters: self_ must be set before messages reach proc, and window_ must exist
    // before the observer can post to it. RegisterClassW fails for a second answerer in the same
    // process because the class is already there, so its result is not checked.
    WindowAnswerer(const HostOptions& options, std::ostream& out) : options_(options), out_(out) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &WindowAnswerer::proc;
        windowClass.lpszClassName = L"OrvaneOfficeHostAnswerer";
        ::RegisterClassW(&windowClass);
        self_ = this;
        window_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        win32::WindowObserver observer;
        // Runs while a window is being created, too early to read or click it. Posting delays the
        // answer until a message loop runs, which for a modal window is its own loop, while the
        // button callback is still waiting.
        observer.onCreated = [this](HWND hwnd) {
            const std::wstring name = win32::windowClassName(hwnd);
            if (name == L"QuillaneUploadPath" || name == L"OrvaneQuillaneProgress" || name == L"OrvaneNoticeMsgFrame" ||
                name == L"OFFICE_UPLOADFRAME_CLSNAME")
                ::PostMessageW(window_, kAnswerMessage, 0, reinterpret_cast<LPARAM>(hwnd));
        };
        observer_ = win32::addWindowObserver(observer);
    }
    // The observer goes first so that no new window is posted to an answerer window that is being
    // destroyed. proc tests self_ for messages that come later.
    ~WindowAnswerer() {
        win32::removeWindowObserver(observer_);
        ::DestroyWindow(window_);
        self_ = nullptr;
    }

private:
    // A window procedure has no object pointer, so the answerer is found through self_. That
    // limits the process to one live answerer at a time.
    static LRESULT proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == kAnswerMessage && self_) {
            self_->answer(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);
    }

    // SendMessageW returns after the inspector has handled the request, so the request and the
    // argument text can live on this stack. The registered message name gives host and add-in the
    // same message number. Callers take 0 as success, and without an inspector window the answer
    // is 1.
    int inspect(int kind, HWND target, const std::wstring& argument) {
        HWND inspector = ::FindWindowW(Orvane::kInspectorClassName, nullptr);
        if (inspector == nullptr) return 1;
        Orvane::AddinInspectRequest request;
        request.kind = kind;
        request.window = target;
        request.argument = argument.c_str();
        ::SendMessageW(inspector, ::RegisterWindowMessageW(Orvane::kInspectMessageName), 0,
                       reinterpret_cast<LPARAM>(&request));
        return request.result;
    }

    // The inspector writes the dump to a file that is reused for each window, so it has to be read
    // before the next request. A failed request gives an empty dump, and controlText then finds
    // nothing.
    std::string tree(HWND target) {
        const std::string path = options_.work + "/tree.txt";
        if (inspect(Orvane::AddinInspectRequest::Tree, target, utf8ToWide(path)) != 0) return std::string();
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void picture(HWND target, const std::wstring& className) {
        if (options_.pictures.empty()) return;
        // The running number keeps two windows of one class apart, for example
        // QuillaneUploadPath-1.png and QuillaneUploadPath-2.png. It also advances when the picture
        // fails, so gaps are possible.
        const std::string path =
            options_.pictures + "/" + wideToUtf8(className) + "-" + std::to_string(++pictures_) + ".png";
        if (inspect(Orvane::AddinInspectRequest::Picture, target, utf8ToWide(path)) == 0) out_ << "picture: " << path << "\n";
    }

    void click(HWND target, const std::wstring& name) {
        out_ << "pressed: " << wideToUtf8(name)
             << (inspect(Orvane::AddinInspectRequest::Click, target, name) == 0 ? "" : " (not found)") << "\n";
    }

    void answer(HWND target) {
        // The window may have closed between the post and this call.
        if (!::IsWindow(target)) return;
        const std::wstring name = win32::windowClassName(target);
        // The dump and the picture are taken before any click, because a click can close the
        // window or change what it shows.
        const std::string shown = tree(target);
        picture(target, name);
        if (name == L"QuillaneUploadPath") {
            out_ << "folder window: " << controlText(shown, "OfficeShowUploadPath_showPath") << "\n";
            click(target, options_.folderAnswer);
        } else if (name == L"OrvaneQuillaneProgress") {
            out_ << "progress window: " << controlText(shown, "QuillaneProgressFrame_item_name") << "\n";
            // Without the cancel option the progress window is left alone so that the upload can
            // run its course.
            if (options_.cancelUpload) click(target, L"QuillaneProgressFrame_btn_cancl");
        } else if (name == L"OrvaneNoticeMsgFrame") {
            out_ << "notice: " << controlText(shown, "text_noticemsg") << "\n";
            click(target, L"btn_ok");
        } else {
            // Of the four classes the observer posts, just OFFICE_UPLOADFRAME_CLSNAME gets here.
            // The close is posted, not sent, so it is handled after this answer has returned.
            out_ << "window: " << wideToUtf8(name) << "\n";
            ::PostMessageW(target, WM_CLOSE, static_cast<WPARAM>(-1), 0);
        }
    }

    static WindowAnswerer* self_;
    // Both are references, so the options and the stream have to outlive the answerer.
    const HostOptions& options_;
    std::ostream& out_;
    HWND window_ = nullptr;
    int observer_ = 0;
    int pictures_ = 0;
};

WindowAnswerer* WindowAnswerer::self_ = nullptr;

// Writes the code as unsigned hex: S_OK gives 0x0 and E_FAIL gives 0x80004005.
std::string hresultText(HRESULT hr) {
    std::ostringstream text;
    text << "0x" << std::hex << static_cast<uint32_t>(hr);
    return text.str();
}

// One callback by name with the control; its result variant.
HRESULT callback(IDispatch* addin, const std::wstring& name, IDispatch* control, VARIANT& result) {
    return com::invokeByName(addin, name, DISPATCH_METHOD, {com::variantOfDispatch(control)}, &result);
}

// Asks for the attributes in a fixed order, so the output does not depend on their order in the
// XML. An attribute without a callback prints no line, and a failing callback prints its error and
// the next one is still asked.
void reportButton(IDispatch* addin, const RibbonButton& button, std::ostream& out) {
    com::ComPtr<IDispatch> control;
    control.attach(new HostRibbonControl(button.id));
    out << "button: " << wideToUtf8(button.id) << "\n";
    for (const char* attribute : {"getLabel", "getDescription", "getKeytip", "getEnabled", "getImage"}) {
        auto found = button.callbacks.find(attribute);
        if (found == button.callbacks.end()) continue;
        VARIANT result;
        HRESULT hr = callback(addin, found->second, control.get(), result);
        out << attribute << ": ";
        if (FAILED(hr)) out << "failed " << hresultText(hr);
        else if (result.vt == VT_BSTR) out << wideToUtf8(result.bstrVal ? result.bstrVal : L"");
        else if (result.vt == VT_BOOL) out << (result.boolVal ? "true" : "false");
        else if (result.vt == VT_DISPATCH && result.pdispVal) {
            com::ComPtr<IPicture> picture;
            OLE_HANDLE handle = 0;
            if (SUCCEEDED(result.pdispVal->QueryInterface(com::IID_IPicture, picture.putVoid())) &&
                SUCCEEDED(picture->get_Handle(&handle)) && handle) {
                // On this platform layer the handle is the address of a com::Bitmap. Its size is
                // read while the picture reference is still held.
                auto* bitmap = reinterpret_cast<com::Bitmap*>(handle);
                out << "picture " << bitmap->width << "x" << bitmap->height;
            } else {
                out << "no picture";
            }
        } else out << "none";
        out << "\n";
        // Frees the string or releases the picture, so it has to come after the printing above.
        VariantClear(&result);
    }
}

// The callback returns once any modal window it opened has closed, so the answerer's lines appear
// before the "press:" line. The result is printed as a decimal number and does not change the exit
// code.
void press(IDispatch* addin, const RibbonButton& button, std::ostream& out) {
    auto found = button.callbacks.find("onAction");
    if (found == button.callbacks.end()) return;
    com::ComPtr<IDispatch> control;
    control.attach(new HostRibbonControl(button.id));
    VARIANT result;
    HRESULT hr = callback(addin, found->second, control.get(), result);
    VariantClear(&result);
    out << "press: " << hr << "\n";
}

// Splits at the last backslash: "P:\docs\a.docx" gives the path "P:\docs" and the name "a.docx".
// Without a backslash the whole text is the name. An unsaved document keeps its name but reports
// an empty path, and no document at all gives null.
IDispatch* makeDocument(const HostOptions& options) {
    if (options.document.empty()) return nullptr;
    const size_t slash = options.document.rfind(L'\\');
    std::wstring path = slash == std::wstring::npos ? L"" : options.document.substr(0, slash);
    std::wstring name = slash == std::wstring::npos ? options.document : options.document.substr(slash + 1);
    return new HostDocument(options.unsaved ? L"" : path, name);
}

// Returns 2 when the add-in cannot be loaded, created or connected, otherwise 0. Results of the
// button callbacks are printed but do not count as failures.
int runAddin(const AddinEntry& entry, const ProgramKind& kind, const HostOptions& options, std::ostream& out,
             std::ostream& err) {
    out << "addin: " << wideToUtf8(entry.progId) << " " << entry.modulePath << "\n";
    std::string error;
    std::unique_ptr<com::LoadedModule> module = com::LoadedModule::load(entry.modulePath, error);
    if (!module) {
        err << "cannot load " << entry.modulePath << ": " << error << "\n";
        return 2;
    }
    auto dllMain = reinterpret_cast<DllMainFunction>(module->symbol("DllMain"));
    auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(module->symbol("DllGetClassObject"));
    auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(module->symbol("DllCanUnloadNow"));
    // The three entry points must exist before any is called. The process-attach call is made by
    // hand here, and a FALSE answer means the library declines to load.
    if (!dllMain || !getClassObject || !canUnload || !dllMain(nullptr, DLL_PROCESS_ATTACH, nullptr)) {
        err << "the add-in refused to load\n";
        return 2;
    }
    int status = 0;
    {
        GUID clsid;
        com::guidFromString(entry.clsid, clsid);
        com::ComPtr<IClassFactory> factory;
        HRESULT hr = getClassObject(clsid, com::IID_IClassFactory, factory.putVoid());
        com::ComPtr<_IDTExtensibility2> addin;
        if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, com::IID__IDTExtensibility2, addin.putVoid());
        if (FAILED(hr)) {
            err << "no add-in object: " << hresultText(hr) << "\n";
            return 2;
        }
        com::ComPtr<IDispatch> document;
        document.attach(makeDocument(options));
        // The plain pointer gives access to events(), which IDispatch does not offer. It stays
        // valid because app takes over the object's first reference.
        auto* application = new HostApplication(kind, document.get(), options.uiLanguage);
        com::ComPtr<IDispatch> app;
        app.attach(application);
        hr = addin->OnConnection(app.get(), 0, nullptr, nullptr);
        out << "connect: " << hr << "\n";
        // Shows whether the add-in connected its sink during OnConnection. The same line after
        // OnDisconnection shows whether it took the sink back.
        out << "event sinks: " << application->events().sinks() << "\n";
        com::ComPtr<IRibbonExtensibility> ribbon;
        std::vector<RibbonButton> buttons;
        // The ribbon is asked for only after a successful connection. An add-in without that
        // interface simply has no buttons.
        if (SUCCEEDED(hr) && SUCCEEDED(addin->QueryInterface(com::IID_IRibbonExtensibility, ribbon.putVoid()))) {
            BSTR xml = nullptr;
            std::wstring ribbonId = std::wstring(L"Orvane.Host.") + kind.registryName;
            BSTR id = SysAllocString(ribbonId.c_str());
            // The result is not checked: xml starts as null, and a null text is read as an empty
            // ribbon. SysFreeString accepts null.
            ribbon->GetCustomUI(id, &xml);
            SysFreeString(id);
            buttons = ribbonButtons(xml ? xml : L"");
            SysFreeString(xml);
        }
        {
            // Lives just around the button calls, so windows that appear while connecting or
            // disconnecting are not answered.
            WindowAnswerer answerer(options, out);
            for (const RibbonButton& button : buttons) {
                reportButton(addin.get(), button, out);
                for (int i = 0; i < options.presses; ++i) press(addin.get(), button, out);
            }
        }
        // Fired before OnDisconnection, while the sinks are still connected. This and the
        // disconnect also run after a failed connection.
        out << "close events told: " << application->events().fire(kind.closeEvent) << "\n";
        addin->OnDisconnection(0, nullptr);
        out << "event sinks: " << application->events().sinks() << "\n";
        if (FAILED(hr)) status = 2;
    }
    // Asked before the process-detach call, while the library still counts as attached.
    out << "can unload: " << (canUnload() == S_OK ? "yes" : "no") << "\n";
    dllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    return status;
}

}  // namespace

// Returns 0 only for S_OK, so a success code such as S_FALSE is reported as 2 as well.
int installServer(const std::string& libraryPath, bool install, const std::wstring& commandLine, std::ostream& out,
                  std::ostream& err) {
    std::string error;
    // The library registers the path it was loaded from, which must hold from any folder.
    std::error_code pathError;
    const std::string loaded = std::filesystem::absolute(libraryPath, pathError).lexically_normal().string();
    // If the absolute path cannot be formed, the path is used as given. Otherwise "../lib/a.so"
    // called from /opt/x is loaded as /opt/lib/a.so.
    std::unique_ptr<com::LoadedModule> module = com::LoadedModule::load(pathError ? libraryPath : loaded, error);
    if (!module) {
        err << "cannot load " << libraryPath << ": " << error << "\n";
        return 2;
    }
    auto dllMain = reinterpret_cast<DllMainFunction>(module->symbol("DllMain"));
    auto dllInstall = reinterpret_cast<DllInstallFunction>(module->symbol("DllInstall"));
    if (!dllMain || !dllInstall || !dllMain(nullptr, DLL_PROCESS_ATTACH, nullptr)) {
        err << "the library refused to load\n";
        return 2;
    }
    // An empty command line is passed as null, meaning none was given.
    HRESULT hr = dllInstall(install ? TRUE : FALSE, commandLine.empty() ? nullptr : commandLine.c_str());
    dllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    out << (install ? "register: " : "unregister: ") << hresultText(hr) << "\n";
    return hr == S_OK ? 0 : 2;
}

// An unknown program gives 2 and a program without loadable add-ins gives 1, even if some were
// listed as skipped.
int runHost(const HostOptions& options, std::ostream& out, std::ostream& err) {
    const ProgramKind* kind = programKind(options.program);
    if (kind == nullptr) {
        err << "unknown program: " << wideToUtf8(options.program) << "\n";
        return 2;
    }
    std::vector<AddinEntry> entries = startupAddins(*kind, out);
    if (entries.empty()) {
        out << "no add-in\n";
        return 1;
    }
    int status = 0;
    // A failing add-in does not stop the ones after it, and a later success does not hide the
    // failure, since only nonzero results are stored.
    for (const AddinEntry& entry : entries) {
        int result = runAddin(entry, *kind, options, out, err);
        if (result != 0) status = result;
    }
    return status;
}

}  // namespace officehost
