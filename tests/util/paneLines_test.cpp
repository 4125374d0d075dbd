#include <gtest/gtest.h>

#include "util/paneLines.h"

TEST(PaneLines, PrefixesOfEveryKind) {
    const struct {
        cPaneLine kind;
        const char* module;
        int32_t line;
        const char* prefix;
    } rows[] = {
        {cPaneLine::error, nullptr, 3, "Main - Error (line 3): "},
        {cPaneLine::warning, "lib", 12, "lib - Warning (line 12): "},
        {cPaneLine::notice, nullptr, 1, "Main - Notice (line 1): "},
        {cPaneLine::linkError, "lib", 7, "lib - Link Error: "},
        {cPaneLine::executionError, nullptr, 2, "Main - Execution Error (line 2): "},
        {cPaneLine::message, "lib", 2, "lib - (line 2): "},
        {cPaneLine::message, nullptr, 0, "Main - "},
        {cPaneLine::message, nullptr, -1, "Main - "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(paneLinePrefix(r.kind, cString(r.module), r.line).str(), r.prefix) << r.prefix;
}

TEST(PaneLines, RunErrorsWithTheirDetailAndUserBreakPlain) {
    EXPECT_EQ(runErrorLine(8, "Dimension error", cString(), 5, "M").str(),
              "Main - Execution Error (line 5): Dimension error (M)");
    EXPECT_EQ(runErrorLine(26, "Undefined variable", cString("lib"), 4, "").str(),
              "lib - Execution Error (line 4): Undefined variable");
    // User Break is no error of the program: a plain message, without the detail.
    EXPECT_EQ(runErrorLine(30, "User Break", cString(), 2, "x").str(), "Main - (line 2): User Break");
    EXPECT_EQ(runErrorLine(0, "Stopped", cString(), 0, nullptr).str(), "Main - Stopped");
}
