// Binary (or text) file stream on the sticky status word. Mode letters:
//   r read binary, s write text, t read text, u update binary in place, w write binary.
// Text is written with LF line ends; reading in mode t drops a CR directly before an LF.
// Fixed-width values go through putU16/getI32/... (platform/byteOrder.h) on the stream.
// In mode u, seek between a read and a following write (and the other way round).
#pragma once
#include <cstdint>
#include <cstdio>

#include "util/cStream.h"

class cFileStream : public cStream {
public:
    cFileStream() = default;
    cFileStream(const char* name, char mode) { open(name, mode); }
    cFileStream(const char* name, const char* mode) { open(name, mode); }
    // Closes a file its owner left open; owners normally close it themselves with close().
    ~cFileStream();
    cFileStream(const cFileStream&) = delete;
    cFileStream& operator=(const cFileStream&) = delete;

    // Sets the status to 0 and opens; an unknown letter or a failed open gives status 1
    // and no open file.
    cFileStream& open(const char* name, char mode);
    cFileStream& open(const char* name, const char* mode) { return open(name, mode ? mode[0] : '\0'); }
    // Closes the file; a failed close (data not written) sets the status. True when the
    // status is clear afterwards.
    bool close();
    bool isOpen() const { return file_ != nullptr; }
    std::FILE* file() const { return file_; }

    // One item: unless all n bytes move, the status becomes 1. n == 0 moves nothing.
    cFileStream& write(const void* bytes, size_t n);
    cFileStream& read(void* bytes, size_t n);

    cFileStream& writeByte(uint8_t b) { return write(&b, 1); }
    cFileStream& readByte(uint8_t& b);
    cFileStream& readChar(char& c);
    cFileStream& writeString(const cString& s);
    // A NUL-terminated text in the string form; null is written as the empty string.
    cFileStream& writeCString(const char* p);
    cFileStream& readString(cString& s);

    // Byte offset from the start; -1 when unknown (the status is then set).
    int64_t tell();
    // Bytes from the position to the end of a regular file; INT64_MAX for anything else (a
    // reader's bound on counts taken from the bytes themselves).
    int64_t remaining();
    // Moves to an absolute offset even when the status is set (readers resume after a
    // damaged section); a failed seek sets the status. True on success.
    bool seek(int64_t offset);

private:
    bool readTextBytes(uint8_t* out, size_t n);

    std::FILE* file_ = nullptr;
    bool textRead_ = false;
};
