/*
 * Holds an editable string with two positions, anchor and caret, whose span is the selection.
 * Edits funnel into ReplaceSel, which checks read-only mode and the limit; caret moves funnel into
 * placeCaret, which keeps positions inside the text. ApplyEditKey maps keys onto both groups.
 */
#include "platform/duilib/UITextModel.h"

#include <algorithm>

#include "platform/duilib/UIServices.h"

namespace DuiLib {

void CTextModel::SetText(LPCTSTR text) {
    text_ = text;
    if (text_.GetLength() > limit_) text_ = text_.Left(limit_);
    caret_ = anchor_ = text_.GetLength();
}

// Zero or a negative limit restores the default. Text already longer than the new limit stays
// until the next SetText.
void CTextModel::SetLimitText(int limit) { limit_ = limit > 0 ? limit : 32 * 1024 - 1; }

void CTextModel::GetSel(long& start, long& end) const {
    start = std::min(anchor_, caret_);
    end = std::max(anchor_, caret_);
}

void CTextModel::SetSel(long start, long end) {
    const int length = Length();
    if (start < 0) {
        caret_ = anchor_ = length;
        return;
    }
    if (end < 0 || end > length) end = length;
    if (start > length) start = length;
    // The anchor may end up after the caret, as with (5, 2); GetSel puts the two in order for its
    // callers.
    anchor_ = static_cast<int>(start);
    caret_ = static_cast<int>(end);
}

CDuiString CTextModel::SelectedText() const {
    long start = 0;
    long end = 0;
    GetSel(start, end);
    return text_.Mid(start, end - start);
}

bool CTextModel::ReplaceSel(LPCTSTR text) {
    if (readOnly_) return false;
    long start = 0;
    long end = 0;
    GetSel(start, end);
    CDuiString insert(text);
    // The selected characters count as free room: limit 10, length 10 and 3 selected leave room
    // for 3. Room turns negative when the limit was lowered below the text's length, hence the
    // clamp to 0.
    const int room = limit_ - (Length() - static_cast<int>(end - start));
    if (insert.GetLength() > room) insert = insert.Left(std::max(0, room));
    if (insert.IsEmpty() && start == end) return false;
    text_ = text_.Left(start) + insert + text_.Mid(end);
    caret_ = anchor_ = static_cast<int>(start) + insert.GetLength();
    return true;
}

bool CTextModel::Backspace() {
    if (readOnly_) return false;
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        // Selecting the character before the caret lets ReplaceSel delete it like an ordinary
        // selection.
        anchor_ = caret_ - 1;
    }
    return ReplaceSel(L"");
}

bool CTextModel::DeleteForward() {
    if (readOnly_) return false;
    if (!HasSelection()) {
        if (caret_ >= Length()) return false;
        anchor_ = caret_ + 1;
    }
    return ReplaceSel(L"");
}

void CTextModel::placeCaret(int pos, bool extend) {
    caret_ = std::max(0, std::min(pos, Length()));
    if (!extend) anchor_ = caret_;
}

void CTextModel::MoveLeft(bool extend) {
    if (!extend && HasSelection()) {
        placeCaret(std::min(anchor_, caret_), false);
        return;
    }
    placeCaret(caret_ - 1, extend);
}

void CTextModel::MoveRight(bool extend) {
    if (!extend && HasSelection()) {
        placeCaret(std::max(anchor_, caret_), false);
        return;
    }
    placeCaret(caret_ + 1, extend);
}

void CTextModel::MoveHome(bool extend) { placeCaret(0, extend); }

void CTextModel::MoveEnd(bool extend) { placeCaret(Length(), extend); }

// A true result means the key was used, even if nothing changed, as with Backspace at position 0.
bool CTextModel::ApplyEditKey(TCHAR key, bool shift, bool ctrl, bool& changed) {
    changed = false;
    switch (key) {
    case VK_BACK:
        changed = Backspace();
        return true;
    case VK_DELETE:
        changed = DeleteForward();
        return true;
    case VK_LEFT:
        MoveLeft(shift);
        return true;
    case VK_RIGHT:
        MoveRight(shift);
        return true;
    case VK_HOME:
        MoveHome(shift);
        return true;
    case VK_END:
        MoveEnd(shift);
        return true;
    default:
        if (ctrl && (key == L'A' || key == L'a')) {
            SetSel(0, -1);
            return true;
        }
        return false;
    }
}

}  // namespace DuiLib
