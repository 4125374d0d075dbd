// A program file and the disk under it: a save asks before it overwrites a file that another
// program changed since this window read or wrote it, and the leftovers of an interrupted save
// go at the next open (and nothing else beside the file).
#include <gtest/gtest.h>

#include <cstdio>

#include "programWindowFixture.h"

namespace {
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}
}  // namespace

TEST_F(programWindowFixture, aSaveAsksBeforeOverwritingAFileChangedOnDisk) {
    auto mine = newProgram(1);
    mine->programEditor()->insertLineAsIs(0, "mine = 1", 8);
    saveAs(*mine, "p.cav");
    // Saving again with nothing changed on disk asks nothing.
    ASSERT_TRUE(mine->files().saveProgram());
    EXPECT_TRUE(script.boxes().empty());

    // Another instance saves the same file as its save does: a new file renamed over it.
    auto other = newProgram(2);
    other->programEditor()->insertLineAsIs(0, "theirs = 2", 10);
    saveAs(*other, "q.cav");
    const std::string theirs = bytes("q.cav");
    ASSERT_EQ(std::rename((dir + "q.cav").c_str(), (dir + "p.cav").c_str()), 0);

    const std::string question = dir + "p.cav has been saved by another program.\nDo you want to overwrite the disk file?   ";
    script.box().textContains(question).answer(idNo);
    EXPECT_FALSE(mine->files().saveProgram());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, question);
    EXPECT_EQ(bytes("p.cav"), theirs);

    // Changed in place (same file, other size): asked again; Yes writes.
    write("p.cav", theirs + "x");
    script.box().textContains(question).answer(idYes);
    ASSERT_TRUE(mine->files().saveProgram());
    EXPECT_EQ(script.boxes().size(), 2u);
    EXPECT_NE(bytes("p.cav"), theirs + "x");
    auto back = open(dir + "p.cav");
    ASSERT_EQ(back->openStatus, 0u);
    EXPECT_EQ(back->programEditor()->lineString(0), "mine = 1");
    // The saved file is this window's own again: no question.
    ASSERT_TRUE(mine->files().saveProgram());
    EXPECT_EQ(script.boxes().size(), 2u);
}

TEST_F(programWindowFixture, theLeftoversOfAnInterruptedSaveGoAtTheNextOpen) {
    {
        auto w = newProgram(1);
        saveAs(*w, "p.cav");
        ASSERT_TRUE(w->files().saveProgram());  // a backup p.cbk beside it
    }
    const std::string file = bytes("p.cav"), backup = bytes("p.cbk");
    ASSERT_FALSE(backup.empty());
    // Someone else's files of like names stay.
    const std::vector<std::string> others = {"q.cav.part", "q.$$$", "p.cav.part.txt", "p.$$$.txt", "p.cav.bak"};
    for (const std::string& o : others) write(o, "other");

    // Stopped after the write began: the part and the backup before the last are left.
    write("p.cav.part", file.substr(0, 20));
    write("p.$$$", "older backup");
    {
        auto w = open(dir + "p.cav");
        ASSERT_EQ(w->openStatus, 0u);
    }
    EXPECT_FALSE(exists(dir + "p.cav.part"));
    EXPECT_FALSE(exists(dir + "p.$$$"));
    EXPECT_EQ(bytes("p.cbk"), backup);
    EXPECT_EQ(bytes("p.cav"), file);
    for (const std::string& o : others) EXPECT_EQ(bytes(o), "other") << o;

    // Stopped after the backup was moved aside and before the new one was made: it comes back.
    std::remove((dir + "p.cbk").c_str());
    write("p.$$$", backup);
    {
        auto w = open(dir + "p.cav");
        ASSERT_EQ(w->openStatus, 0u);
    }
    EXPECT_FALSE(exists(dir + "p.$$$"));
    EXPECT_EQ(bytes("p.cbk"), backup);
}
