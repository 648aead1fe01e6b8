#pragma once
// The editable text behind CEditUI and CRichEditUI: the text, a caret and a selection
// (anchor to caret), a character limit and read-only mode. Positions count characters.
#include "platform/duilib/UIDefine.h"

namespace DuiLib {

class CTextModel {
public:
    const CDuiString& Text() const { return text_; }
    // Replaces the whole text (cut to the limit); the caret goes to the end.
    void SetText(LPCTSTR text);
    int Length() const { return text_.GetLength(); }

    int LimitText() const { return limit_; }
    void SetLimitText(int limit);
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

    int Caret() const { return caret_; }
    // Selection start and end (start <= end).
    void GetSel(long& start, long& end) const;
    // (0, -1) selects everything, (-1, any) drops the selection at the end; positions are
    // clamped to the text.
    void SetSel(long start, long end);
    bool HasSelection() const { return anchor_ != caret_; }
    CDuiString SelectedText() const;

    // Editing; each answers whether the text changed. Read-only refuses them all.
    bool ReplaceSel(LPCTSTR text);
    bool Backspace();
    bool DeleteForward();

    // Caret moves; extend keeps the anchor (Shift held).
    void MoveLeft(bool extend);
    void MoveRight(bool extend);
    void MoveHome(bool extend);
    void MoveEnd(bool extend);

    // Back, Delete, the arrows, Home, End and Ctrl+A, as both edit controls take them.
    // Answers whether the key was one of these; changed tells whether the text changed.
    bool ApplyEditKey(TCHAR key, bool shift, bool ctrl, bool& changed);

private:
    void placeCaret(int pos, bool extend);

    CDuiString text_;
    int caret_ = 0;
    int anchor_ = 0;
    int limit_ = 32 * 1024 - 1;
    bool readOnly_ = false;
};

}  // namespace DuiLib
