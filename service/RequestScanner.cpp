#include "service/RequestScanner.h"

#include <thrift/protocol/TProtocol.h>

#include "service/ServiceProtocol.h"

using apache::thrift::protocol::TType;

namespace {

constexpr int32_t kVersionMask = static_cast<int32_t>(0xffff0000);
constexpr int32_t kVersion1 = static_cast<int32_t>(0x80010000);
constexpr int kCall = 1;
constexpr int kOneway = 4;
// Thrift's default recursion limit, which its reads enforce.
constexpr size_t kMaxDepth = 64;

bool isCallType(int type) { return type == kCall || type == kOneway; }

}  // namespace

RequestScanner::RequestScanner(size_t maxMessageSize) : maxMessageSize_(maxMessageSize) {}

void RequestScanner::reset() {
    position_ = 0;
    headerRead_ = false;
    pendingType_ = -1;
    frames_.clear();
}

RequestScanner::Result RequestScanner::scan(const uint8_t* bytes, size_t size) {
    bytes_ = bytes;
    size_ = size;
    for (;;) {
        Step step = Step::Done;
        if (!headerRead_) {
            step = scanHeader();
            if (step == Step::Done && pendingType_ < 0) return Result::Complete;
        } else if (pendingType_ >= 0) {
            step = scanValue(static_cast<int8_t>(pendingType_));
            if (step == Step::Done) pendingType_ = -1;
        } else if (frames_.empty()) {
            return Result::Complete;
        } else if (frames_.back().isStruct) {
            step = need(1);
            if (step == Step::Done && bytes_[position_] == apache::thrift::protocol::T_STOP) {
                position_ += 1;
                frames_.pop_back();
            } else if (step == Step::Done && (step = need(3)) == Step::Done) {
                pendingType_ = static_cast<int8_t>(bytes_[position_]);
                position_ += 3;  // type and field id
            }
        } else {
            Frame& frame = frames_.back();
            if (frame.valuesLeft == 0) {
                frames_.pop_back();
            } else {
                // A map's values alternate key, value; a list's or set's are all keys.
                const bool key = frame.valueType < 0 || frame.valuesLeft % 2 == 0;
                pendingType_ = key ? frame.keyType : frame.valueType;
                --frame.valuesLeft;
            }
        }
        if (step == Step::NeedMore) return Result::NeedMore;
        if (step == Step::Refused) return Result::Refused;
    }
}

RequestScanner::Step RequestScanner::scanHeader() {
    Step step = need(4);
    if (step != Step::Done) return step;
    const int32_t first = i32At(position_);
    int type = 0;
    size_t length = 0;
    if (first < 0) {
        // Versioned: the version word with the type, the name, the sequence id.
        if ((first & kVersionMask) != kVersion1) return Step::Refused;
        if ((step = need(8)) != Step::Done) return step;
        const int32_t nameLength = i32At(position_ + 4);
        if (nameLength < 0) return Step::Refused;
        length = 4 + 4 + static_cast<size_t>(nameLength) + 4;
        type = first & 0xff;
    } else {
        // Old form: the name, the type byte, the sequence id.
        length = 4 + static_cast<size_t>(first) + 1 + 4;
        if ((step = need(length)) != Step::Done) return step;
        type = static_cast<int8_t>(bytes_[position_ + 4 + static_cast<size_t>(first)]);
    }
    if ((step = need(length)) != Step::Done) return step;
    position_ += length;
    headerRead_ = true;
    // The processor reads the arguments of a call only; it refuses any other message
    // after its header.
    if (isCallType(type)) pendingType_ = apache::thrift::protocol::T_STRUCT;
    return Step::Done;
}

RequestScanner::Step RequestScanner::scanValue(int8_t type) {
    using namespace apache::thrift::protocol;
    switch (type) {
        case T_BOOL:
        case T_BYTE:
        case T_I16:
        case T_I32:
        case T_I64:
        case T_DOUBLE: {
            const size_t width = static_cast<size_t>(minimumWireSize(static_cast<TType>(type)));
            Step step = need(width);
            if (step == Step::Done) position_ += width;
            return step;
        }
        case T_STRING: {
            Step step = need(4);
            if (step != Step::Done) return step;
            const int32_t length = i32At(position_);
            if (length < 0) return Step::Refused;
            if ((step = need(4 + static_cast<uint64_t>(length))) == Step::Done)
                position_ += 4 + static_cast<size_t>(length);
            return step;
        }
        case T_STRUCT:
            return pushFrame(Frame{true, -1, -1, 0});
        case T_MAP:
            return scanContainer(type, 6);
        case T_SET:
        case T_LIST:
            return scanContainer(type, 5);
        default:
            return Step::Refused;  // what Thrift's skip refuses
    }
}

RequestScanner::Step RequestScanner::scanContainer(int8_t type, size_t headerSize) {
    Step step = need(headerSize);
    if (step != Step::Done) return step;
    const bool isMap = type == apache::thrift::protocol::T_MAP;
    const int8_t keyType = static_cast<int8_t>(bytes_[position_]);
    const int8_t valueType = isMap ? static_cast<int8_t>(bytes_[position_ + 1]) : -1;
    const int32_t count = i32At(position_ + headerSize - 4);
    if (count < 0) return Step::Refused;
    const int keySize = minimumWireSize(static_cast<TType>(keyType));
    const int valueSize = isMap ? minimumWireSize(static_cast<TType>(valueType)) : 0;
    if (keySize == 0 || (isMap && valueSize == 0)) return Step::Refused;
    const uint64_t elementSize = static_cast<uint64_t>(keySize + valueSize);
    // The elements' least size must fit the bound, checked before any is scanned.
    if ((step = need(headerSize + static_cast<uint64_t>(count) * elementSize)) == Step::Refused)
        return step;
    position_ += headerSize;
    const uint64_t values = static_cast<uint64_t>(count) * (isMap ? 2 : 1);
    return pushFrame(Frame{false, keyType, valueType, values});
}

RequestScanner::Step RequestScanner::pushFrame(const Frame& frame) {
    if (frames_.size() >= kMaxDepth) return Step::Refused;
    frames_.push_back(frame);
    return Step::Done;
}

RequestScanner::Step RequestScanner::need(uint64_t count) const {
    if (count > maxMessageSize_ - position_) return Step::Refused;
    return count <= size_ - position_ ? Step::Done : Step::NeedMore;
}

int32_t RequestScanner::i32At(size_t offset) const {
    const uint32_t word = (uint32_t{bytes_[offset]} << 24) | (uint32_t{bytes_[offset + 1]} << 16) |
                          (uint32_t{bytes_[offset + 2]} << 8) | uint32_t{bytes_[offset + 3]};
    return static_cast<int32_t>(word);
}
