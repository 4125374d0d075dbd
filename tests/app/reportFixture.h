// The desktop program with its real Report and Draft, the Report in front with the focus:
// keys, typing and commands go through the real main frame and program window.
#pragma once
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "doceditor/lineWalk.h"
#include "doceditor/paraPositions.h"
#include "docmodel/cCharAttr.h"
#include "docmodel/inbandCodes.h"
#include "mainFixture.h"
#include "platform/core/zEvents.h"
#include "program/cProgram.h"
#include "shell/commandIds.h"

struct reportFixture : mainFixture {
    cProgram* p = nullptr;
    cDocument* report = nullptr;

    reportFixture() { doubles = false; }
    void open() {
        start();
        p = main->programs()[0];
        p->move(0, 0, 900, 640);
        command(cmdReportTab);  // the Report
        report = dynamic_cast<cDocument*>(p->reportPane());
        ASSERT_NE(report, nullptr);
        report->setFocus();
        settle();
    }
    cDocument* draft() { return dynamic_cast<cDocument*>(p->draftPane()); }
    // Idle rounds and toolkit events, as between two things a person does.
    void settle() {
        t->driver().idle(300);
        t->driver().processEvents();
    }
    void key(int32_t vk, uint32_t modifiers = 0) {
        t->driver().key(*report, vk, modifiers);
        settle();
    }
    void type(const std::string& text) {
        t->driver().type(*report, text);
        settle();
    }
    // A double click as the toolkit delivers it: a click, then the second press and its release.
    void doubleClick(zWindow& w, int32_t x, int32_t y) {
        t->driver().click(w, x, y);
        t->driver().mouse(w, zTestDriver::doubleClick, x, y);
        t->driver().mouse(w, zTestDriver::up, x, y);
        settle();
    }
    // The stored offset of a character of a main-text paragraph counted among the characters
    // a person reads.
    static int32_t storedOffset(cDocument& d, int32_t paragraph, int32_t offset) {
        cEditLine* line = d.paragraphAt(d.doc().pages().at(0).firstPara + paragraph);
        if (!line) return offset;
        const cParaView view = cParaView::of(*line);
        int32_t pos = 0;
        for (int32_t seen = 0; pos < view.length;) {
            if (isFormatCode(view.at(pos))) {
                pos += formatCodeLength;
                continue;
            }
            if (seen++ == offset) break;
            pos = codeUnitEnd(view.text, view.length, pos);
        }
        return pos;
    }
    // The pixel in the middle of a character (counted as by storedOffset) of a main-text paragraph.
    zPoint charPoint(cDocument& d, int32_t paragraph, int32_t offset) {
        d.placeCaret(d.doc().pages().at(0).firstPara + paragraph, storedOffset(d, paragraph, offset));
        int32_t x = 0, top = 0, height = 0;
        d.caretPixels(x, top, height);
        return {x + 2, top + height / 2};
    }
    void run(int32_t id) {
        command(id);
        settle();
    }
    // The main text's paragraphs (the closing one left out).
    static std::vector<std::string> text(cDocument& d) {
        std::vector<std::string> out;
        for (int32_t i = d.doc().pages().at(0).firstPara; i < d.doc().lineCount() - 1; ++i)
            out.emplace_back(reinterpret_cast<const char*>(d.doc().paraText(i)), size_t(d.doc().paraLength(i)));
        return out;
    }
    std::vector<std::string> text() { return text(*report); }
    // The same without the format codes: what a person reads.
    static std::vector<std::string> words(cDocument& d) {
        std::vector<std::string> out;
        for (const std::string& para : text(d)) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(para.data());
            const int32_t length = int32_t(para.size());
            std::string plain;
            for (int32_t pos = 0; pos < length;) {
                if (isFormatCode(bytes[pos])) {
                    pos = codeUnitEnd(bytes, length, pos);
                } else {
                    plain += para[size_t(pos)];
                    ++pos;
                }
            }
            out.push_back(plain);
        }
        return out;
    }
    std::vector<std::string> words() { return words(*report); }
    // The resolved character attributes of a character of a main-text paragraph, counted
    // among the characters a person reads (format codes left out).
    static cCharAttr attrsAt(cDocument& d, int32_t paragraph, int32_t offset) {
        cCharAttr a;
        cEditLine* line = d.paragraphAt(d.doc().pages().at(0).firstPara + paragraph);
        if (!line) return a;
        const cParaView view = cParaView::of(*line);
        for (int32_t pos = 0, seen = 0; pos < view.length;) {
            const uint8_t b = view.at(pos);
            if (isFormatCode(b)) {
                lineWalk::applyCode(a, b, view.at(pos + 1));
                pos += formatCodeLength;
                continue;
            }
            if (seen++ == offset) break;
            pos = codeUnitEnd(view.text, view.length, pos);
        }
        resolveCharAttr(a, paraStyle(view, d.doc().info()));
        return a;
    }
    static bool boldAt(cDocument& d, int32_t paragraph, int32_t offset) {
        return biu::pairOf(attrsAt(d, paragraph, offset).biu, biu::boldShift) == biu::on;
    }
    static bool italicAt(cDocument& d, int32_t paragraph, int32_t offset) {
        return biu::pairOf(attrsAt(d, paragraph, offset).biu, biu::italicShift) == biu::on;
    }
};
