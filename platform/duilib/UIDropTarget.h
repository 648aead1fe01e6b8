#pragma once
// Shell drops onto controls, in place of OLE: a drop carries data objects that list their
// clipboard formats; files come as CF_HDROP, read with DragQueryFileW and released with
// DragFinish. A control with drop support on (SetDropEnabled) gets the drop-target calls;
// here tests (or a host window) deliver them. Interface thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/duilib/UIControl.h"

#ifndef CF_HDROP
#define CF_HDROP 15
#endif
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1

struct HDROP__;
typedef HDROP__* HDROP;

// The number of files for index 0xFFFFFFFF; otherwise the length of the file's path, copied
// into buffer (cut to size - 1 characters and terminated) when buffer is given.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size);
// Releases the drop's file list; the handle is invalid afterwards.
void DragFinish(HDROP drop);

namespace DuiLib {

// A dragged data object: the formats in the order offered and the data of each.
class CDropDataUI {
public:
    // Offers the paths as a CF_HDROP format.
    void AddFiles(const std::vector<std::wstring>& paths);
    // Offers a format without file data (text and the like).
    void AddFormat(UINT format);
    const std::vector<UINT>& Formats() const { return m_formats; }
    // A new HDROP of the format's files (null for another format); DragFinish frees it.
    HDROP GetData(UINT format) const;

private:
    std::vector<UINT> m_formats;
    std::vector<std::vector<std::wstring>> m_files;
};

// The drop-target calls of a control; keys are MK_ bits, the point is in screen
// coordinates, effect is in and out.
class IDropTargetUI {
public:
    virtual ~IDropTargetUI() = default;
    virtual HRESULT OnDragEnter(CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect);
    virtual HRESULT OnDragOver(DWORD keys, POINT pt, DWORD* effect);
    virtual HRESULT OnDragLeave();
    virtual HRESULT OnDrop(CDropDataUI* data, DWORD keys, POINT pt, DWORD* effect);
};

}  // namespace DuiLib
