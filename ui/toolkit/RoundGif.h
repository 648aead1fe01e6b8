#pragma once
// CRoundGifUI ("RoundGif"): the backup panel's round progress indicator. A grey ring, a
// foreground ring filled as a pie by the progress, a spinner that turns while running and a
// state icon in the centre. A click on the spinner sends "click" and toggles ready and
// running. Images load from the resource path on first paint. Interface thread only.
#include <memory>

#include "platform/duilib/UIControl.h"

namespace Gdiplus {
class Image;
}

namespace Orvane {

class CRoundGifUI : public DuiLib::CControlUI {
public:
    enum State { Idle = 0, Ready = 1, Running = 2, Finished = 3, FinishedWithError = 4, Disabled = 5 };
    static constexpr UINT kTimerId = 1000;
    static constexpr UINT kTimerElapse = 100;
    static constexpr int kRotationStep = 5;

    CRoundGifUI();
    ~CRoundGifUI() override;

    LPCTSTR GetClass() const override { return L"CRoundGifUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;
    void SetVisible(bool visible = true) override;
    void DoPaint(HDC dc, const RECT& paint) override;
    void DoEvent(DuiLib::TEventUI& event) override;

    void setState(int state);
    void setProgress(int percent);

    int state() const { return m_state; }
    int sweepAngle() const { return m_sweepAngle; }
    int rotation() const { return m_rotation; }
    const RECT& spinnerRect() const { return m_spinnerRect; }
    // The kit has no mouse cursors; the control keeps the one it asks for.
    bool showsHandCursor() const { return m_handCursor; }
    // The centre icon of a state (a path below the resource folder); null for no icon.
    static const wchar_t* stateIcon(int state);

private:
    bool imagesMissing() const;
    void loadImages();
    void paintRing(HDC dc);
    void paintLayers(HDC memory, int width, int height, bool& painted);
    void armTimer();
    void stopTimer();
    void onButtonDown(DuiLib::TEventUI& event);
    void onMouseMove(const DuiLib::TEventUI& event);
    bool inSpinner(POINT pt) const;

    DuiLib::CDuiString m_bkName;
    DuiLib::CDuiString m_foreName;
    DuiLib::CDuiString m_spinnerName;
    DuiLib::CDuiString m_disabledSpinnerName;
    std::unique_ptr<Gdiplus::Image> m_bk;
    std::unique_ptr<Gdiplus::Image> m_fore;
    std::unique_ptr<Gdiplus::Image> m_spinner;
    std::unique_ptr<Gdiplus::Image> m_disabledSpinner;
    int m_sweepAngle = 0;
    int m_rotation = 0;
    int m_state = Ready;
    RECT m_spinnerRect{0, 0, 0, 0};
    DuiLib::CDuiString m_toolTip;
    bool m_toolTipCaptured = false;
    bool m_handCursor = false;
};

}  // namespace Orvane
