// The seven text sections of a document under their three numberings (the line store's
// order, the order of the section records, the order of the relayout commands), the record
// that describes each header and footer variant, and the redraw request that starts a
// layout pass.
#pragma once
#include <cstdint>

#include "docmodel/cPageList.h"

enum class docSection : uint8_t {
    defaultHeader, firstHeader, evenHeader, defaultFooter, firstFooter, evenFooter, main
};
constexpr int32_t sectionCount = 7;
constexpr int32_t sectionRecordCount = 6;

// Line-store order: default, first-page and even-page header, then the same footers, then the main text.
int32_t storeOrderOf(docSection s);
docSection sectionFromStoreOrder(int32_t n);
// Record order: default header, default footer, first-page header and footer, even-page
// header and footer; -1 for the main text, which has its page list instead.
int32_t recordOrderOf(docSection s);
docSection sectionFromRecordOrder(int32_t n);
// Command order: first-page, even-page and default header, the same footers, the main text.
int32_t commandOrderOf(docSection s);
docSection sectionFromCommandOrder(int32_t n);
bool isHeaderSection(docSection s);
bool isFooterSection(docSection s);

// One header or footer variant: whether it is used, its distance from the paper's edge (mm)
// and its area (first paragraph and the laid-out height in end y).
struct cSectionRecord {
    int32_t enabled = 0;
    double distance = 12.7;
    cPageRecord area;
};

// What a layout pass is asked to do: its kind (how lines are treated and when it ends),
// where it starts and what the change touched.
struct cRedrawRequest {
    uint8_t kind = 0;
    int32_t header = 0;
    int32_t footer = 0;
    int32_t style = -1;
    int32_t page = 0;
    int32_t startParagraph = 0;
    int32_t startLine = 0;
    int32_t endParagraph = 0;
    int32_t startPosition = 0;
    int32_t endPosition = 0;
    double startY = 0;  // relative to the area's top in a header or footer

    void clear() { *this = cRedrawRequest(); }
    // A fresh request from a place in a section's text to the end paragraph.
    void startAt(int32_t inHeader, int32_t inFooter, int32_t atPage, int32_t paragraph, int32_t line, int32_t position,
                 int32_t lastParagraph) {
        clear();
        header = inHeader;
        footer = inFooter;
        page = atPage;
        startParagraph = paragraph;
        startLine = line;
        startPosition = position;
        endParagraph = lastParagraph;
    }
};
