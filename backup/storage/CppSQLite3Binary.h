#pragma once
// Binary data and its text encoding (the sqlite_encode_binary format of SQLite 2: an
// offset byte, then each byte minus the offset with 0, 1 and 39 escaped as 1 1, 1 2, 1 3).
// Not copyable: one object owns its block. Failures throw CppSQLite3Exception (1000).
#include "backup/storage/VaultineExport.h"

class VAULTINE_API CppSQLite3Binary {
public:
    CppSQLite3Binary();
    ~CppSQLite3Binary();
    CppSQLite3Binary(const CppSQLite3Binary&) = delete;
    CppSQLite3Binary& operator=(const CppSQLite3Binary&) = delete;

    void setBinary(const unsigned char* data, int length);
    void setEncoded(const unsigned char* text);
    // The encoded, zero-terminated text; encodes in place when needed.
    const unsigned char* getEncoded();
    // The binary data; decodes in place when needed.
    const unsigned char* getBinary();
    int getBinaryLength();
    // A block for length bytes of binary data (and room for their encoding).
    unsigned char* allocBuffer(int length);
    void clear();

private:
    unsigned char* buffer_;
    int binaryLength_;
    int bufferLength_;
    int encodedLength_;
    bool encoded_;
};
