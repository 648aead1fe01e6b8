#pragma once
// Chunked copies between a local file (a Windows path, through the Win32 file calls) and a
// content-store file (a host path). Both resume after the bytes already in the target, so a
// paused or interrupted copy goes on where it stopped; an upload resumes only from the same
// source (see copyLocalToBlob). Thread-safe (no shared state).
#include <cstdint>
#include <string>

#include "platform/tomrel/internal/TransferEngine.h"

namespace tomrel {

struct CopyOutcome {
    int result = 0;         // 0, or the failure code (a Win32 error of the local side)
    bool complete = false;  // false with result 0: stopped by the control
    int64_t copied = 0;     // bytes in the target afterwards
};

// Local file -> temporary blob file. The bytes already in the target are kept only when
// `earlier` (the source as it was when they were copied) still matches the source's size and
// modification time and they equal the source's first bytes; otherwise the copy starts over.
// control.starting hears the source as it is now before any byte is written.
CopyOutcome copyLocalToBlob(const std::wstring& localPath, const std::string& blobTempPath,
                            int64_t chunkSize, const SourceStamp& earlier, CopyControl& control);
// Blob file -> temporary local file.
CopyOutcome copyBlobToLocal(const std::string& blobPath, const std::wstring& localTempPath,
                            int64_t chunkSize, CopyControl& control);

// Removes a temporary local file; a missing one is no error.
void removeLocalTemp(const std::wstring& path);

}  // namespace tomrel
