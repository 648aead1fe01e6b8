#pragma once
// The only ways text reaches the backup library's SQL. The wide forms return UTF-8 (empty
// for empty input or a failed conversion); the narrow forms keep the encoding.
//   formatSqlStr:      doubles every "'"; the result goes between single quotes.
//   formaSqlLikeStr:   also puts "/" before % [ ] ^ _ & ( ); the result goes into a LIKE
//                      pattern declared with ESCAPE '/' (local paths hold no "/").
//   unformaSqlLikeStr: the reverse of formaSqlLikeStr.
#include <string>

#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLiteUtility {
public:
    static std::string formatSqlStr(const std::string& text);
    static std::string formatSqlStr(const std::wstring& text);
    static std::string formaSqlLikeStr(const std::string& text);
    static std::string formaSqlLikeStr(const std::wstring& text);
    static std::string unformaSqlLikeStr(const std::string& text);
    static std::string unformaSqlLikeStr(const std::wstring& text);
};
