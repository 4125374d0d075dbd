// What a program printed: a Draft's main text, and the same program's output run headless as the
// command-line player runs it.
#pragma once
#include <string>

#include "doceditor/cDocument.h"
#include "support/textRun.h"

// A document's main text as the bytes a program printed: its paragraphs joined by line ends
// (the text ends in the empty paragraph after the last line end).
inline std::string mainTextOf(cDocument& d) {
    std::string out;
    for (int32_t p = d.doc().pages().at(0).firstPara; p < d.doc().lineCount() - 1; ++p) {
        if (p > d.doc().pages().at(0).firstPara) out += '\n';
        out.append(d.doc().lineText(p, 0), size_t(d.doc().lineLength(p)));
    }
    return out;
}

inline std::string printedBy(const std::string& programText) {
    cFakeDocument draft, report;
    const int status = runTextInto(programText, draft, report);
    return status == playerDone ? draft.text : "(status " + std::to_string(status) + ")";
}
