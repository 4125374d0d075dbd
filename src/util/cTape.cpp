#include "util/cTape.h"

#include <cstring>
#include <utility>

#include "platform/heap.h"

namespace {
// Buffers come in 64-byte steps: (n rounded down to a multiple of 64) + 64.
uint64_t roundedSize(uint64_t n) { return (n & ~uint64_t(63)) + 64; }
}  // namespace

cTape::cTape(uint32_t size) { reset(size); }

cTape::cTape(viewTag, uint8_t* buffer, uint32_t size, bool readOnly)
    : buffer_(buffer), capacity_(buffer ? size : 0), owned_(false), readOnly_(readOnly) {}

cTape cTape::cTapeOnBuffer(void* buffer, uint32_t size) {
    return cTape(viewTag{}, static_cast<uint8_t*>(buffer), size, false);
}

cTape cTape::cTapeOnBuffer(const void* buffer, uint32_t size) {
    return cTape(viewTag{}, static_cast<uint8_t*>(const_cast<void*>(buffer)), size, true);
}

cTape::~cTape() { releaseBuffer(); }

cTape::cTape(cTape&& o) noexcept
    : cStream(o), buffer_(std::exchange(o.buffer_, nullptr)), capacity_(std::exchange(o.capacity_, 0)),
      position_(std::exchange(o.position_, 0)), owned_(o.owned_), readOnly_(o.readOnly_) {}

cTape& cTape::operator=(cTape&& o) noexcept {
    if (this != &o) {
        releaseBuffer();
        status_ = o.status_;
        buffer_ = std::exchange(o.buffer_, nullptr);
        capacity_ = std::exchange(o.capacity_, 0);
        position_ = std::exchange(o.position_, 0);
        owned_ = o.owned_;
        readOnly_ = o.readOnly_;
    }
    return *this;
}

void cTape::releaseBuffer() {
    if (owned_ && buffer_) globalFree(buffer_);
    buffer_ = nullptr;
}

cTape& cTape::reset(uint32_t size) {
    if (!owned_) return *this;
    releaseBuffer();
    capacity_ = 0;
    position_ = 0;
    if (size == 0) return *this;
    uint64_t want = roundedSize(size);
    buffer_ = static_cast<uint8_t*>(globalAlloc(size_t(want), false));
    if (!buffer_) { status_ = 1; return *this; }
    capacity_ = uint32_t(want);
    status_ = 0;
    return *this;
}

bool cTape::grow(size_t n) {
    if (!owned_) return false;
    uint64_t needed = uint64_t(capacity_) + n;
    if (needed > maxCapacity) return false;
    uint64_t least = roundedSize(needed);
    // The rounding may step over the limit; the tape still takes no more than the limit.
    if (least > maxCapacity) least = maxCapacity;
    // At least doubling keeps a tape written in many small pieces linear: each byte is
    // copied a bounded number of times however long the tape becomes.
    uint64_t want = uint64_t(capacity_) * 2;
    if (want < least) want = least;
    if (want > maxCapacity) want = maxCapacity;
    // A reallocation can move a large buffer's pages instead of copying its bytes; when it
    // fails the old buffer stays as it was.
    auto resized = [this](uint64_t size) {
        return static_cast<uint8_t*>(buffer_ ? globalReAlloc(buffer_, size_t(size)) : globalAlloc(size_t(size), false));
    };
    auto* fresh = resized(want);
    if (!fresh && want > least) {
        want = least;
        fresh = resized(want);
    }
    if (!fresh) return false;
    buffer_ = fresh;
    capacity_ = uint32_t(want);
    return true;
}

cTape& cTape::write(const void* bytes, size_t n) {
    if (status_ != 0 || n == 0) return *this;
    if (readOnly_ || (remaining() < n && !grow(n))) { status_ = 1; return *this; }
    std::memcpy(buffer_ + position_, bytes, n);
    position_ += uint32_t(n);
    return *this;
}

cTape& cTape::writeString(const cString& s) {
    streamDetail::writeStringForm(*this, s.data(), s.length());
    return *this;
}

cTape& cTape::writeCString(const char* p) {
    if (!p) return writeByte(0);
    return write(p, std::strlen(p) + 1);
}

cTape& cTape::read(void* bytes, size_t n) {
    if (status_ != 0 || n == 0) return *this;
    if (remaining() < n) { status_ = 1; return *this; }
    std::memcpy(bytes, buffer_ + position_, n);
    position_ += uint32_t(n);
    return *this;
}

// A read past the end fails the record, so a truncated record never reads as success.
cTape& cTape::readByte(uint8_t& b) { return read(&b, 1); }
cTape& cTape::readChar(char& c) { return read(&c, 1); }

cTape& cTape::readString(cString& s) {
    streamDetail::readStringForm(*this, s);
    return *this;
}

cTape& cTape::skip(size_t n) {
    if (n > remaining()) {
        status_ = 1;
        position_ = capacity_;
    } else {
        position_ += uint32_t(n);
    }
    return *this;
}
