// The spelling engine: word lists and word checks over Hunspell, behind the engine's thirteen
// operations. Handles are small numbers from the engine's own tables, never addresses.
#pragma once
#include <cstddef>
#include <cstdint>

namespace wrs {
constexpr uint32_t kOk = 0;
constexpr uint32_t kNotFound = 0x808E5012;       // the word is in no list
constexpr uint32_t kListFull = 0x808E5033;
constexpr uint32_t kCapitalization = 0x808E4050;
constexpr uint32_t kAbbreviation = 0x808E4051;
constexpr uint32_t kAccent = 0x808E4052;
constexpr uint32_t kInvalid = 0x808E4053;        // bad handle, bad argument, word too long
constexpr uint32_t kBufferTooSmall = 0x808E4054;
constexpr uint32_t kFileError = 0x808E4055;      // a list file cannot be read or written
constexpr uint32_t kCorrectionStored = 0x808E4057;
constexpr uint32_t kNeedsRecovery = 0x808E7002;
constexpr uint32_t kAtEnd = 0x808E5031;          // no further entry
constexpr int32_t kMainLexiconMode = 256;
constexpr size_t kMaxWord = 51;                  // longest word the check takes
constexpr size_t kMaxEntry = 255;                // longest list word or correction
constexpr size_t kMaxEntries = 65535;
}

uint32_t WRSinit(int32_t version, int32_t* instance);
uint32_t WRSopen(int32_t instance, const char* path, int32_t mode, int16_t* list);
uint32_t WRSrecover(int32_t instance, const char* path);
uint32_t WRScreate(int32_t instance, const char* path, int16_t* list);
uint32_t WRScheck(int32_t instance, const char* word);
uint32_t WRSgetreplacement(int32_t instance, const char* word, char* buffer, size_t size);
// Up to `count` suggestions, each NUL-ended, then an empty string; only while they fit in `size`.
uint32_t WRScorrect(int32_t instance, const char* word, int32_t count, char* buffer, size_t size);
// A null or empty replacement adds the word alone.
uint32_t WRSadd(int32_t instance, int32_t list, const char* word, const char* replacement);
uint32_t WRSdelete(int32_t instance, int32_t list, const char* word);
uint32_t WRSfirst(int32_t instance, int32_t list, char* buffer, size_t size);
uint32_t WRSnext(int32_t instance, int32_t list, char* buffer, size_t size);
uint32_t WRSclose(int32_t instance, int32_t list);
uint32_t WRSterminate(int32_t instance);
