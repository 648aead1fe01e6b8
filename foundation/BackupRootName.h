#pragma once
// The default name of the remote root folder of the whole-machine backup, made from the
// device name and the language text "myspace_backup_folder_name": in Chinese (2052) the
// device name directly followed by the text, in any other language the text, one space
// and the device name. Safe from any thread.
#include <string>

class LangText;

std::wstring backupRootFolderName(const std::wstring& deviceName, const LangText& lang);
