#include "platform/duilib/UIDateTime.h"

#include <algorithm>
#include <cwchar>

#include "platform/duilib/UIManager.h"
#include "platform/win32/Time.h"

namespace DuiLib {

namespace {

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Day of the week (0 Sunday) by Zeller's congruence.
WORD weekday(int year, int month, int day) {
    if (month < 3) {
        month += 12;
        --year;
    }
    const int h = (day + 13 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
    return static_cast<WORD>((h + 6) % 7);
}

}  // namespace

CDateTimeUI::CDateTimeUI() {
    ::GetLocalTime(&m_sysTime);
    UpdateText();
}

LPVOID CDateTimeUI::GetInterface(LPCTSTR name) {
    if (name != nullptr && std::wcscmp(name, L"DateTime") == 0) return static_cast<CDateTimeUI*>(this);
    return CLabelUI::GetInterface(name);
}

bool CDateTimeUI::SetTime(const SYSTEMTIME* time) {
    if (time == nullptr || time->wMonth < 1 || time->wMonth > 12 || time->wDay < 1 ||
        time->wDay > daysIn(time->wYear, time->wMonth)) {
        return false;
    }
    m_sysTime = *time;
    m_sysTime.wDayOfWeek = weekday(m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
    UpdateText();
    return true;
}

void CDateTimeUI::UpdateText() {
    CDuiString text;
    text.SmallFormat(L"%04d-%02d-%02d", m_sysTime.wYear, m_sysTime.wMonth, m_sysTime.wDay);
    SetText(text);
}

void CDateTimeUI::Shift(int days, int months) {
    int year = m_sysTime.wYear;
    int month = m_sysTime.wMonth + months;
    while (month > 12) { month -= 12; ++year; }
    while (month < 1) { month += 12; --year; }
    int day = std::min<int>(m_sysTime.wDay, daysIn(year, month)) + days;
    while (day > daysIn(year, month)) {
        day -= daysIn(year, month);
        if (++month > 12) { month = 1; ++year; }
    }
    while (day < 1) {
        if (--month < 1) { month = 12; --year; }
        day += daysIn(year, month);
    }
    SYSTEMTIME next = m_sysTime;
    next.wYear = static_cast<WORD>(year);
    next.wMonth = static_cast<WORD>(month);
    next.wDay = static_cast<WORD>(day);
    SetTime(&next);
}

void CDateTimeUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_KEYDOWN && IsEnabled() && !m_bReadOnly) {
        const int days = event.chKey == VK_UP ? 1 : event.chKey == VK_DOWN ? -1 : 0;
        const int months = event.chKey == VK_PRIOR ? 1 : event.chKey == VK_NEXT ? -1 : 0;
        if (days != 0 || months != 0) {
            Shift(days, months);
            if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED);
            return;
        }
    }
    CLabelUI::DoEvent(event);
}

void CDateTimeUI::SetAttribute(LPCTSTR name, LPCTSTR value) {
    const bool readOnly = name != nullptr && std::wcscmp(name, L"readonly") == 0;
    if (readOnly) SetReadOnly(ParseBool(value));
    if (!RememberIfTaken(readOnly, name, value)) CLabelUI::SetAttribute(name, value);
}

}  // namespace DuiLib
