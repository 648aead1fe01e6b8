/*
 * Holds one allocated block with either raw bytes or their zero-terminated text form; encoded_
 * tells which. getEncoded() and getBinary() convert on demand and reuse or replace the block, so a
 * pointer from one must not be used after calling the other. The encoded text contains no zero
 * byte and no single quote, so it can stand inside a quoted SQL literal.
 */
#include "backup/storage/CppSQLite3Binary.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "backup/storage/CppSQLite3Exception.h"

namespace {

const int kQuote = '\'';

// The offset byte for which the fewest bytes need an escape pair.
int chooseOffset(const unsigned char* data, int length) {
    int counts[256] = {};
    for (int i = 0; i < length; ++i) {
        ++counts[data[i]];
    }
    int best = 1;
    // Higher than any possible count, so the first candidate is always taken.
    int bestCount = length + 1;
    for (int e = 1; e < 256; ++e) {
        // The offset is itself written as the first byte of the text, so it can be neither the
        // quote nor 0, where the loop would otherwise start.
        if (e == kQuote) {
            continue;
        }
        // These are the bytes that become 0, 1 and 39 once e is subtracted. For e = 1 they are 1,
        // 2 and 40; the mask wraps sums past 255.
        const int count = counts[e] + counts[(e + 1) & 0xff] + counts[(e + kQuote) & 0xff];
        if (count < bestCount) {
            bestCount = count;
            best = e;
            if (count == 0) {
                break;
            }
        }
    }
    return best;
}

// Writes the encoding of data into out (room for length * 257 / 254 + 3 bytes suffices)
// and returns its length without the terminator.
int encodeBinary(const unsigned char* data, int length, unsigned char* out) {
    if (length <= 0) {
        out[0] = 'x';
        out[1] = 0;
        return 1;
    }
    const int offset = chooseOffset(data, length);
    int j = 0;
    out[j++] = static_cast<unsigned char>(offset);
    for (int i = 0; i < length; ++i) {
        // With offset 1, byte 40 becomes 39 and is written as the pair 1 3; decoding turns 3 into
        // 39 and adds 1 again.
        const int c = (data[i] - offset) & 0xff;
        if (c == 0 || c == 1 || c == kQuote) {
            out[j++] = 1;
            out[j++] = static_cast<unsigned char>(c == 0 ? 1 : c == 1 ? 2 : 3);
        } else {
            out[j++] = static_cast<unsigned char>(c);
        }
    }
    out[j] = 0;
    return j;
}

// -1 for a broken pair, or for an empty text (no offset byte: even no data encodes as "x").
int decodeBinary(const unsigned char* in, unsigned char* out) {
    if (*in == 0) {
        return -1;
    }
    const int offset = *in++;
    int length = 0;
    for (unsigned char c; (c = *in++) != 0;) {
        if (c == 1) {
            const unsigned char code = *in++;
            // A lone 1 at the end of the text takes the terminator as its code; 0 is rejected
            // here, so reading never runs past the end.
            if (code < 1 || code > 3) {
                return -1;
            }
            c = static_cast<unsigned char>(code == 1 ? 0 : code == 2 ? 1 : kQuote);
        }
        // The cast undoes the wrap of the encoder: with offset 200, byte 10 was stored as 66, and
        // 266 becomes 10 again.
        out[length++] = static_cast<unsigned char>(c + offset);
    }
    return length;
}

}  // namespace

CppSQLite3Binary::CppSQLite3Binary()
    : buffer_(nullptr), binaryLength_(0), bufferLength_(0), encodedLength_(0),
      encoded_(false) {}

CppSQLite3Binary::~CppSQLite3Binary() {
    clear();
}

void CppSQLite3Binary::setBinary(const unsigned char* data, int length) {
    // Frees the old block first, so data must not point into this object's own buffer.
    unsigned char* block = allocBuffer(length);
    if (length > 0) {
        std::memcpy(block, data, static_cast<size_t>(length));
    }
}

void CppSQLite3Binary::setEncoded(const unsigned char* text) {
    clear();
    const size_t length = std::strlen(reinterpret_cast<const char*>(text));
    buffer_ = static_cast<unsigned char*>(std::malloc(length + 1));
    if (!buffer_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
    }
    std::memcpy(buffer_, text, length + 1);
    encodedLength_ = static_cast<int>(length);
    bufferLength_ = static_cast<int>(length + 1);
    encoded_ = true;
}

const unsigned char* CppSQLite3Binary::getEncoded() {
    if (!encoded_) {
        // The copy is needed because allocBuffer() frees the block being encoded. An object
        // without data gives an empty copy and the text "x".
        const std::vector<unsigned char> data(buffer_, buffer_ + binaryLength_);
        allocBuffer(static_cast<int>(data.size()));
        encodedLength_ = encodeBinary(data.data(), binaryLength_, buffer_);
        encoded_ = true;
    }
    return buffer_;
}

const unsigned char* CppSQLite3Binary::getBinary() {
    if (encoded_) {
        // Decoding goes to a separate block, so broken text throws with the buffer unchanged. Each
        // decoded byte uses at least one encoded byte, so the result fits back into the buffer.
        std::vector<unsigned char> decoded(static_cast<size_t>(encodedLength_) + 1);
        const int length = decodeBinary(buffer_, decoded.data());
        if (length < 0) {
            throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot decode binary");
        }
        std::memcpy(buffer_, decoded.data(), static_cast<size_t>(length));
        binaryLength_ = length;
        encoded_ = false;
    }
    return buffer_;
}

int CppSQLite3Binary::getBinaryLength() {
    // Decodes first, because setEncoded() leaves the binary length at 0.
    getBinary();
    return binaryLength_;
}

unsigned char* CppSQLite3Binary::allocBuffer(int length) {
    clear();
    if (length < 0) {
        length = 0;
    }
    binaryLength_ = length;
    // Room for the worst encoding: 254 bytes need at most 3 escapes, plus offset and terminator,
    // 259 in all, and get 260. The product is taken in long long so that it cannot overflow an
    // int.
    bufferLength_ = static_cast<int>(static_cast<long long>(length) * 257 / 254 + 3);
    buffer_ = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bufferLength_)));
    if (!buffer_) {
        throw CppSQLite3Exception(CPPSQLITE_ERROR, "Cannot allocate memory");
    }
    encoded_ = false;
    return buffer_;
}

void CppSQLite3Binary::clear() {
    std::free(buffer_);
    buffer_ = nullptr;
    binaryLength_ = 0;
    bufferLength_ = 0;
    encodedLength_ = 0;
    encoded_ = false;
}
