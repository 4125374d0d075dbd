// A text editor on a synthetic fixed-cell font (10 x 20 pixels per cell) in a frame, with the
// test app, and helpers to set and read its text.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/cTextEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"

// Replaces the editor's text by the lines, with no history, the caret at the start.
inline void replaceText(cTextEditor& ed, const std::vector<std::string>& lines) {
    ed.clearText();
    for (size_t i = 0; i < lines.size(); ++i)
        ed.insertLineAsIs(int32_t(i), lines[i].data(), int32_t(lines[i].size()));
    ed.undoRing().reset();
    ed.text().opManager().clear();
    ed.syncScrollRange();
    ed.setCaret(0, 0);
}

struct editorFixture : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zFont> font;
    zWindow frame{nullptr};
    std::unique_ptr<cTextEditor> ed;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        t.app().setMainFrame(&frame);
        ed = makeEditor(0, 0);
    }
    void TearDown() override {
        ed.reset();
        t.app().setMainFrame(nullptr);
        zFontCatalogue::useInstalled();
    }
    // A pane whose client is 60 columns by 12 rows beside one column of margin and a quarter
    // line above.
    std::unique_ptr<cTextEditor> makeEditor(int32_t lines, int32_t length) {
        auto e = std::make_unique<cTextEditor>(&frame, nullptr, lines, length, font.get(), nullptr);
        e->move(0, 0, 10 + 600 + zScrollBarThickness, 5 + 240 + zScrollBarThickness);
        e->show();
        e->setFocus();
        t.driver().idle();
        return e;
    }
    void setText(const std::vector<std::string>& lines) { replaceText(*ed, lines); }
    std::vector<std::string> text() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ed->text().lineCount(); ++i) out.push_back(ed->lineString(i));
        return out;
    }
    // Pixel centre of a cell.
    int32_t cx(int32_t column) { return ed->leftMargin() + column * 10 + 2; }
    int32_t cy(int32_t row) { return ed->topMargin() + row * 20 + 10; }
};
