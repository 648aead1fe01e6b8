/*
 * Keeps a code with its own copy of the text.
 */
#include "backup/storage/CKAPTException.h"

CKAPTException::CKAPTException(int code, const std::string& text) : code_(code), text_(text) {}

CKAPTException::~CKAPTException() = default;

void CKAPTException::clear() {
    code_ = 0;
    text_.clear();
}
