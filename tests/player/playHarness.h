// Runs a program text through cavrun's compile and run and keeps its Draft text, pane lines and
// status. Block lines are written "+{" (first line of a block), "+}" (last line), "+|" (a line
// inside a block that opens or closes nothing: the outer levels of a nested block) and "+!" (a
// one-line block), as the program editor marks them.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "player/playerRun.h"

namespace playerTest {

inline std::string slurp(FILE* f) {
    std::string s;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back(char(c));
    return s;
}

inline std::string editorText(std::string text) {
    for (size_t at; (at = text.find("+{")) != std::string::npos;) text.replace(at, 2, "\x10\x14");
    for (size_t at; (at = text.find("+}")) != std::string::npos;) text.replace(at, 2, "\x10\x15");
    for (size_t at; (at = text.find("+|")) != std::string::npos;) text.replace(at, 2, "\x10\x12");
    for (size_t at; (at = text.find("+!")) != std::string::npos;) text.replace(at, 2, "\x10\x13");
    return text;
}

struct Played {
    int status = -1;
    std::string out, err;
};

inline std::string tempPath(const char* stem) {
    static int counter = 0;
    return std::string(::testing::TempDir()) + stem + std::to_string(counter++) + "_" + std::to_string(getpid()) + ".txt";
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// Runs `run(out, err)` with the Draft and pane streams caught in temporary files.
template <class Run>
Played captured(Run run) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Played r;
    r.status = run(out, err);
    r.out = slurp(out);
    r.err = slurp(err);
    std::fclose(out);
    std::fclose(err);
    return r;
}

inline Played runWith(const cPlayerOptions& o) {
    return captured([&](FILE* out, FILE* err) { return runPlayer(o, out, err); });
}

// Writes `text` byte for byte as the program file `path`, runs it with `o` and removes it again.
inline Played playAt(const std::string& path, const std::string& text, cPlayerOptions o = {}) {
    writeFile(path, text);
    o.file = path;
    Played r = runWith(o);
    std::remove(path.c_str());
    return r;
}

// `input`, when given, is the text of the program's input file (cavrun's --input).
inline Played play(const std::string& notation, const std::string* input = nullptr) {
    const std::string path = tempPath("played_");
    cPlayerOptions o;
    if (input) {
        o.input = tempPath("input_");
        writeFile(o.input, *input);
    }
    Played r = playAt(path, editorText(notation), o);
    if (input) std::remove(o.input.c_str());
    return r;
}

// The run went to its end with no pane line and exactly this Draft text.
inline void expectDraft(const Played& run, const std::string& draft) {
    EXPECT_EQ(run.status, playerDone) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, draft);
}

// The run stopped with `status` before writing any Draft text, with exactly these pane lines.
inline void expectPane(const Played& run, int status, const std::string& pane) {
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, pane);
}

// A program text and the exact Draft text its run must give.
struct DraftCase {
    std::string program;
    std::string draft;
};

template <size_t N>
void expectDrafts(const DraftCase (&cases)[N]) {
    for (const DraftCase& c : cases) {
        SCOPED_TRACE(c.program);
        expectDraft(play(c.program), c.draft);
    }
}

// A program text and the exact pane lines its run must give.
struct PaneCase {
    std::string program;
    std::string pane;
};

// Every program stops with `status` and no Draft text.
template <size_t N>
void expectPanes(int status, const PaneCase (&cases)[N]) {
    for (const PaneCase& c : cases) {
        SCOPED_TRACE(c.program);
        expectPane(play(c.program), status, c.pane);
    }
}

}  // namespace playerTest
