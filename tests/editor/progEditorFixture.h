// A program editor (and a plain-text one) on the synthetic fixed-cell font, with doubles of the
// program window and the glyph strip, and the message pane's real error list.
// Lines are written in the compiler tests' notation ("+{", "+|", "+}", "+=", "-{" ...).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../compiler/sourceNotation.h"
#include "editor/cProgEditor.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/test/zTestApp.h"
#include "program/cErrorList.h"

struct hostDouble : cProgEditorHost {
    std::vector<std::string> log;
    bool recompiles = false;
    void inspectVariable(cExFunction* f, const char* name) override {
        log.push_back(std::string("inspect ") + (f ? "f" : "-") + " " + (name ? name : "(null)"));
    }
    bool ensureCompiledForInspect() override { return std::exchange(recompiles, false); }
    void showLineColumn(int32_t row, int32_t column) override {
        log.push_back("status " + std::to_string(row) + ":" + std::to_string(column));
    }
    void setMessageText(const char* text) override { log.push_back(std::string("message ") + text); }
};

// Records the cells it is asked to copy as "cell n" (source x / cell width).
struct stripDouble : cGlyphStrip {
    int32_t cellWidth = 10;
    std::vector<std::string> log;
    void setColors(zColor, zColor, zColor) override { log.push_back("colors"); }
    bool copyTo(zDisplay&, int32_t x, int32_t, int32_t, int32_t, int32_t sourceX, int32_t) override {
        log.push_back("cell " + std::to_string(sourceX / cellWidth) + " at " + std::to_string(x));
        return true;
    }
};

struct progFixture : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zFont> font;
    zWindow frame{nullptr};
    hostDouble host;
    cErrorList errors;
    stripDouble strip;
    std::unique_ptr<cProgEditor> ed;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 800, 600);
        t.app().setMainFrame(&frame);
        cProgEditor::setGlyphStrip(&strip);
        ed = makeEditor(0);
    }
    void TearDown() override {
        ed.reset();
        cProgEditor::setGlyphStrip(nullptr);
        t.app().setMainFrame(nullptr);
        zFontCatalogue::useInstalled();
    }
    std::unique_ptr<cProgEditor> makeEditor(int32_t plainText) {
        auto e = std::make_unique<cProgEditor>(&frame, nullptr, 0, 0, plainText, nullptr, "help/cavorin.hlp");
        e->setFonts(font.get(), font.get());
        e->computeGlyphCells();
        e->move(0, 0, 10 + 600 + zScrollBarThickness, 5 + 240 + zScrollBarThickness);
        e->show();
        e->setFocus();
        e->setHost(&host);
        e->setErrorList(&errors);
        t.driver().idle();
        return e;
    }
    // Replaces the text by lines in the notation, with no history.
    void setText(const std::string& notation) {
        ed->clearText();
        int32_t i = 0;
        for (const cString& l : programLines(notation))
            ed->insertLineAsIs(i++, l.data(), int32_t(l.length()));
        ed->undoRing().reset();
        ed->text().opManager().clear();
        ed->syncScrollRange();
        ed->setCaret(0, 0);
        host.log.clear();
        errors.clear();
    }
    // The text in the notation, line by line.
    std::vector<std::string> text() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ed->text().lineCount(); ++i) out.push_back(notation(i));
        return out;
    }
    std::string notation(int32_t line) {
        int32_t n = 0;
        const char* p = ed->lineText(line, &n);
        std::string s;
        int32_t i = 0;
        for (; i + 1 < n && (p[i] == 16 || p[i] == 17) && p[i + 1] >= 18 && p[i + 1] <= 21; i += 2) {
            s += p[i] == 16 ? '+' : '-';
            s += "|={}"[p[i + 1] - 18];
        }
        return s + std::string(p ? p + i : "", size_t(n - i));
    }
};
