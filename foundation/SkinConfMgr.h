#pragma once
// Which picture shows a file or folder in the lists (small icons) and tiles (72 pixels).
// The table is the skin's skin\Image\skinConf.ini under the install folder: between a
// line holding "<FileIconInfos>" and one holding "</FileIconInfos>" (several such blocks
// may follow each other) each line is an entry with the attributes FileType (a lower-case
// extension without the dot, or "folder", "computer", "disk"), IconPath and BigIconPath
// (pictures relative to skin\Image\), read in the ANSI code page. The first entry of a
// type wins; an entry without a type is skipped. Built-in pictures cover the backup
// folders, shared folders and the defaults. Every result is a full picture path.
// isFile is 1 for a file, 0 for a folder; flags bit value 4 marks a shared item; kind is
// the item's kind text ("computer", "disk" or other).
#include <memory>
#include <string>

namespace Orvane {

class SkinConfMgr {
public:
    // The item's flag that marks it shared.
    static constexpr int SharedFlag = 4;

    virtual ~SkinConfMgr() = default;
    // Small picture of a list item: backup folders by kind, shared folders, else by the
    // extension of a file's name (or "folder"), else the default picture.
    virtual std::wstring getFileIcon(int isFile, const std::wstring& name, int flags, const std::wstring& kind) = 0;
    // Small picture by a numeric kind: type 0 folder, 1 computer, 2 disk (a file goes by
    // its extension).
    virtual std::wstring getIconByType(int isFile, const std::wstring& name, int type) = 0;
    // 72-pixel picture of a tile, chosen as getFileIcon chooses.
    virtual std::wstring getLargeFileIcon(int isFile, const std::wstring& name, int flags,
                                          const std::wstring& kind) = 0;
    // 72-pixel picture of a file by extension, or of a plain folder.
    virtual std::wstring getLargeIconByType(int isFile, const std::wstring& name) = 0;
    // True when the extension (any case) has no small-picture entry.
    virtual bool isUnknownType(const std::wstring& extension) = 0;

    // The process-wide table, built and loaded on first use (thread-safe), then read-only;
    // never freed.
    static SkinConfMgr* getInstance();
    // A table over the given file and image folder (ending in "\"); for tools and tests.
    static std::unique_ptr<SkinConfMgr> create(const std::wstring& confPath, const std::wstring& imageFolder);
};

}  // namespace Orvane
