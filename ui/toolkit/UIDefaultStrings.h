#pragma once
// Texts the windows share: the default text colour, the unread badge shown from 100 on and
// the input-frame images of the edit boxes.
namespace Orvane {

inline constexpr const wchar_t* kDefaultTextColor = L"#000000";
inline constexpr const wchar_t* kUnreadBadgeOverflow = L"99+";
inline constexpr const wchar_t* kInputFrameNormal =
    L"file='..\\Image\\ic_input.png' source='0,0,40,30' corner='5,5,5,5'";
inline constexpr const wchar_t* kInputFrameFocused =
    L"file='..\\Image\\ic_input.png' source='0,40,40,70' corner='5,5,5,5'";

}  // namespace Orvane
