/*
 * Checks that the buffered transport and the service's protocol together hold each message to a
 * byte limit. Hand-made binary-protocol bytes go into a memory buffer, and a Reader decodes them
 * through the bounded transport. Lengths and counts have to be judged when they are read, before
 * their data arrives, and the allowance is used up across one message until readEnd renews it.
 */
#include <gtest/gtest.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TTransportException.h>

#include <string>

#include "service/BoundedBufferedTransport.h"
#include "service/ServiceProtocol.h"

namespace {

using apache::thrift::protocol::TProtocol;
using apache::thrift::transport::TMemoryBuffer;
using apache::thrift::transport::TTransportException;

constexpr int kLimit = 64 * 1024;

// Encodes a length as the binary protocol does, in four bytes with the highest first: 5 becomes 00
// 00 00 05.
std::string lengthWord(uint32_t length) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<char>((length >> shift) & 0xFF));
    return bytes;
}

// A transport over the given bytes, and the protocol that reads them.
struct Reader {
    // The members are built in the order they are declared, each from the one before, so that
    // order must stay. The bytes can be written last because nothing is read until a test asks for
    // it.
    explicit Reader(const std::string& bytes)
        : source(std::make_shared<TMemoryBuffer>()),
          transport(std::make_shared<BoundedBufferedTransport>(source, kLimit)),
          protocol(makeServiceProtocolFactory()->getProtocol(transport)) {
        source->write(reinterpret_cast<const uint8_t*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()));
    }
    std::string readString() {
        std::string text;
        protocol->readString(text);
        return text;
    }
    std::shared_ptr<TMemoryBuffer> source;
    std::shared_ptr<BoundedBufferedTransport> transport;
    std::shared_ptr<TProtocol> protocol;
};

TEST(BoundedBufferedTransport, StringsUpToTheBoundAreRead) {
    // The largest case fills the limit exactly: 4 bytes of length and 65532 of text make 65536.
    for (size_t size : {size_t{0}, size_t{5}, size_t{600}, size_t{kLimit - 4}}) {
        const std::string text(size, 'x');
        Reader reader(lengthWord(static_cast<uint32_t>(size)) + text);
        EXPECT_EQ(text, reader.readString()) << size;
    }
}

TEST(BoundedBufferedTransport, LengthAboveTheBoundFailsBeforeItsBytesArrive) {
    for (uint32_t length : {uint32_t{kLimit + 1}, uint32_t{0x7FFFFFF0}}) {
        // Only three bytes follow the length, so a reader that waited for the data would fail too.
        // The message text checked below tells the limit's error from a plain end of input, which
        // has the same type.
        Reader reader(lengthWord(length) + "abc");
        try {
            reader.readString();
            ADD_FAILURE() << "read a string of " << length;
        } catch (const TTransportException& e) {
            EXPECT_EQ(TTransportException::END_OF_FILE, e.getType());
            EXPECT_STREQ("MaxMessageSize reached", e.what());
        }
    }
}

TEST(BoundedBufferedTransport, StringsOfOneMessageShareTheBound) {
    const std::string half(kLimit / 2 + 1, 'y');
    // Each string takes 4 + 32769 = 32773 bytes, so one fits in 65536 but two need 65546. The
    // second fails although its own length is below the limit.
    Reader reader(lengthWord(kLimit / 2 + 1) + half + lengthWord(kLimit / 2 + 1) + half);
    EXPECT_EQ(half, reader.readString());
    EXPECT_THROW(reader.readString(), TTransportException);
}

TEST(BoundedBufferedTransport, EachMessageGetsTheWholeBound) {
    const std::string most(kLimit - 16, 'z');
    Reader reader(lengthWord(kLimit - 16) + most + lengthWord(kLimit - 16) + most);
    EXPECT_EQ(most, reader.readString());
    // Ends the first message and renews the allowance. The first string used 65524 of 65536 bytes,
    // so without this call only 12 would be left for the second.
    reader.transport->readEnd();
    EXPECT_EQ(most, reader.readString());
}

TEST(BoundedBufferedTransport, ContainersLongerThanTheBoundCanHoldAreRefused) {
    // Counts whose byte size overflows an int: 2^30 strings of 4 bytes wrap to 0.
    for (uint32_t count : {uint32_t{kLimit}, uint32_t{0x40000000}, uint32_t{0x7FFFFFFF}}) {
        SCOPED_TRACE(count);
        apache::thrift::protocol::TType type;
        apache::thrift::protocol::TType valueType;
        uint32_t size = 0;
        Reader list(std::string("\x0b", 1) + lengthWord(count));  // strings need 4 bytes each
        EXPECT_THROW(list.protocol->readListBegin(type, size), TTransportException);
        Reader set(std::string("\x0b", 1) + lengthWord(count));
        EXPECT_THROW(set.protocol->readSetBegin(type, size), TTransportException);
        // A map names a key type and a value type before its count, and an entry of two strings
        // needs at least 8 bytes.
        Reader map(std::string("\x0b\x0b", 2) + lengthWord(count));
        EXPECT_THROW(map.protocol->readMapBegin(type, valueType, size), TTransportException);
    }
}

TEST(BoundedBufferedTransport, ContainersTheBoundCanHoldAreRead) {
    // The largest count that fits together with its header: 16382 strings of at least 4 bytes make
    // 65528, and the type byte and count add 5, giving 65533. One more string would give 65537. No
    // elements follow, as only the header is read.
    Reader reader(std::string("\x0b", 1) + lengthWord(kLimit / 4 - 2));
    apache::thrift::protocol::TType type;
    uint32_t size = 0;
    reader.protocol->readListBegin(type, size);
    EXPECT_EQ(uint32_t{kLimit / 4 - 2}, size);
}

}  // namespace
