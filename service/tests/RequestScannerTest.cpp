/*
 * Checks how the scanner finds the end of one Thrift request in a growing run of bytes, without
 * decoding it for a handler. Input comes from the generated client, from shared call helpers and
 * from hand-made binary-protocol bytes. A scan asks for more, reports a complete request with its
 * size, or refuses, and refusal has to come as soon as the bytes show that the request cannot be
 * read or cannot fit. After a complete request, reset prepares the scanner for the next one.
 */
#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <string>
#include <vector>

#include "ThriftService.h"
#include "service/RequestScanner.h"
#include "service/tests/ServiceClients.h"

namespace courivo::testing {
namespace {

using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TMemoryBuffer;
using Result = RequestScanner::Result;

// Small enough that a few thousand bytes, or a modest element count, already pass it.
constexpr size_t kBound = 4096;

std::string word(uint32_t value) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
    return bytes;
}

// What the generated client writes for a call.
std::string clientCall() {
    // The client writes into memory and only the sending half of the call is used, so no server or
    // answer is needed. The arguments are fixed, so repeated calls give the same bytes.
    auto buffer = std::make_shared<TMemoryBuffer>();
    auto protocol = std::make_shared<TBinaryProtocol>(buffer);
    OrvaneThriftService::ThriftServiceClient client(protocol);
    client.send_upload("C:\\docs\\a.txt", 7, 9, 1, "group-1");
    return buffer->getBufferAsString();
}

// Scans all the bytes in one go with a fresh scanner, so no state passes from case to case.
Result scanWhole(const std::string& bytes, size_t* size = nullptr) {
    RequestScanner scanner(kBound);
    const Result result =
        scanner.scan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (size) *size = scanner.requestSize();
    return result;
}

TEST(RequestScanner, ACallIsWholeOnlyAtItsLastByteHoweverItArrives) {
    const std::string call = clientCall() + callBytes("getServiceStatus");
    const size_t first = clientCall().size();
    // The steps make the input stop at many places inside the fields; the last one delivers both
    // calls at once.
    for (size_t step : {size_t{1}, size_t{3}, size_t{7}, call.size()}) {
        SCOPED_TRACE(step);
        RequestScanner scanner(kBound);
        Result result = Result::NeedMore;
        size_t given = 0;
        while (result == Result::NeedMore && given < call.size()) {
            given = std::min(call.size(), given + step);
            // Each scan gets the bytes from the start of the request, with given as the total so
            // far, not just the newly arrived piece.
            result = scanner.scan(reinterpret_cast<const uint8_t*>(call.data()), given);
            if (given < first) {
                EXPECT_EQ(Result::NeedMore, result) << given;
            }
        }
        EXPECT_EQ(Result::Complete, result);
        EXPECT_EQ(first, scanner.requestSize()) << "the next call's bytes are left";
    }
}

TEST(RequestScanner, MessagesTheProcessorReadsNoFurtherEndAtTheirHeader) {
    struct Case {
        const char* label;
        std::string bytes;
        // Sizes count the version word, name length, one-byte name and sequence number: 4 + 4 + 1
        // + 4 = 13 for a reply or an exception. A call must also have the end mark of its
        // arguments, hence 14 for the one-way call. The old form has no version word but a type
        // byte after the name: 4 + 1 + 1 + 4 + 1 = 11.
        size_t size;
    } cases[] = {
        {"a reply", word(0x80010002u) + word(1) + "x" + word(1) + "junk", 13},
        {"an exception", word(0x80010003u) + word(1) + "x" + word(1), 13},
        {"old form call", word(1) + "x" + std::string(1, '\x01') + word(1) + std::string(1, '\0'),
         11},
        {"one-way call", word(0x80010004u) + word(1) + "x" + word(1) + std::string(1, '\0'), 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        size_t size = 0;
        EXPECT_EQ(Result::Complete, scanWhole(c.bytes, &size));
        EXPECT_EQ(c.size, size);
    }
}

TEST(RequestScanner, WhatCannotBeReadOrFitTheBoundIsRefusedAtOnce) {
    const std::string header = callHeader("listLocalDir");
    // The explicit length is needed because the bytes contain a zero, at which a string made from
    // the literal alone would end.
    const std::string field = std::string("\x0b\x00\x01", 3);  // a string, field 1
    std::string deep = header;
    // These 70 nested structs take only 210 bytes, so the depth has to cause the refusal, not the
    // size.
    for (int i = 0; i < 70; ++i) deep += std::string("\x0c\x00\x01", 3);  // struct fields
    std::string wide = header;
    // Each field takes 3 + 4 = 7 bytes, so 600 of them make 4200 and pass the bound of 4096
    // although no single field is large.
    for (int i = 0; i < 600; ++i) wide += std::string("\x08\x00\x01", 3) + word(0);  // i32s
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"bad version", word(0x80020001u) + word(1) + "x"},
        {"negative name length", word(0x80010001u) + word(0xFFFFFFFFu)},
        {"name past the bound", word(0x80010001u) + word(kBound)},
        {"old form name past the bound", word(kBound)},
        {"negative string", header + field + word(0xFFFFFFFCu)},
        {"string past the bound", header + field + word(0x7FFFFFF0u) + "C:\\"},
        {"list count past the bound", header + std::string("\x0f\x00\x01\x0b", 4) + word(2000)},
        {"list count near 2^31", header + std::string("\x0f\x00\x01\x0c", 4) + word(0x7FFFFFFFu)},
        {"map count past the bound", header + std::string("\x0d\x00\x01\x08\x08", 5) + word(600)},
        {"negative count", header + std::string("\x0e\x00\x01\x08", 4) + word(0x80000000u)},
        {"unknown field type", header + std::string("\x11\x00\x01", 3)},
        {"container of no type", header + std::string("\x0f\x00\x01\x01", 4) + word(0)},
        {"nesting past Thrift's limit", deep},
        {"fields past the bound", wide},
    };
    // Many of these inputs stop early, so NeedMore would be the wrong answer: it would keep a
    // connection waiting for a request that can never be accepted. The counts are judged by the
    // least their elements need: 2000 strings take 8000 bytes and 600 pairs of i32 take 4800, both
    // above 4096.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Result::Refused, scanWhole(c.bytes));
    }
}

TEST(RequestScanner, ResetStartsTheNextRequest) {
    const std::string call = callBytes("getServiceStatus");
    RequestScanner scanner(kBound);
    const auto* bytes = reinterpret_cast<const uint8_t*>(call.data());
    ASSERT_EQ(Result::Complete, scanner.scan(bytes, call.size()));
    scanner.reset();
    // Five bytes cannot hold a whole call, so NeedMore shows that the earlier Complete was
    // forgotten.
    EXPECT_EQ(Result::NeedMore, scanner.scan(bytes, 5));
    EXPECT_EQ(Result::Complete, scanner.scan(bytes, call.size()));
    EXPECT_EQ(call.size(), scanner.requestSize());
}

}  // namespace
}  // namespace courivo::testing
