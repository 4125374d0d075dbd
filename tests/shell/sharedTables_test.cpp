/*
 * Checks three independent helpers: converting between colours and table indices, judging text
 * typed as a number, and sending help commands. A colour that is not in the table goes into the
 * caller's custom slot and gets index 17, which later leads back to that slot. Help calls are read
 * from a process-wide log, so it is cleared before they are made.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/zHelp.h"
#include "shell/colorTable.h"
#include "shell/helpAccess.h"
#include "shell/isNumberText.h"

namespace {

TEST(ColorTable, IndexAndColourConversions) {
    zColor custom = 0xABCDEF;
    EXPECT_EQ(colorIndexOf(zRgb(192, 192, 192), custom), 15);
    EXPECT_EQ(colorIndexOf(zRgb(0, 0, 0), custom), 1);
    EXPECT_EQ(colorIndexOf(zRgb(255, 255, 255), custom), 16);
    EXPECT_EQ(custom, 0xABCDEFu);  // a table match leaves the custom slot alone
    EXPECT_EQ(colorIndexOf(zRgb(1, 2, 3), custom), 17);
    EXPECT_EQ(custom, zRgb(1, 2, 3));

    // The first member is the custom colour, used for 17 and above; the second is the automatic
    // one, used for 0 and below.
    const cColorPalette pair{zRgb(1, 2, 3), zRgb(9, 9, 9)};
    EXPECT_EQ(colorOfIndex(pair, 0), zRgb(9, 9, 9));
    EXPECT_EQ(colorOfIndex(pair, -4), zRgb(9, 9, 9));
    EXPECT_EQ(colorOfIndex(pair, 6), zRgb(128, 0, 128));
    EXPECT_EQ(colorOfIndex(pair, 17), zRgb(1, 2, 3));
    EXPECT_EQ(colorOfIndex(pair, 18), zRgb(1, 2, 3));
    EXPECT_STREQ(tableColorName(6), "Dark Megenta");
    EXPECT_STREQ(tableColorName(13), "Light Magenta");
    // Every table colour maps back to its own index.
    for (int32_t i = 1; i <= colorTableSize; ++i) EXPECT_EQ(colorIndexOf(tableColor(i), custom), i);
}

// A text passes if more typing could still make it a number, so "1e" and "-" are accepted.
TEST(NumberText, AcceptsUnfinishedNumbersAndRefusesMisplacedParts) {
    for (const char* ok : {"-1.5e+3", "1e", "", "-", "+", ".", "12", "1.5E-7", ".5", "3."}) {
        SCOPED_TRACE(ok);
        EXPECT_TRUE(isNumberText(ok));
    }
    for (const char* bad : {"1.2.3", "1e5e2", "1e2.5", "12a", "--1", "1+2", " 1", "1,5"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isNumberText(bad));
    }
}

TEST(HelpAccess, EachUseSendsItsCommandOnTheInstallationsFile) {
    zHelp::clearLog();
    const cString path("/opt/cav/cavorin.hlp");
    showHelpContents(path);
    showHelpSearch(path);
    showHelpKeyword(path, "SIN");
    showHelpContext(path, 0);
    showHelpContext(path, -3);
    showHelpContext(path, 212);
    quitHelp(path);
    const auto& log = zHelp::log();
    // Seven calls leave five records, because the context numbers 0 and -3 send nothing.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].command, 0x000Bu);
    EXPECT_EQ(log[1].command, 0x0105u);
    EXPECT_EQ(log[1].key, "");
    EXPECT_EQ(log[2].command, 0x0105u);
    EXPECT_EQ(log[2].key, "SIN");
    EXPECT_EQ(log[3].command, 0x0001u);
    EXPECT_EQ(log[3].number, 212);
    EXPECT_EQ(log[4].command, 0x0002u);
    for (const zHelpRecord& r : log) EXPECT_EQ(r.file, "/opt/cav/cavorin.hlp");
}

}  // namespace
