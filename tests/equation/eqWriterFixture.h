// What the writer tests share: a writer over an equation in the short notation, with the
// service doubles, a document binding their faces and a screen display of 96 dpi.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "eqInvariant.h"
#include "equation/testing/eqDialogFake.h"
#include "equation/testing/eqTestKit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"

// A writer over an equation, its services and document, and a screen display of 96 dpi.
struct eqBench {
    eqTestServices services;
    cDocInfo doc;
    ImageDisplay screen{600, 300};
    std::unique_ptr<cEqWriter> writer;

    eqBench() {
        services.screen = &screen;
        eqBindFonts(doc, services.faceNames);
    }
    cEqWriter& make(const std::string& notation, int baseSize = 12) {
        cEqModel m;
        eqParse(notation, m);
        m.baseSize = int16_t(baseSize);
        std::vector<uint8_t> tape = eqTapeOf(m);
        writer = std::make_unique<cEqWriter>(tape.data(), uint32_t(tape.size()), services, doc);
        return *writer;
    }
    // Lays out on the screen display at zoom 1 with the origin at (0, 0).
    cEqWriter& laidOut(const std::string& notation, int baseSize = 12) {
        cEqWriter& w = make(notation, baseSize);
        int width = 0, height = 0, baseline = 0;
        EXPECT_TRUE(w.measureOn(screen, width, height, baseline)) << notation;
        w.measureDisplay->pushFont(zFont::stockDeviceDefault());
        w.originX = w.originY = 0;
        w.forgetFont();
        w.layout();
        return w;
    }
};

// The positions of the tree in text order.
inline void eqTreePositions(const cEqGroup* g, std::string& out) {
    for (; g; g = g->next) {
        out += std::to_string(g->pos) + "(";
        eqTreePositions(g->firstChild, out);
        out += ")";
    }
}

// The model holds, and the tree the writer kept in step is the one a fresh parse makes.
inline ::testing::AssertionResult eqWriterInStep(cEqWriter& w) {
    if (auto r = eqInvariantHolds(w); !r) return r;
    cEqGroupList fresh;
    if (!fresh.rebuild(w, 0)) return ::testing::AssertionFailure() << "tree does not parse";
    std::string kept, parsed;
    eqTreePositions(w.groups.root, kept);
    eqTreePositions(fresh.root, parsed);
    if (kept != parsed) return ::testing::AssertionFailure() << "kept tree " << kept << " parsed " << parsed;
    return ::testing::AssertionSuccess();
}

// A writer edited in the dialog: laid out on the screen display with the dialog double, the
// caret in the box that holds it.
struct eqDialogBench : eqBench {
    eqDialogFake dialog;

    cEqWriter& open(const std::string& notation, int caret) {
        cEqWriter& w = make(notation);
        screen.pushFont(zFont::stockDeviceDefault());
        w.attachDialog(&dialog, &screen);
        w.buildSizeTables();
        w.layout();
        w.caret = caret;
        w.groups.findCurrent(w, caret);
        return w;
    }
};

// Text, stored attributes and options, position by position.
inline std::string eqContents(const cEqWriter& w) {
    std::string s;
    for (int p = 0; p < w.length(); ++p) {
        s += std::to_string(w.chars[size_t(p)]) + "/" + std::to_string(w.kinds[size_t(p)]);
        for (int v : {int(w.nudgeXRun.valueAt(p)), int(w.nudgeYRun.valueAt(p)), int(w.fontRun.valueAt(p)),
                      int(w.sizeRun.valueAt(p)), int(w.styleRun.valueAt(p)), int(w.textModeRun.valueAt(p)),
                      int(w.hatRuns[0].valueAt(p)), int(w.hatRuns[1].valueAt(p)), int(w.hatRuns[2].valueAt(p)),
                      int(w.hatRuns[3].valueAt(p))})
            s += "," + std::to_string(v);
        s += " ";
    }
    for (int v : {int(w.baseSize), int(w.lineSpacing), int(w.zoom), int(w.optionFlags), int(w.uprightLength),
                  int(w.standardFont), int(w.greekFont)})
        s += ";" + std::to_string(v);
    return s;
}
