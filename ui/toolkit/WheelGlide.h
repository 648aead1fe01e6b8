#pragma once
// The smooth wheel scrolling of the file lists: each wheel event changes a speed (pixels
// per step, within -100..100; up positive) and restarts a glide of 5 x sqrt(|speed|) steps
// on timer 0 of the list (50 ms); each step scrolls by the speed scaled by the square of
// the part of the glide still to run, and the glide ends early at the edge it runs to.
#include "platform/duilib/UIContainer.h"

namespace Orvane {

class WheelGlide {
public:
    static constexpr UINT kTimerId = 0;
    static constexpr UINT kStepMs = 50;

    // Takes the list's wheel events and its timer 0; false for any other event.
    bool handle(DuiLib::TEventUI& event, DuiLib::CContainerUI* list);
    // wheelDirection: 0 up, 1 down (any other value keeps the speed, restarting the glide).
    void onWheel(WORD wheelDirection, DuiLib::CControlUI* timerOwner);
    // One step: scrolls scroller, or ends the glide and kills the timer.
    void onTimer(DuiLib::CContainerUI* scroller, DuiLib::CControlUI* timerOwner);

    int delta() const { return m_delta; }
    unsigned steps() const { return m_steps; }
    unsigned stepsLeft() const { return m_left; }

private:
    // The speed now: delta scaled by the square of the part of the glide left.
    int scaled() const;

    int m_delta = 0;
    unsigned m_steps = 0;
    unsigned m_left = 0;
};

}  // namespace Orvane
