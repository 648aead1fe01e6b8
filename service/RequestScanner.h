#pragma once
// Finds where one request ends in the bytes a connection has sent so far, without a
// worker: the server's request gate feeds it each new chunk and hands the request to a
// worker only once it is whole. It walks the binary protocol's message the way the
// processor reads it (a header, then one struct for a call or a one-way call; nothing
// more for any other message type, which the processor refuses), keeping its place, so
// each byte is looked at once however the request is split.
//
// A request is refused as soon as it cannot be whole within the message-size bound (a
// length, a count or the bytes so far beyond it), has a bad version word, a negative
// length or count, a type the protocol cannot skip, or nests deeper than Thrift allows.
//
// Not thread-safe: one per connection.
#include <cstddef>
#include <cstdint>
#include <vector>

class RequestScanner {
public:
    enum class Result { NeedMore, Complete, Refused };

    explicit RequestScanner(size_t maxMessageSize);

    // Scans on from where the last call stopped. `bytes` are all the bytes of this
    // request received so far (the same bytes as before, with more after them).
    Result scan(const uint8_t* bytes, size_t size);
    // Once Complete: the request's length; the bytes after it belong to the next one.
    size_t requestSize() const { return position_; }
    // Starts over for the next request.
    void reset();

private:
    enum class Step { Done, NeedMore, Refused };
    struct Frame {
        bool isStruct;
        int8_t keyType;    // the element type of a list or set
        int8_t valueType;  // maps only
        uint64_t valuesLeft;
    };

    Step scanHeader();
    Step scanValue(int8_t type);
    Step scanContainer(int8_t type, size_t headerSize);
    Step pushFrame(const Frame& frame);
    // Whether `count` more bytes are here; Refused when they could never fit the bound.
    Step need(uint64_t count) const;
    int32_t i32At(size_t offset) const;

    const size_t maxMessageSize_;
    const uint8_t* bytes_ = nullptr;
    size_t size_ = 0;
    size_t position_ = 0;
    bool headerRead_ = false;
    int pendingType_ = -1;  // the type of the value to read next, or -1
    std::vector<Frame> frames_;
};
