#pragma once
// The per-user lists of file extensions that decide which files get a thumbnail and which
// may be opened from the lists: [SETTINGS] "ThumbNameExt" and "OpenNameExt" of Config.ini,
// extensions without the dot separated by ";". Thread-safe; each call reads the setting.
#include <string>

// "jpg;jpeg;gif;bmp;png" when the user has not set it.
bool isThumbnailExt(const std::wstring& fileName);
// "doc;docx;txt;csv;execl;xls;xlsx;ppt;pptx;pdf;png;bmp;img;ico;jpg;jpeg;docm;xlsm;pptm"
// when the user has not set it.
bool isOpenableExt(const std::wstring& fileName);

// True when the extension of fileName (after its last ".") is one of the entries of list,
// ignoring the case of A-Z and blanks around entries. Only whole entries count: "pe" is
// not in "jpeg". False for an empty name, an empty list or a name without a dot.
bool hasListedExtension(const std::wstring& fileName, const std::wstring& list);
