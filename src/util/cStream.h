// Sticky status shared by tapes and file streams: once an operation fails, every later
// operation does nothing, so a writer or reader runs its whole sequence and tests once.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/cString.h"
#include "platform/heap.h"
#include "platform/byteOrder.h"

class cStream {
public:
    // 0 while every operation has succeeded, 1 after any failure. Callers test nonzero only.
    int32_t status() const { return status_; }
    bool good() const { return status_ == 0; }
    void setFailed() { status_ = 1; }
    // For readers that resume after a successful seek; nothing else clears the status.
    void clearStatus() { status_ = 0; }

protected:
    int32_t status_ = 0;
};

// The string form, the same on tapes and files: u16 length n, n bytes of text, one NUL.
namespace streamDetail {
constexpr size_t maxStoredString = 65535;

template <class S>
void writeStringForm(S& s, const char* text, size_t n) {
    if (s.status() != 0) return;
    // A longer text cannot be described by the length field; storing it anyway would make
    // every later record misread, so the record fails whole.
    if (n > maxStoredString) { s.setFailed(); return; }
    putU16(s, uint16_t(n));
    if (n) s.write(text, n);
    const uint8_t nul = 0;
    s.write(&nul, 1);
}

template <class S>
void readStringForm(S& s, cString& target) {
    uint16_t n = 0;
    getU16(s, n);
    if (s.status() != 0) return;
    auto* bytes = static_cast<char*>(globalAlloc(size_t(n) + 1, false));
    if (!bytes) { s.setFailed(); return; }
    s.read(bytes, size_t(n) + 1);
    // The counted bytes are the text, NULs inside it included.
    if (s.status() == 0) target = cString(bytes, n);
    globalFree(bytes);
}
}  // namespace streamDetail
