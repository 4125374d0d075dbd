// The recording block-glyph strip.
#include "shell/testing/recordingGlyphStrip.h"

int32_t cRecordingGlyphStrip::rebuild(int32_t cellWidth, int32_t cellHeight, zColor marker, zColor background,
                                      zColor selectedText, zColor selection) {
    // Recorded before the answer is given, so a rebuild set to fail still shows up in calls().
    calls_.push_back({cellWidth, cellHeight, marker, background, selectedText, selection});
    return answer_;
}
