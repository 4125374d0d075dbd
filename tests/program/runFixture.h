// Program windows that run their programs with their own run side in slices on a fake clock
// (every reading moves it on by a millisecond), with programs typed in the source notation.
#pragma once
#include <string>
#include <vector>

#include "editor/programText.h"
#include "platform/clock.h"
#include "platform/core/zEvents.h"
#include "program/cProgramRun.h"
#include "programWindowFixture.h"

struct runFixture : programWindowFixture {
    int64_t now = 0;
    void SetUp() override {
        programWindowFixture::SetUp();
        ownRun = true;
        setClockSource([this] { return now++; });
    }
    void TearDown() override {
        setClockSource({});
        programWindowFixture::TearDown();
    }
    static void setProgram(cEditor* e, const std::vector<std::string>& lines) { setProgramText(e, lines); }
    static void command(cProgram& w, int32_t id) {
        zCommandEvt e;
        e.id = id;
        w.command(e);
    }
    static cProgramRun& runOf(cProgram& w) { return *static_cast<cProgramRun*>(w.runControl()); }
};
