// The main window with its real Report, Draft and run side on a fake clock: program windows
// opened through the main frame's own commands, helpers to type, run and wait as a person does.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "editor/programText.h"
#include "mainFixture.h"
#include "platform/clock.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"

struct realWindowFixture : mainFixture {
    int64_t now = 0;

    realWindowFixture() { doubles = false; }
    void SetUp() override {
        mainFixture::SetUp();
        setClockSource([this] { return now++; });
    }
    void TearDown() override {
        setClockSource({});
        mainFixture::TearDown();
    }
    // Starts with one new program window; its documents lay themselves out at idle time first.
    cProgram* open() {
        start();
        settle();
        return main->activeProgram();
    }
    cProgram* active() { return main->activeProgram(); }
    void settle(int32_t rounds = 300) { t->driver().idle(rounds); }
    static cDocument* report(cProgram* p) { return dynamic_cast<cDocument*>(p->reportPane()); }
    static cDocument* draft(cProgram* p) { return dynamic_cast<cDocument*>(p->draftPane()); }
    static cProgramRun& runOf(cProgram* p) { return *static_cast<cProgramRun*>(p->runControl()); }
    static void setProgram(cProgram* p, const std::vector<std::string>& lines) {
        setProgramText(p->programEditor(), lines);
    }
    // A document's main text, one string a paragraph, without the empty one at its end.
    static std::vector<std::string> mainText(cDocument* d) {
        std::vector<std::string> out;
        for (int32_t i = d->doc().pages().at(0).firstPara; i < d->doc().lineCount() - 1; ++i)
            out.emplace_back(d->doc().lineText(i, 0), size_t(d->doc().lineLength(i)));
        return out;
    }
    static std::vector<std::string> textOf(cEditor* e) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < e->text().lineCount(); ++i) out.push_back(e->lineString(i));
        return out;
    }
    // Idle rounds until the condition holds; false when it never did.
    template <class F> bool idleUntil(F done, int32_t rounds = 20000) {
        for (int32_t i = 0; i < rounds; ++i) {
            if (done()) return true;
            t->driver().idle(1);
        }
        return done();
    }
    // Runs the active program to its end.
    bool runToEnd(cProgram* p) {
        command(cmdRun);
        return idleUntil([&] { return !runOf(p).busy(); });
    }
};
