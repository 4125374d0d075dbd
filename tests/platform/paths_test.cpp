/*
 * Checks path splitting and lookup, whole-file writing and the registry kept in a text file. The
 * tests that touch the disk work in a temporary folder of their own, made empty at the start and
 * removed at the end. Results are checked through returned values and through what is really on
 * disk, such as the number of files or the exact registry text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/atomicFile.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace fs = std::filesystem;

namespace {
// The process id keeps test programs running at once apart, and each tag must be used by one test
// only, since the folder is emptied first. The caller removes it.
fs::path freshFolder(const char* tag) {
    fs::path d = fs::temp_directory_path() / (std::string("cav_platform_") + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(paths, SplitAcceptsBothSeparatorsAndKeepsCase) {
    struct Case { const char* path; const char* drive; const char* dir; const char* name; const char* ext; };
    // In each row the four parts joined give the path back unchanged. Only the last dot starts an
    // extension, so "x.tar.gz" splits into "x.tar" and ".gz", and a leading dot belongs to the
    // name.
    const Case cases[] = {
        {"C:\\Work\\Data.TXT", "C:", "\\Work\\", "Data", ".TXT"},
        {"/home/u/Prog.cav", "", "/home/u/", "Prog", ".cav"},
        {"rel\\sub/x.tar.gz", "", "rel\\sub/", "x.tar", ".gz"},
        {"noext", "", "", "noext", ""},
        {"dir/", "", "dir/", "", ""},
        {"/a.b/c", "", "/a.b/", "c", ""},        // a dot in a folder is no extension
        {"/home/u/.profile", "", "/home/u/", ".profile", ""},
        {"..", "", "", "..", ""},
        {"x.", "", "", "x", "."},
        {"1:odd", "", "", "1:odd", ""},          // only a letter makes a drive
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        pathParts p = splitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.directory, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.extension, c.ext) << c.path;
    }
    // The drive is dropped here, not only the separators turned.
    EXPECT_EQ(nativePath("C:\\Work\\Data.TXT"), "/Work/Data.TXT");
    EXPECT_EQ(nativePath("sub\\x.cav"), "sub/x.cav");
}

TEST(paths, CaseFallbackTakesOnlyAUniqueMatch) {
    fs::path d = freshFolder("case");
    std::ofstream(d / "Data.TXT") << "x";
    std::ofstream(d / "Two.a") << "x";
    // Needs a file system that tells case apart; otherwise this would reopen Two.a and the match
    // below would be unique.
    std::ofstream(d / "TWO.A") << "x";
    EXPECT_EQ(findExistingPath((d / "data.txt").string()), (d / "Data.TXT").string());
    EXPECT_EQ(findExistingPath((d / "Data.TXT").string()), (d / "Data.TXT").string());
    EXPECT_EQ(findExistingPath((d / "two.a").string()), (d / "two.a").string());  // ambiguous
    EXPECT_EQ(findExistingPath((d / "none").string()), (d / "none").string());
    fs::remove_all(d);
}

TEST(atomicFile, ReplacesWholeAndLeavesNoTemporary) {
    fs::path d = freshFolder("atomic");
    std::string p = (d / "f.ini").string();
    ASSERT_TRUE(writeFileAtomically(p, "old content\n"));
    // The length is given because a plain literal would end at the zero byte; the text is also
    // shorter than the old one, so leftovers would show.
    ASSERT_TRUE(writeFileAtomically(p, std::string("new\0x", 5)));
    std::string got;
    ASSERT_TRUE(readWholeFile(p, got));
    EXPECT_EQ(got, std::string("new\0x", 5));
    // The one entry is f.ini itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1);
    // An unwritable place fails and leaves nothing behind.
    EXPECT_FALSE(writeFileAtomically((d / "no" / "f.ini").string(), "x"));
    EXPECT_FALSE(readWholeFile((d / "missing").string(), got));
    fs::remove_all(d);
}

TEST(registry, ValuesPersistWithNamesIgnoringCase) {
    fs::path d = freshFolder("reg");
    cRegistry reg((d / "registry.ini").string());
    std::string v;
    EXPECT_FALSE(reg.keyExists("HKEY_LOCAL_MACHINE\\Software\\X"));
    EXPECT_FALSE(reg.readString("HKEY_LOCAL_MACHINE\\Software\\X", "Path", v));
    ASSERT_TRUE(reg.writeString("HKEY_LOCAL_MACHINE\\Software\\X", "Path", "/opt/x/"));
    ASSERT_TRUE(reg.writeString("HKEY_LOCAL_MACHINE\\Software\\X", "", "default"));
    ASSERT_TRUE(reg.writeString("HKEY_LOCAL_MACHINE\\SOFTWARE\\x", "path", "/opt/y/"));  // same key and value
    // The file holds one value per line, so a value with a line break is refused and the earlier
    // one stays.
    EXPECT_FALSE(reg.writeString("HKEY_LOCAL_MACHINE\\Software\\X", "Path", "two\nlines"));

    // A second object on the same file has to get the values from disk, while the first is still
    // alive.
    cRegistry again((d / "registry.ini").string());
    EXPECT_TRUE(again.keyExists("hkey_local_machine\\software\\x"));
    ASSERT_TRUE(again.readString("HKEY_LOCAL_MACHINE\\Software\\X", "Path", v));
    EXPECT_EQ(v, "/opt/y/");
    ASSERT_TRUE(again.readString("HKEY_LOCAL_MACHINE\\Software\\X", "", v));
    EXPECT_EQ(v, "default");
    std::string text;
    readWholeFile(again.file(), text);
    // Key and value keep the spelling of their first write though the third write used another,
    // and the value keeps its place. The value with the empty name is stored as "@".
    EXPECT_EQ(text, "[HKEY_LOCAL_MACHINE\\Software\\X]\nPath=/opt/y/\n@=default\n");
    fs::remove_all(d);
}
