// Field helpers of the compiled-code format: the string field (a 16-bit signed length that
// counts the terminating NUL, then the bytes) and the byte markers between chunks.
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "util/cFileStream.h"

namespace codeFields {
constexpr uint8_t chunkFollows = 255;
constexpr uint8_t chainEnd = 0;

// Writes `text` (null: L = 0). Fails the stream for a text that the length field cannot hold.
void writeString(cFileStream& s, const char* text);
// Reads a string field into a fresh heap block owned by the caller (null for L = 0). A negative
// length or a field whose last byte is not NUL fails the stream.
bool readString(cFileStream& s, char** text);
}  // namespace codeFields
