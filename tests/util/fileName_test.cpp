#include <gtest/gtest.h>

#include "util/cFileName.h"

TEST(cFileName, SetPathSplitsAndJoinsKeepingCase) {
    cFileName f(".cav", "C:\\Work\\Data.TXT");
    EXPECT_EQ(f.drive(), "C:");
    EXPECT_EQ(f.directory(), "\\Work\\");
    EXPECT_EQ(f.name(), "Data");
    EXPECT_EQ(f.extension(), ".TXT");
    EXPECT_EQ(f.fullName(), "C:\\Work\\Data.TXT");
    EXPECT_EQ(f.fullNameNoExt(), "C:\\Work\\Data");
    EXPECT_EQ(f.nativeFullName(), "/Work/Data.TXT");

    f.setPath("/home/u/prog.*");  // the wildcard takes the default extension
    EXPECT_EQ(f.fullName(), "/home/u/prog.cav");
    f.setPath("/home/u/README");
    EXPECT_EQ(f.extension(), "");
    EXPECT_EQ(f.fullName(), f.fullNameNoExt());
    f.setPath(nullptr);
    EXPECT_EQ(f.fullName(), "");
    EXPECT_EQ(f.fullNameNoExt(), "");
    EXPECT_EQ(f.name(), "");
    EXPECT_EQ(f.defaultExtension(), ".cav");
}

TEST(cFileName, PartSettersRebuildTheJoinedForms) {
    cFileName f(".cav", "/data/run/Model.cav");
    f.setName("NewModel");
    EXPECT_EQ(f.fullName(), "/data/run/NewModel.cav");
    EXPECT_EQ(f.fullNameNoExt(), "/data/run/NewModel");
    f.setExtension(".rep");
    EXPECT_EQ(f.fullName(), "/data/run/NewModel.rep");
    EXPECT_EQ(f.fullNameNoExt(), "/data/run/NewModel");
    f.setDirectory("/other/");
    f.setDrive("");
    EXPECT_EQ(f.fullName(), "/other/NewModel.rep");

    cFileName g(".drf");
    g.assign(&f);
    EXPECT_EQ(g.fullName(), "/other/NewModel.rep");
    EXPECT_EQ(g.defaultExtension(), ".drf");
    g.assign(nullptr);
    EXPECT_EQ(g.fullName(), "/other/NewModel.rep");
}
