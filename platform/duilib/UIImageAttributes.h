#pragma once
// The image description of a skin: a plain file name, or attributes in the form
// file='a.png' dest='l,t,r,b' source='l,t,r,b' corner='l,t,r,b' fade='0..255' hole='true'
// xtiled='true' ytiled='true' (mask, res and restype are accepted and left out). A later
// attribute overrides an earlier one, so a control's modifier is appended.
#include "platform/duilib/UIDefine.h"

namespace DuiLib {

struct TImageAttributes {
    CDuiString file;
    bool hasDest = false;
    RECT dest{0, 0, 0, 0};    // relative to the painted rectangle
    bool hasSource = false;
    RECT source{0, 0, 0, 0};  // a part of the image
    RECT corner{0, 0, 0, 0};  // nine-patch: the edges that keep their size
    BYTE fade = 255;
    bool hole = false;        // leave the middle of a nine-patch out
    bool xtiled = false;
    bool ytiled = false;
};

// False when no file is named.
bool ParseImageAttributes(LPCTSTR description, TImageAttributes& out);

}  // namespace DuiLib
