#include "ui/toolkit/RoundGif.h"

#include <cwchar>

#include "platform/duilib/UIManager.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/MemoryDC.h"

namespace Orvane {

namespace {

struct ImageAttribute {
    const wchar_t* name;
    const wchar_t* fallback;
};

const ImageAttribute kBk{L"bkimage", L"..\\image\\ic_backup_circle_gray.png"};
const ImageAttribute kFore{L"foreimage", L"..\\image\\ic_backup_circle_gradient.png"};
const ImageAttribute kSpinner{L"roundimage", L"..\\image\\ic_backup_circle_refresh.png"};
const ImageAttribute kDisabledSpinner{L"roundimageenable", L"..\\image\\ic_backup_circle_refresh__gray.png"};

std::unique_ptr<Gdiplus::Image> loadResource(const DuiLib::CDuiString& name, const wchar_t* fallback) {
    const DuiLib::CDuiString file = name.IsEmpty() ? DuiLib::CDuiString(fallback) : name;
    const DuiLib::CDuiString path = DuiLib::CPaintManagerUI::GetResourcePath() + file;
    return std::make_unique<Gdiplus::Image>(path.GetData());
}

// The image's natural-size rectangle centred on (cx, cy).
Gdiplus::Rect centred(Gdiplus::Image& image, int cx, int cy) {
    const int w = static_cast<int>(image.GetWidth());
    const int h = static_cast<int>(image.GetHeight());
    return Gdiplus::Rect(cx - w / 2, cy - h / 2, w, h);
}

bool meets(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

CRoundGifUI::CRoundGifUI() = default;

CRoundGifUI::~CRoundGifUI() { stopTimer(); }

LPVOID CRoundGifUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"RountGif") == 0) return this;
    return DuiLib::CControlUI::GetInterface(name);
}

void CRoundGifUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    struct Target {
        const ImageAttribute& attribute;
        DuiLib::CDuiString& stored;
    };
    const Target targets[] = {{kBk, m_bkName}, {kFore, m_foreName}, {kSpinner, m_spinnerName},
                              {kDisabledSpinner, m_disabledSpinnerName}};
    for (const Target& target : targets) {
        if (std::wcscmp(name, target.attribute.name) != 0) continue;
        if (value != nullptr && *value != 0 && target.stored != value) {
            target.stored = value;
            Invalidate();
        }
        return;
    }
    DuiLib::CControlUI::SetAttribute(name, value);
}

void CRoundGifUI::SetVisible(bool visible) { DuiLib::CControlUI::SetVisible(visible); }

void CRoundGifUI::setState(int state) {
    m_state = state;
    if (state == Running) {
        armTimer();
        return;
    }
    stopTimer();
    Invalidate();
}

void CRoundGifUI::setProgress(int percent) {
    const int angle = static_cast<int>(percent * 3.6);
    if (angle < 0 || angle == m_sweepAngle) return;
    m_sweepAngle = angle;
    Invalidate();
}

const wchar_t* CRoundGifUI::stateIcon(int state) {
    switch (state) {
        case Idle:
        case Ready: return L"..\\image\\ic_backup_circle_state_play.png";
        case Running: return L"..\\image\\ic_backup_circle_state_pause.png";
        case Finished: return L"..\\image\\ic_backup_circle_state_finish.png";
        case FinishedWithError: return L"..\\image\\ic_backup_circle_state_finish_erro.png";
        case Disabled: return L"..\\image\\ic_backup_circle_state_play_gray.png";
        default: return nullptr;
    }
}

bool CRoundGifUI::imagesMissing() const { return !m_bk || !m_fore || !m_spinner || !m_disabledSpinner; }

void CRoundGifUI::loadImages() {
    m_bk = loadResource(m_bkName, kBk.fallback);
    m_fore = loadResource(m_foreName, kFore.fallback);
    m_spinner = loadResource(m_spinnerName, kSpinner.fallback);
    m_disabledSpinner = loadResource(m_disabledSpinnerName, kDisabledSpinner.fallback);
}

void CRoundGifUI::DoPaint(HDC dc, const RECT& paint) {
    if (!meets(paint, m_rcItem)) return;
    if (imagesMissing()) loadImages();
    paintRing(dc);
}

