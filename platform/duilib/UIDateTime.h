#pragma once
// CDateTimeUI: a label that holds a date (a SYSTEMTIME) and shows it as "YYYY-MM-DD".
// It starts at the local date of its creation. Without a date picker window here, the
// date changes through SetTime, or by keys while focused: Up and Down move the day, Page
// Up and Page Down the month; a change by key sends "valuechanged". "readonly" "true"
// turns the keys off.
#include "platform/duilib/UILabel.h"
#include "platform/win32/Types.h"

namespace DuiLib {

class CDateTimeUI : public CLabelUI {
public:
    CDateTimeUI();
    LPCTSTR GetClass() const override { return L"DateTimeUI"; }
    LPVOID GetInterface(LPCTSTR name) override;
    UINT GetControlFlags() const override { return UIFLAG_TABSTOP; }

    SYSTEMTIME& GetTime() { return m_sysTime; }
    // Keeps the time of day; the shown text follows. A date that does not exist is refused.
    bool SetTime(const SYSTEMTIME* time);
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR name, LPCTSTR value) override;

private:
    void UpdateText();
    // Moves the date by days or months, clamping the day to the month's length.
    void Shift(int days, int months);

    SYSTEMTIME m_sysTime{};
    bool m_bReadOnly = false;
};

}  // namespace DuiLib
