// The input editor's bound on its lines: each line costs its record besides its text (a file of
// line feeds is mostly records), so that a file at the readers' byte limit stays near 100 MB.
#pragma once
#include <cstdint>

inline constexpr int32_t inputEditorLineLimit = int32_t(1) << 22;
