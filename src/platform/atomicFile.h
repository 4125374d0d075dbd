// Crash-safe rewrites: the new content goes to a temporary file in the same folder, is
// flushed to disk, and replaces the old file by rename, so a crash leaves either the old file
// or the new one, never a truncated one. Whole-file reads are the bounded outside-file reader's.
#pragma once
#include <string>
#include <string_view>

#include "platform/outsideFile.h"
bool writeFileAtomically(const std::string& path, std::string_view bytes);
