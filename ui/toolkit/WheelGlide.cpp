/*
 * Turns wheel events into a glide that slows down step by step. onWheel sets the speed and the
 * step count and starts the timer; each timer event then uses up one step in onTimer, until the
 * steps run out or the edge is reached, which clears the state and kills the timer.
 */
#include "ui/toolkit/WheelGlide.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/duilib/UIManager.h"

namespace Orvane {

int WheelGlide::scaled() const {
    if (m_steps == 0) return 0;
    // Speed 8 gives 5 x 2 = 10 steps; the first leaves 9, so 0.81 x 8 = 6.48 scrolls 6 pixels.
    const double part = static_cast<double>(m_left) / m_steps;
    return static_cast<int>(part * part * m_delta);
}

bool WheelGlide::handle(DuiLib::TEventUI& event, DuiLib::CContainerUI* list) {
    if (event.Type == DuiLib::UIEVENT_SCROLLWHEEL) {
        onWheel(LOWORD(event.wParam), list);
        return true;
    }
    if (event.Type == DuiLib::UIEVENT_TIMER && event.wParam == kTimerId) {
        onTimer(list, list);
        return true;
    }
    return false;
}

void WheelGlide::onWheel(WORD wheelDirection, DuiLib::CControlUI* timerOwner) {
    const int current = scaled();
    // Starting from the remaining speed lets quick turns add up; a turn against the running glide
    // counts 12 rather than 8, so it reverses sooner.
    if (wheelDirection == 0) {
        m_delta = m_delta >= 0 ? current + 8 : current + 12;
    } else if (wheelDirection == 1) {
        m_delta = m_delta <= 0 ? current - 8 : current - 12;
    }
    m_delta = std::max(-100, std::min(m_delta, 100));
    m_steps = m_left = 5 * static_cast<unsigned>(std::sqrt(static_cast<double>(std::abs(m_delta))));
    if (timerOwner->GetManager() != nullptr) timerOwner->GetManager()->SetTimer(timerOwner, kTimerId, kStepMs);
}

void WheelGlide::onTimer(DuiLib::CContainerUI* scroller, DuiLib::CControlUI* timerOwner) {
    if (m_left > 0) {
        --m_left;
        const int d = scaled();
        SIZE pos = scroller->GetScrollPos();
        const SIZE range = scroller->GetScrollRange();
        if ((d > 0 && pos.cy != 0) || (d < 0 && pos.cy < range.cy)) {
            pos.cy -= d;
            scroller->SetScrollPos(pos);
            return;
        }
    }
    m_delta = 0;
    m_steps = m_left = 0;
    if (timerOwner->GetManager() != nullptr) timerOwner->GetManager()->KillTimer(timerOwner, kTimerId);
}

}  // namespace Orvane
