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

// `input`, when given, is the text of the program's input file (cavrun's --input).
inline Played play(const std::string& notation, const std::string* input = nullptr) {
    std::string path = tempPath("played_");
    writeFile(path, editorText(notation));
    cPlayerOptions o;
    o.file = path;
    std::string inputPath;
    if (input) {
        inputPath = tempPath("input_");
        writeFile(inputPath, *input);
        o.input = inputPath;
    }
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Played r;
    r.status = runPlayer(o, out, err);
    r.out = slurp(out);
    r.err = slurp(err);
    std::fclose(out);
    std::fclose(err);
    std::remove(path.c_str());
    if (!inputPath.empty()) std::remove(inputPath.c_str());
    return r;
}

// A program text and the exact Draft text its run must give.
struct DraftCase {
    const char* program;
    const char* draft;
};

// Every program runs to its end with no pane line and exactly its Draft text.
template <size_t N>
void expectDrafts(const DraftCase (&cases)[N]) {
    for (const DraftCase& c : cases) {
        SCOPED_TRACE(c.program);
        Played run = play(c.program);
        EXPECT_EQ(run.status, playerDone) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.draft);
    }
}

}  // namespace playerTest
