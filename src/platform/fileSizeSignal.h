// Writes past the file-size limit (ulimit -f) fail with EFBIG instead of ending the program, so
// that a save too large for the limit is reported and the session goes on.
#pragma once

void ignoreFileSizeSignal();
