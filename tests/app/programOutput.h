// What a program printed: a Draft's main text, and the same program's output run headless as the
// command-line player runs it.
#pragma once
#include <cstdio>
#include <string>

#include "doceditor/cDocument.h"
#include "player/playerRun.h"
#include "support/runHarness.h"

// A document's main text as the bytes a program printed: its paragraphs joined by line ends
// (the text ends in the empty paragraph after the last line end).
inline std::string mainTextOf(cDocument& d) {
    std::string out;
    for (int32_t p = d.pages.at(0).firstPara; p < d.lineCount() - 1; ++p) {
        if (p > d.pages.at(0).firstPara) out += '\n';
        out.append(d.lineText(p, 0), size_t(d.lineLength(p)));
    }
    return out;
}

inline std::string printedBy(const std::string& programText) {
    cFakeDocument draft, report;
    cScriptedDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    FILE* err = std::tmpfile();
    const int status = runProgramText(programText, setup, err);
    std::fclose(err);
    return status == playerDone ? draft.text : "(status " + std::to_string(status) + ")";
}
