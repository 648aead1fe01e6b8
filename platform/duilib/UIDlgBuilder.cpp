#include "platform/duilib/UIDlgBuilder.h"

#include <cwchar>
#include <pugixml.hpp>
#include <string>

#include "platform/duilib/UIContainer.h"
#include "platform/duilib/UIControlFactory.h"
#include "platform/duilib/UIManager.h"
#include "platform/duilib/UIResourceFile.h"
#include "platform/win32/Unicode.h"

namespace DuiLib {

namespace {

// Deeper skins are refused rather than risking the stack.
const int kMaxDepth = 200;
// Font ids a skin may give; the next font without an id takes the highest plus one.
const int kMaxFontId = 65535;
// Reading stops here: no skin is this large.
const DWORD kMaxSkinBytes = 16u << 20;

std::wstring wide(const char* text) { return win32::fromUtf8(text == nullptr ? "" : text); }

int toInt(const pugi::xml_attribute& attribute) { return attribute.as_int(0); }

}  // namespace

CDialogBuilder::CDialogBuilder() = default;

CDialogBuilder::~CDialogBuilder() = default;

bool CDialogBuilder::Load(STRINGorID xml) {
    m_xml = std::make_unique<pugi::xml_document>();
    m_sError.Empty();
    LPCTSTR text = xml.m_lpstr();
    if (text == nullptr) {
        m_sError = L"skins by resource id are not supported";
        return false;
    }
    std::string bytes;
    std::wstring source = text;
    if (!source.empty() && source[0] == L'<') {
        bytes = win32::toUtf8(source);
    } else {
        const std::wstring path = ResolveResourcePath(source, CPaintManagerUI::GetResourcePath().str());
        if (!ReadResourceFile(path, bytes, kMaxSkinBytes)) {
            m_sError = L"cannot read skin file " + path;
            return false;
        }
    }
    const pugi::xml_parse_result result = m_xml->load_buffer(bytes.data(), bytes.size(), pugi::parse_default,
                                                             pugi::encoding_auto);
    if (!result) {
        m_sError = L"skin is not well-formed XML: " + wide(result.description());
        return false;
    }
    if (!m_xml->document_element()) {
        m_sError = L"skin has no root element";
        return false;
    }
    return true;
}

CControlUI* CDialogBuilder::Create(STRINGorID xml, LPCTSTR, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    if (!Load(xml)) return nullptr;
    return Create(callback, manager, parent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* callback, CPaintManagerUI* manager, CControlUI* parent) {
    if (!m_xml || !m_xml->document_element()) {
        if (m_sError.IsEmpty()) m_sError = L"no skin loaded";
        return nullptr;
    }
    m_pCallback = callback;
    m_depth = 0;
    m_made = 0;
    m_budget = &m_made;
    const pugi::xml_node root = m_xml->document_element();
    CControlUI* first = nullptr;
    if (std::string(root.name()) == "Window") {
        if (manager != nullptr) ApplyWindowSettings(root, manager);
        first = ParseChildren(root, parent, manager);
    } else {
        first = ParseElement(root, parent, manager);
    }
    if (first == nullptr && m_sError.IsEmpty()) m_sError = L"skin holds no control";
    return first;
}

void CDialogBuilder::ApplyWindowSettings(const pugi::xml_node& window, CPaintManagerUI* manager) {
    RECT rc;
    SIZE sz;
    DWORD color = 0;
    for (const pugi::xml_attribute& attribute : window.attributes()) {
        const std::string name = attribute.name();
        const std::wstring value = wide(attribute.value());
        if (name == "size" && ParseSize(value.c_str(), sz)) {
            manager->SetInitSize(sz.cx, sz.cy);
        } else if (name == "sizebox" && ParseRect(value.c_str(), rc)) {
            manager->SetSizeBox(rc);
        } else if (name == "caption" && ParseRect(value.c_str(), rc)) {
            manager->SetCaptionRect(rc);
        } else if (name == "roundcorner" && ParseSize(value.c_str(), sz)) {
            manager->SetRoundCorner(sz.cx, sz.cy);
        } else if (name == "mininfo" && ParseSize(value.c_str(), sz)) {
            manager->SetMinInfo(sz.cx, sz.cy);
        } else if (name == "maxinfo" && ParseSize(value.c_str(), sz)) {
            manager->SetMaxInfo(sz.cx, sz.cy);
        } else if (name == "alpha") {
            manager->SetTransparent(attribute.as_int(255));
        } else if (name == "bktrans") {
            manager->SetBackgroundTransparent(ParseBool(value.c_str()));
        } else if (name == "disabledfontcolor" && ParseColor(value.c_str(), color)) {
            manager->SetDefaultDisabledColor(color);
        } else if (name == "defaultfontcolor" && ParseColor(value.c_str(), color)) {
            manager->SetDefaultFontColor(color);
        } else if (name == "linkfontcolor" && ParseColor(value.c_str(), color)) {
            manager->SetDefaultLinkFontColor(color);
        } else if (name == "selectedcolor" && ParseColor(value.c_str(), color)) {
            manager->SetDefaultSelectedBkColor(color);
        }
    }
    for (const pugi::xml_node& child : window.children()) {
        const std::string name = child.name();
        if (name == "Font") {
            const std::wstring face = wide(child.attribute("name").value());
            const int size = child.attribute("size").as_int(12);
            const bool bold = ParseBool(wide(child.attribute("bold").value()).c_str());
            const bool underline = ParseBool(wide(child.attribute("underline").value()).c_str());
            const bool italic = ParseBool(wide(child.attribute("italic").value()).c_str());
            const int id = child.attribute("id") ? toInt(child.attribute("id")) : -1;
            if (id > kMaxFontId) continue;  // the manager numbers fonts after the highest id
            manager->AddFont(id, face.c_str(), size, bold, underline, italic);
            if (ParseBool(wide(child.attribute("default").value()).c_str())) {
                manager->SetDefaultFont(face.c_str(), size, bold, underline, italic);
            }
        } else if (name == "Default") {
            manager->AddDefaultAttributeList(wide(child.attribute("name").value()).c_str(),
                                             wide(child.attribute("value").value()).c_str());
        }
    }
}

CControlUI* CDialogBuilder::ParseChildren(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager) {
    CControlUI* first = nullptr;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string name = child.name();
        if (name == "Font" || name == "Image" || name == "Default") continue;
        CControlUI* control = ParseElement(child, parent, manager);
        KeepFirstOnly(first, control, parent);
        if (first == nullptr) first = control;
    }
    return first;
}

void CDialogBuilder::KeepFirstOnly(CControlUI* first, CControlUI* control, CControlUI* parent) {
    if (parent == nullptr && first != nullptr && control != nullptr && control != first) delete control;
}

bool CDialogBuilder::TakeFromBudget() {
    if (*m_budget >= kMaxControls) {
        m_sError = L"skin makes more than " + std::to_wstring(kMaxControls) + L" controls";
        return false;
    }
    ++*m_budget;
    return true;
}

CControlUI* CDialogBuilder::NewControl(LPCTSTR className) {
    if (m_pCallback != nullptr) {
        if (CControlUI* control = m_pCallback->CreateControl(className)) return control;
    }
    return CControlFactory::CreateControl(className);
}

CControlUI* CDialogBuilder::ParseInclude(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager) {
    const std::wstring source = wide(node.attribute("source").value());
    const int count = node.attribute("count").as_int(1);
    if (source.empty()) return nullptr;
    CControlUI* first = nullptr;
    for (int i = 0; i < count && TakeFromBudget(); ++i) {
        CDialogBuilder nested;
        nested.m_depth = m_depth;
        nested.m_budget = m_budget;
        if (!nested.Load(source.c_str())) {
            m_sError = nested.m_sError;
            return first;
        }
        nested.m_pCallback = m_pCallback;
        const pugi::xml_node root = nested.m_xml->document_element();
        CControlUI* control = std::string(root.name()) == "Window" ? nested.ParseChildren(root, parent, manager)
                                                                   : nested.ParseElement(root, parent, manager);
        if (!nested.m_sError.IsEmpty()) m_sError = nested.m_sError;
        KeepFirstOnly(first, control, parent);
        if (first == nullptr) first = control;
    }
    return first;
}

CControlUI* CDialogBuilder::ParseElement(const pugi::xml_node& node, CControlUI* parent, CPaintManagerUI* manager) {
    if (m_depth >= kMaxDepth) {
        m_sError = L"skin is nested too deeply";
        return nullptr;
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } depth(m_depth);

    const std::wstring className = wide(node.name());
    if (className == L"Include") return ParseInclude(node, parent, manager);
    if (!TakeFromBudget()) return nullptr;
    CControlUI* control = NewControl(className.c_str());
    if (control == nullptr) return nullptr;

    // Attributes may read the manager (fonts); the tree is initialised when attached.
    control->SetManager(manager, nullptr, false);
    if (manager != nullptr) {
        if (LPCTSTR defaults = manager->GetDefaultAttributeList(className.c_str())) control->ApplyAttributeList(defaults);
    }
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        control->SetAttribute(wide(attribute.name()).c_str(), wide(attribute.value()).c_str());
    }
    if (m_pCallback != nullptr) m_pCallback->InitLanguage(control);

    // Built detached; the whole tree is initialised once, when it is attached or added.
    control->SetManager(nullptr, nullptr, false);
    if (control->GetInterface(L"IContainer") != nullptr) ParseChildren(node, control, manager);

    if (parent != nullptr) {
        IContainerUI* into = static_cast<IContainerUI*>(parent->GetInterface(L"IContainer"));
        if (into == nullptr || !into->Add(control)) {
            delete control;
            return nullptr;
        }
    } else if (manager != nullptr) {
        control->SetManager(manager, nullptr, false);
    }
    return control;
}

}  // namespace DuiLib
