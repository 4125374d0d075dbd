// What the renderer and drawing tests share: a document context with the four standard fonts
// on a display, and the runs a recording display saw drawn with their fonts.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/recordingDisplay.h"

inline void standardFonts(cDocInfo& doc) {
    int16_t n = 0;
    for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
    doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
    doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
}

// One textOut with the font pushed before it.
struct drawnRun {
    std::string face;
    int32_t height = 0;
    int32_t x = 0, y = 0;
    std::string text;
};

// The runs in the log, in order; the log must keep pushFont and textOut lines.
inline std::vector<drawnRun> drawnRuns(const RecordingDisplay& d) {
    std::vector<drawnRun> runs;
    std::string face;
    int32_t height = 0;
    for (const std::string& line : d.log()) {
        char name[64] = {};
        int h = 0, x = 0, y = 0;
        if (std::sscanf(line.c_str(), "pushFont font \"%63[^\"]\" %d", name, &h) == 2) {
            face = name;
            height = h;
        } else if (std::sscanf(line.c_str(), "textOut %d %d", &x, &y) == 2) {
            const size_t q = line.find('"');
            runs.push_back({face, height, x, y, line.substr(q + 1, line.size() - q - 2)});
        }
    }
    return runs;
}

// Ascent and width of a text in a face at an em height, as the layer measures it.
inline int32_t ascentOf(zDisplay& d, const char* face, int32_t em) {
    zFont f(face, -em);
    d.pushFont(&f);
    zTextMetrics tm;
    d.getTextMetrics(tm);
    d.popFont();
    return tm.ascent;
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureToolkit());
        zFontCatalogue::useInstalled();
        standardFonts(doc);
        doc.currentDisplay = &screen;
        screen.keepOnly("pushFont textOut");
    }
    cDocInfo doc;
    RecordingDisplay screen{zDisplay::kindWindow};
};
