// A block-glyph strip for tests: records every rebuild with its cell and colours and answers
// what the test sets, so option-record tests run without the real strip.
#pragma once
#include <cstdint>
#include <vector>

#include "shell/editorOptions.h"

class cRecordingGlyphStrip : public cBlockGlyphStrip {
public:
    struct rebuildCall {
        int32_t cellWidth, cellHeight;
        zColor marker, background, selectedText, selection;
        friend bool operator==(const rebuildCall&, const rebuildCall&) = default;
    };

    int32_t rebuild(int32_t cellWidth, int32_t cellHeight, zColor marker, zColor background, zColor selectedText,
                    zColor selection) override;

    const std::vector<rebuildCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }
    // What rebuild answers: 1 built, 0 failed.
    void answer(int32_t built) { answer_ = built; }

private:
    std::vector<rebuildCall> calls_;
    int32_t answer_ = 1;
};
