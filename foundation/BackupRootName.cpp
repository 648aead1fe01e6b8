#include "foundation/BackupRootName.h"

#include "foundation/LangText.h"

std::wstring backupRootFolderName(const std::wstring& deviceName, const LangText& lang) {
    const std::wstring text = lang.getCommonText(L"myspace_backup_folder_name");
    if (lang.getLanguage() == LangText::Chinese) {
        return deviceName + text;
    }
    return text + L" " + deviceName;
}
