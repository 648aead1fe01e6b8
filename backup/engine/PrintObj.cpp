#include "backup/engine/PrintObj.h"

void PrintObj::append(const std::string& entry) {
    entry_.str(std::string());
    entry_ << entry << ",";
    const std::string piece = entry_.str();
    const int32_t length = static_cast<int32_t>(piece.size());
    if (lineLength_ + length <= kMaxLine) {
        lineLength_ += length;
    } else {
        text_ << "\n";
        lineLength_ = length;
    }
    text_ << piece;
}

std::string PrintObj::str() const { return text_.str(); }
