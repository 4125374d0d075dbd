// The selection of a document pane: its two ends, which of them comes first, and the format
// state of the selected text (common attributes and the masks of what is mixed).
#pragma once
#include <cstdint>

#include "docmodel/cCharAttr.h"
#include "docmodel/cParaAttr.h"

// One end of a selection.
struct cSelPos {
    int32_t line = 0;
    int32_t paragraph = 0;
    int32_t page = 0;
    int32_t offset = 0;
    double lineTop = 0;
    double x = 0;
    double lineBottom = 0;
    cCharAttr charAttr;
    int32_t keptAtLineEnd = 0;
    int32_t lineStart = 0;
};

// Paragraph mixed-mask bits of the selection's format state (and leave masks).
enum : uint16_t {
    paraMixStyle = 1, paraMixAlign = 2, paraMixFirstIndent = 4, paraMixLeftIndent = 8, paraMixRightIndent = 16,
    paraMixTabs = 32, paraMixSpaceBefore = 64, paraMixSpaceAfter = 128, paraMixLineSpacing = 256,
    paraMixKeepTogether = 512, paraMixKeepWithNext = 1024
};

struct cSelInfo {
    cSelPos anchor;
    cSelPos moving;
    cSelPos newEnd;
    cSelPos* start = &anchor;
    cSelPos* end = &moving;
    int32_t inHeader = 0, inFooter = 0;
    int32_t prevCaretParagraph = 0, prevCaretOffset = 0;
    double mouseDownX = 0;
    double pointerX = 0;
    uint16_t charMask = 0;
    cCharAttr charAttr;
    uint16_t paraMask = 0;
    cParaAttr paraAttr;
    uint8_t style = 0;

    cSelInfo() = default;
    cSelInfo(const cSelInfo&) = delete;
    cSelInfo& operator=(const cSelInfo&) = delete;

    bool empty() const { return start->paragraph == end->paragraph && start->offset == end->offset; }
};