void CRoundGifUI::paintRing(HDC dc) {
    const int width = GetWidth();
    const int height = GetHeight();
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (memory != nullptr && bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        bool painted = false;
        paintLayers(memory, width, height, painted);
        if (painted) BitBlt(dc, m_rcItem.left, m_rcItem.top, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
}

void CRoundGifUI::paintLayers(HDC memory, int width, int height, bool& painted) {
    const int cx = width / 2;
    const int cy = height / 2;
    Gdiplus::Graphics graphics(memory);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush background(Gdiplus::Color(0xFFF2F2F2));
    graphics.FillRectangle(&background, -1, -1, width + 2, height + 2);

    const Gdiplus::Rect ring = centred(*m_bk, cx, cy);
    graphics.DrawImage(m_bk.get(), ring.X, ring.Y);

    const Gdiplus::Rect fore = centred(*m_fore, cx, cy);
    Gdiplus::TextureBrush foreBrush(m_fore.get(), Gdiplus::WrapModeTile);
    foreBrush.TranslateTransform(static_cast<Gdiplus::REAL>(fore.X), static_cast<Gdiplus::REAL>(fore.Y));
    if (m_state == Disabled) m_sweepAngle = 0;
    graphics.FillPie(&foreBrush, fore, -90.0f, static_cast<Gdiplus::REAL>(m_sweepAngle));

    Gdiplus::Image* spinner = m_state == Disabled ? m_disabledSpinner.get() : m_spinner.get();
    const Gdiplus::Rect turn = centred(*spinner, cx, cy);
    if (m_state == Running) {
        m_rotation += kRotationStep;
        if (m_rotation >= 360) m_rotation = 0;
        const Gdiplus::REAL px = turn.X + turn.Width / 2.0f;
        const Gdiplus::REAL py = turn.Y + turn.Height / 2.0f;
        graphics.TranslateTransform(px, py);
        graphics.RotateTransform(static_cast<Gdiplus::REAL>(m_rotation));
        graphics.TranslateTransform(-px, -py);
        armTimer();
    }
    graphics.DrawImage(spinner, turn.X, turn.Y);
    graphics.ResetTransform();
    m_spinnerRect = RECT{m_rcItem.left + turn.X, m_rcItem.top + turn.Y, m_rcItem.left + turn.X + turn.Width,
                         m_rcItem.top + turn.Y + turn.Height};

    const wchar_t* iconName = stateIcon(m_state);
    if (iconName == nullptr) return;
    std::unique_ptr<Gdiplus::Image> icon = loadResource(iconName, iconName);
    const Gdiplus::Rect centre = centred(*icon, cx, cy);
    graphics.DrawImage(icon.get(), centre.X, centre.Y);
    painted = true;
}

void CRoundGifUI::armTimer() {
    if (m_pManager != nullptr) m_pManager->SetTimer(this, kTimerId, kTimerElapse);
}

void CRoundGifUI::stopTimer() {
    if (m_pManager != nullptr) m_pManager->KillTimer(this, kTimerId);
}

bool CRoundGifUI::inSpinner(POINT pt) const {
    return pt.x >= m_spinnerRect.left && pt.x < m_spinnerRect.right && pt.y >= m_spinnerRect.top &&
           pt.y < m_spinnerRect.bottom;
}

void CRoundGifUI::DoEvent(DuiLib::TEventUI& event) {
    switch (event.Type) {
        case DuiLib::UIEVENT_TIMER:
            if (event.wParam == kTimerId) {
                stopTimer();
                Invalidate();
            }
            break;
        case DuiLib::UIEVENT_BUTTONDOWN:
            if (!inSpinner(event.ptMouse)) return;
            onButtonDown(event);
            break;
        case DuiLib::UIEVENT_MOUSEMOVE: onMouseMove(event); break;
        default: break;
    }
    DuiLib::CControlUI::DoEvent(event);
}

void CRoundGifUI::onButtonDown(DuiLib::TEventUI& event) {
    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"click", event.wParam, event.lParam);
    if (m_state == Ready) {
        m_state = Running;
        armTimer();
        return;
    }
    if (m_state == Running) m_state = Ready;
    stopTimer();
    Invalidate();
}

void CRoundGifUI::onMouseMove(const DuiLib::TEventUI& event) {
    if (!m_toolTipCaptured || !GetToolTip().IsEmpty()) {
        m_toolTip = GetToolTip();
        m_toolTipCaptured = true;
    }
    m_handCursor = inSpinner(event.ptMouse);
    SetToolTip(m_handCursor ? m_toolTip.GetData() : L"");
}

}  // namespace Orvane
