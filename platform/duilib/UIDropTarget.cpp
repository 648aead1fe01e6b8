#include "platform/duilib/UIDropTarget.h"

#include <algorithm>
#include <cwchar>

struct HDROP__ {
    std::vector<std::wstring> files;
};

UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT size) {
    if (drop == nullptr) return 0;
    if (index == 0xFFFFFFFFu) return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size()) return 0;
    const std::wstring& path = drop->files[index];
    if (buffer != nullptr && size > 0) {
        const size_t copied = std::min<size_t>(path.size(), size - 1);
        std::wmemcpy(buffer, path.data(), copied);
        buffer[copied] = 0;
        return static_cast<UINT>(copied);
    }
    return static_cast<UINT>(path.size());
}

void DragFinish(HDROP drop) { delete drop; }

namespace DuiLib {

void CDropDataUI::AddFiles(const std::vector<std::wstring>& paths) {
    m_formats.push_back(CF_HDROP);
    m_files.push_back(paths);
}

void CDropDataUI::AddFormat(UINT format) {
    m_formats.push_back(format);
    m_files.emplace_back();
}

HDROP CDropDataUI::GetData(UINT format) const {
    // The last offer of the format counts.
    for (size_t i = m_formats.size(); i-- > 0;) {
        if (m_formats[i] == format && format == CF_HDROP) return new HDROP__{m_files[i]};
    }
    return nullptr;
}

HRESULT IDropTargetUI::OnDragEnter(CDropDataUI*, DWORD, POINT, DWORD* effect) {
    if (effect != nullptr) *effect = DROPEFFECT_COPY;
    return S_OK;
}

HRESULT IDropTargetUI::OnDragOver(DWORD, POINT, DWORD* effect) {
    if (effect != nullptr) *effect = DROPEFFECT_COPY;
    return S_OK;
}

HRESULT IDropTargetUI::OnDragLeave() { return S_OK; }

HRESULT IDropTargetUI::OnDrop(CDropDataUI*, DWORD, POINT, DWORD* effect) {
    if (effect != nullptr) *effect = DROPEFFECT_COPY;
    return S_OK;
}

}  // namespace DuiLib
