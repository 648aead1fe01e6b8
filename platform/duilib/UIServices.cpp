#include "platform/duilib/UIServices.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/duilib/UITextLayout.h"

namespace {

thread_local std::array<BYTE, 256> t_keys{};

bool validKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }

}  // namespace

short GetKeyState(int virtualKey) {
    if (!validKey(virtualKey)) return 0;
    return (t_keys[virtualKey] & 0x80) ? static_cast<short>(0x8000) : 0;
}

BOOL GetKeyboardState(BYTE* keys256) {
    if (keys256 == nullptr) return FALSE;
    for (int i = 0; i < 256; ++i) keys256[i] = t_keys[i];
    return TRUE;
}

BOOL SetKeyboardState(BYTE* keys256) {
    if (keys256 == nullptr) return FALSE;
    for (int i = 0; i < 256; ++i) t_keys[i] = keys256[i];
    return TRUE;
}

namespace DuiLib {

namespace keyboard {

void setKeyDown(int virtualKey, bool down) {
    if (validKey(virtualKey)) t_keys[virtualKey] = down ? 0x80 : 0;
}

bool isKeyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

void releaseAll() { t_keys.fill(0); }

WORD modifierBits() {
    WORD bits = 0;
    if (isKeyDown(VK_SHIFT)) bits |= UIKEY_SHIFT;
    if (isKeyDown(VK_CONTROL)) bits |= UIKEY_CONTROL;
    if (isKeyDown(VK_MENU)) bits |= UIKEY_ALT;
    return bits;
}

}  // namespace keyboard

namespace {

std::atomic<bool> g_fixedMetrics{false};

TFontInfo defaultFontOfSize(int fontSize) {
    TFontInfo font;
    font.iSize = fontSize > 0 ? fontSize : 12;
    return font;
}

int fixedTextWidth(const std::wstring& plain, int fontSize) {
    int width = 0;
    for (TCHAR ch : plain) {
        if (ch == L'\n' || ch == L'\r') continue;
        width += CTextMetrics::CharWidth(ch, fontSize);
    }
    return width;
}

SIZE fixedTextSize(const std::wstring& plain, int fontSize) {
    SIZE size{0, 0};
    int line = 0;
    int lines = 1;
    for (TCHAR ch : plain) {
        if (ch == L'\n') {
            ++lines;
            line = 0;
            continue;
        }
        if (ch == L'\r') continue;
        line += CTextMetrics::CharWidth(ch, fontSize);
        if (line > size.cx) size.cx = line;
    }
    size.cy = lines * fontSize;
    return size;
}

CDuiString fixedEndEllipsis(LPCTSTR text, int width, int fontSize) {
    if (CTextMetrics::TextWidth(text, fontSize) <= width) return CDuiString(text);
    const int dots = CTextMetrics::TextWidth(L"...", fontSize);
    CDuiString out;
    int used = 0;
    for (const TCHAR* p = text; *p != 0; ++p) {
        const int w = CTextMetrics::CharWidth(*p, fontSize);
        if (used + w + dots > width) break;
        out += *p;
        used += w;
    }
    out += L"...";
    return out;
}

}  // namespace

void CTextMetrics::UseFixedMetrics(bool fixed) { g_fixedMetrics = fixed; }

bool CTextMetrics::IsFixedMetrics() { return g_fixedMetrics; }

int CTextMetrics::CharWidth(TCHAR ch, int fontSize) {
    if (fontSize <= 0) fontSize = 12;
    if (ch >= 0x2E80) return fontSize;
    return fontSize / 2 > 0 ? fontSize / 2 : 1;
}

CDuiString CTextMetrics::StripMarkup(LPCTSTR text) {
    CDuiString out;
    if (text == nullptr) return out;
    for (const TCHAR* p = text; *p != 0; ++p) {
        if (*p == L'{' && p[1] == L'{') {
            out += *p++;
            continue;
        }
        if (*p == L'{') {
            const TCHAR* close = p;
            while (*close != 0 && *close != L'}') ++close;
            if (*close == L'}') {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

CDuiString CTextMetrics::EscapeMarkup(LPCTSTR text) {
    CDuiString out;
    if (text == nullptr) return out;
    for (const TCHAR* p = text; *p != 0; ++p) {
        if (*p == L'{') out += L'{';
        out += *p;
    }
    return out;
}

int CTextMetrics::TextWidth(LPCTSTR text, int fontSize, bool markup) {
    if (text == nullptr) return 0;
    if (!IsFixedMetrics()) return TextSize(text, defaultFontOfSize(fontSize), markup).cx;
    const CDuiString plain = markup ? StripMarkup(text) : CDuiString(text);
    return fixedTextWidth(plain.str(), fontSize);
}

SIZE CTextMetrics::TextSize(LPCTSTR text, int fontSize, bool markup) {
    return TextSize(text, defaultFontOfSize(fontSize), markup);
}

SIZE CTextMetrics::TextSize(LPCTSTR text, const TFontInfo& font, bool markup, const FontTableUI& fonts) {
    if (text == nullptr) return SIZE{0, 0};
    if (!IsFixedMetrics()) return CTextLayout::Measure(text, font, markup, fonts);
    const CDuiString plain = markup ? StripMarkup(text) : CDuiString(text);
    return fixedTextSize(plain.str(), font.iSize > 0 ? font.iSize : 12);
}

CDuiString CTextMetrics::EndEllipsis(LPCTSTR text, int width, int fontSize) {
    return EndEllipsis(text, width, defaultFontOfSize(fontSize));
}

CDuiString CTextMetrics::EndEllipsis(LPCTSTR text, int width, const TFontInfo& font) {
    if (text == nullptr) return CDuiString();
    if (IsFixedMetrics()) return fixedEndEllipsis(text, width, font.iSize > 0 ? font.iSize : 12);
    return CTextLayout::EndEllipsis(text, width, font);
}

namespace {

std::mutex g_imageMutex;
std::map<std::wstring, SIZE>& imageTable() {
    static std::map<std::wstring, SIZE> table;
    return table;
}

// Width and height from the IHDR chunk of a PNG file.
bool readPngSize(const std::string& hostPath, SIZE& size) {
    if (hostPath.empty()) return false;
    FILE* file = std::fopen(hostPath.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char header[24];
    const size_t n = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n != sizeof(header)) return false;
    for (int i = 0; i < 8; ++i) {
        if (header[i] != signature[i]) return false;
    }
    auto be32 = [&](int at) {
        return (static_cast<LONG>(header[at]) << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) |
               header[at + 3];
    };
    size.cx = be32(16);
    size.cy = be32(20);
    return size.cx > 0 && size.cy > 0;
}

}  // namespace

void CImageSizes::Set(const CDuiString& name, SIZE size) {
    std::lock_guard<std::mutex> lock(g_imageMutex);
    imageTable()[name.str()] = size;
}

void CImageSizes::Clear() {
    std::lock_guard<std::mutex> lock(g_imageMutex);
    imageTable().clear();
}

bool CImageSizes::Get(const CDuiString& name, const std::string& hostPath, SIZE& size) {
    {
        std::lock_guard<std::mutex> lock(g_imageMutex);
        auto it = imageTable().find(name.str());
        if (it != imageTable().end()) {
            size = it->second;
            return true;
        }
    }
    return readPngSize(hostPath, size);
}

namespace {

TPaintCall paintCall(LPCTSTR kind, const RECT& rc, DWORD color = 0) {
    TPaintCall call;
    call.kind = kind;
    call.rect = rc;
    call.color = color;
    return call;
}

// Lines and borders: a stroke of the given width.
TPaintCall strokeCall(LPCTSTR kind, const RECT& rc, int size, DWORD color) {
    TPaintCall call = paintCall(kind, rc, color);
    call.style = static_cast<UINT>(size);
    return call;
}

}  // namespace

void CRecordingCanvas::FillColor(const RECT& rc, DWORD color) { Record(paintCall(L"color", rc, color)); }

void CRecordingCanvas::FillGradient(const RECT& rc, DWORD first, DWORD second, bool vertical, int steps) {
    TPaintCall call = paintCall(L"gradient", rc, first);
    call.color2 = second;
    call.style = (vertical ? 1u : 0u) | (static_cast<UINT>(steps) << 1);
    Record(call);
}

void CRecordingCanvas::StrokeLine(const RECT& rc, int size, DWORD color) {
    Record(strokeCall(L"line", rc, size, color));
}

void CRecordingCanvas::StrokeRect(const RECT& rc, int size, DWORD color) {
    Record(strokeCall(L"border", rc, size, color));
}

void CRecordingCanvas::StrokeRoundRect(const RECT& rc, int size, SIZE round, DWORD color) {
    TPaintCall call = strokeCall(L"roundborder", rc, size, color);
    call.color2 = static_cast<DWORD>(MAKELONG(round.cx, round.cy));
    Record(call);
}

void CRecordingCanvas::PaintText(const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool markup) {
    TPaintCall call = paintCall(markup ? L"html" : L"text", rc, color);
    call.text = text;
    call.font = font;
    call.style = style;
    Record(call);
}

void CRecordingCanvas::PaintImage(const RECT& rc, LPCTSTR description) {
    TPaintCall call = paintCall(L"image", rc);
    call.text = description;
    Record(call);
}

void CRecordingCanvas::Blit(const RECT& dest, CCanvasUI&, POINT) { Record(paintCall(L"blit", dest)); }

DWORD CRenderEngine::AdjustColor(DWORD color, short, short, short) { return color; }

void CRenderEngine::DrawColor(HDC dc, const RECT& rc, DWORD color) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->FillColor(rc, color);
}

void CRenderEngine::DrawGradient(HDC dc, const RECT& rc, DWORD first, DWORD second, bool vertical,
                                 int steps) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->FillGradient(rc, first, second, vertical, steps);
}

void CRenderEngine::DrawLine(HDC dc, const RECT& rc, int size, DWORD color) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->StrokeLine(rc, size, color);
}

void CRenderEngine::DrawRect(HDC dc, const RECT& rc, int size, DWORD color) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->StrokeRect(rc, size, color);
}

void CRenderEngine::DrawRoundRect(HDC dc, const RECT& rc, int size, int width, int height, DWORD color) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->StrokeRoundRect(rc, size, SIZE{width, height}, color);
}

void CRenderEngine::DrawText(HDC dc, const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->PaintText(rc, text, color, font, style, false);
}

void CRenderEngine::DrawHtmlText(HDC dc, const RECT& rc, LPCTSTR text, DWORD color, int font, UINT style) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->PaintText(rc, text, color, font, style, true);
}

void CRenderEngine::DrawImage(HDC dc, const RECT& rc, LPCTSTR image) {
    if (dc != nullptr) CCanvasUI::FromDC(dc)->PaintImage(rc, image);
}

CRenderClip::CRenderClip(HDC dc, const RECT& rc, SIZE round) : m_canvas(CCanvasUI::FromDC(dc)) {
    if (m_canvas != nullptr) m_canvas->PushClip(rc, round);
}

CRenderClip::~CRenderClip() {
    if (m_canvas != nullptr) m_canvas->PopClip();
}

}  // namespace DuiLib
