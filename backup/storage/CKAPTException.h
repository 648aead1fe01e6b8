#pragma once
// The error a task or worker body throws to end with a code and a text; the worker
// records both (CKAPTThread::ManualExecute).
#include <exception>
#include <string>

#include "backup/storage/VaultineExport.h"

class VAULTINE_API CKAPTException : public std::exception {
public:
    explicit CKAPTException(int code = 0, const std::string& text = std::string());
    ~CKAPTException() override;

    int code() const { return code_; }
    const char* what() const noexcept override { return text_.c_str(); }
    void setCode(int code) { code_ = code; }
    void setWhat(const std::string& text) { text_ = text; }
    void clear();

private:
    int code_;
    std::string text_;
};
