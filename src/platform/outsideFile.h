// Opening and reading files that come from outside the program: documents, pictures, input
// files, ini lists, dictionaries. Only regular files are taken (after links are followed), the
// open never blocks (a FIFO or a device could hang the program or never end), and a file
// larger than maxOutsideFileBytes is refused; nothing is read before those checks pass.
#pragma once
#include <cstdint>
#include <string>

// The largest outside file a reader takes whole.
inline constexpr int64_t maxOutsideFileBytes = int64_t(1) << 28;

enum class outsideFile : int32_t { ok, cannotOpen, notRegular, tooLarge, readFailed };

// A descriptor open for reading (for reading and writing with update), blocking again and at
// offset 0, or -1 with the reason in *why. With update the size is not capped: the file is one
// of the program's own being rewritten in place.
int openOutsideFile(const std::string& path, outsideFile* why = nullptr, bool update = false);
// The whole file into out (left as it was unless the result is ok).
outsideFile readOutsideFile(const std::string& path, std::string& out);
bool readWholeFile(const std::string& path, std::string& out);
// True when the file would open for reading.
bool canReadOutsideFile(const std::string& path);
// What went wrong, in a few words ("not a regular file").
const char* outsideFileReason(outsideFile why);
// Why a path cannot be opened for reading, in the system's words made lower-case ("too many
// levels of symbolic links", "permission denied"); empty when it opens, or is simply missing.
std::string openProblem(const std::string& path);
