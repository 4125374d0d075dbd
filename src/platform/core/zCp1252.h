// Windows-1252, the system's 8-bit text, to and from the UTF-8 of the world outside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The bytes as UTF-8. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) stand for the C1 controls of the same number, so that text crossing the edge and
// coming back keeps every byte.
std::string cp1252ToUtf8(const char* bytes, size_t n);
// UTF-8 as bytes; characters the code page lacks, and malformed sequences, become '?'.
std::string utf8ToCp1252(const char* text, size_t n);
