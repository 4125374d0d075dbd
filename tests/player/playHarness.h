// Runs a program text through cavrun's compile and run and keeps its Draft text, pane lines and
// status. Block lines are written "+{" (first line of a block) and "+}" (last line), as the program
// editor marks them.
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
    return text;
}

struct Played {
    int status = -1;
    std::string out, err;
};

inline Played play(const std::string& notation) {
    static int counter = 0;
    std::string path = std::string(::testing::TempDir()) + "played_" + std::to_string(counter++) + "_" + std::to_string(getpid()) + ".txt";
    std::string text = editorText(notation);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    cPlayerOptions o;
    o.file = path;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    Played r;
    r.status = runPlayer(o, out, err);
    r.out = slurp(out);
    r.err = slurp(err);
    std::fclose(out);
    std::fclose(err);
    std::remove(path.c_str());
    return r;
}

}  // namespace playerTest
