// Memory tape: an owned buffer that grows at least twofold, or a view on a caller's buffer that never grows.
// Carries clipboard copies, undo copies and in-memory images of records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "util/cStream.h"

class cTape : public cStream {
public:
    static constexpr uint64_t maxCapacity = 4294967294u;

    // Owned, growable tape; as reset(size).
    explicit cTape(uint32_t size = 0);
    // A tape over a caller's buffer of size bytes: never grows, never frees it.
    static cTape cTapeOnBuffer(void* buffer, uint32_t size);
    // A read-only view: writes fail with the status set.
    static cTape cTapeOnBuffer(const void* buffer, uint32_t size);
    static cTape cTapeOnBuffer(std::nullptr_t, uint32_t) { return cTapeOnBuffer(static_cast<void*>(nullptr), 0); }
    ~cTape();
    cTape(cTape&& other) noexcept;
    cTape& operator=(cTape&& other) noexcept;
    cTape(const cTape&) = delete;
    cTape& operator=(const cTape&) = delete;

    // Owned tapes only: frees the buffer; a nonzero size allocates a fresh one of
    // (size rounded down to 64) + 64 bytes and sets the status (0, or 1 when it failed).
    cTape& reset(uint32_t size);

    cTape& write(const void* bytes, size_t n);
    cTape& writeByte(uint8_t b) { return write(&b, 1); }
    cTape& writeShort(uint16_t v) { return putU16(*this, v); }
    cTape& writeString(const cString& s);
    // The text's bytes and its NUL, no length in front; null writes one 0 byte.
    cTape& writeCString(const char* p);

    cTape& read(void* bytes, size_t n);
    cTape& readByte(uint8_t& b);
    cTape& readChar(char& c);
    cTape& readString(cString& s);
    // Advances without copying; past the end it stops at the end and sets the status.
    cTape& skip(size_t n);

    // What the owner reads to hand the bytes on: buffer[0 .. position) on a written tape.
    uint8_t* buffer() const { return buffer_; }
    uint8_t* cursor() const { return buffer_ ? buffer_ + position_ : nullptr; }
    uint32_t capacity() const { return capacity_; }
    uint32_t position() const { return position_; }
    uint32_t remaining() const { return capacity_ - position_; }
    bool owned() const { return owned_; }

private:
    struct viewTag {};
    cTape(viewTag, uint8_t* buffer, uint32_t size, bool readOnly);
    bool grow(size_t n);
    void releaseBuffer();

    uint8_t* buffer_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t position_ = 0;
    bool owned_ = true;
    bool readOnly_ = false;
};
