#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/atomicFile.h"
#include "platform/registry.h"
#include "shell/commandIds.h"
#include "util/cCavInfo.h"

namespace fs = std::filesystem;

namespace {
const char* const installKey = "HKEY_LOCAL_MACHINE\\Software\\Cavorin\\Cavorin 1.7";
const char* const appPathsKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ruveza.exe";

struct CavInfoTest : ::testing::Test {
    fs::path dir;
    cavInfoPlaces places;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cav_info_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        places = {dir.string() + "/", "/opt/cav/", (dir / "registry.ini").string()};
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string ini() const { return dir.string() + "/Cavorin.ini"; }
    void writeIni(const std::string& text) const { std::ofstream(ini(), std::ios::binary) << text; }
    std::string readIni() const {
        std::string s;
        readWholeFile(ini(), s);
        return s;
    }
    std::string section(const cCavInfo& info, const char* name, const char* preset = "") const {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s", preset);
        info.readSection(name, buf, sizeof buf);
        return buf;
    }
};

std::vector<std::string> names(const cLastFiles& l) {
    std::vector<std::string> v;
    for (int32_t p = 0; !l.item(p).isNull(); ++p) v.push_back(l.item(p).str());
    return v;
}

struct fakeMenu : cRecentFilesMenu {
    std::vector<std::pair<int32_t, std::string>> items;  // id 0: separator
    bool hasItem(int32_t id) const override {
        for (auto& i : items)
            if (i.first == id) return true;
        return false;
    }
    void deleteItem(int32_t id) override {
        std::erase_if(items, [id](auto& i) { return i.first == id; });
    }
    void appendItem(int32_t id, const cString& text) override { items.push_back({id, text.str()}); }
    void appendSeparator() override { items.push_back({0, "-"}); }
};

struct option : cOptionLine {
    const char* name;
    std::string value;
    option(const char* n, std::string v) : name(n), value(std::move(v)) {}
    const char* sectionName() const override { return name; }
    void loadLine(const char* line) override { value = line; }
    cString saveLine() const override { return cString(value); }
};
}  // namespace

TEST(cLastFiles, RecencyOrder) {
    cLastFiles l;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) l.add(n);
    EXPECT_EQ(names(l), (std::vector<std::string>{"f", "e", "d", "c", "b"}));
    l.add("d");  // third most recent comes first; the two before it keep their order
    EXPECT_EQ(names(l), (std::vector<std::string>{"d", "f", "e", "c", "b"}));
    l.add("D");  // names compare exactly
    l.add("");
    l.add(nullptr);
    EXPECT_EQ(names(l), (std::vector<std::string>{"D", "d", "f", "e", "c"}));
    EXPECT_EQ(l.item(5), "");
    EXPECT_EQ(l.item(-1), "");
}

TEST(cLastFiles, MenuItemsAreRebuiltNumbered) {
    constexpr int32_t firstRecentId = 8154;
    cLastFiles l;
    fakeMenu menu;
    l.addToMenu(menu, firstRecentId, nullptr);  // nothing to show
    EXPECT_TRUE(menu.items.empty());
    l.addToMenu(menu, firstRecentId, "/w/One.cav");
    l.addToMenu(menu, firstRecentId, "/w/two.cav");
    using items = std::vector<std::pair<int32_t, std::string>>;
    EXPECT_EQ(menu.items, (items{{0, "-"}, {8154, "&1 /w/two.cav"}, {8155, "&2 /w/One.cav"}}));

    fakeMenu startup;  // start-up lists the saved names after a separator
    l.addToMenu(startup, firstRecentId, nullptr);
    EXPECT_EQ(startup.items, menu.items);
}

TEST_F(CavInfoTest, ExitSaveAndRestartKeepListsAndOptions) {
    {
        cCavInfo info(places);
        EXPECT_EQ(info.recentFiles.count(), 0);
        EXPECT_EQ(info.programIndex, -1);
        for (const char* n : {"/w/A.cav", "/w/b.cav", "/w/c.cav"}) info.recentFiles.add(n);
        info.rememberProgram(cString("/w/Open1.cav"));
        info.rememberProgram(cString("/w/open2.cav"));
        option desktop("desktop", "1 2 3"), editor("editor", "Courier New,10");
        cOptionLine* opts[] = {&desktop, &editor};
        saveIniAtExit(info, opts, 2);
    }
    EXPECT_EQ(readIni(), "[lastfiles]\n/w/c.cav\n/w/b.cav\n/w/A.cav\n[programs]\n/w/Open1.cav\n/w/open2.cav\n"
                         "[desktop]\n1 2 3\n[editor]\nCourier New,10\n");

    cCavInfo info(places);
    EXPECT_EQ(names(info.recentFiles), (std::vector<std::string>{"/w/c.cav", "/w/b.cav", "/w/A.cav"}));
    ASSERT_EQ(info.programCount, 2);
    EXPECT_EQ(info.programNames[1], "/w/open2.cav");
    option desktop("desktop", "default"), document("document", "default"), editor("editor", "default");
    cOptionLine* opts[] = {&desktop, &document, &editor};
    loadOptionLines(info, opts, 3);
    EXPECT_EQ(desktop.value, "1 2 3");
    EXPECT_EQ(document.value, "default");  // missing section keeps the defaults
    EXPECT_EQ(editor.value, "Courier New,10");

    // The step-by-step form writes the same file.
    info.saveLists();
    info.appendSection("desktop", "1 2 3");
    info.appendSection("editor", "Courier New,10");
    EXPECT_EQ(readIni(), "[lastfiles]\n/w/c.cav\n/w/b.cav\n/w/A.cav\n[programs]\n/w/Open1.cav\n/w/open2.cav\n"
                         "[desktop]\n1 2 3\n[editor]\nCourier New,10\n");
    EXPECT_FALSE(fs::exists(ini() + ".tmp" + std::to_string(::getpid())));
}

TEST_F(CavInfoTest, DamagedOrOddIniKeepsDefaults) {
    writeIni("junk line\r\n[lastfiles]\r\n[programs]\r\n/p/one.cav\r\n\x01\x02garbage\r\n/p/two.cav\r\n\r\n/p/after-blank.cav\n"
             "[LastFiles]\n/x.cav\n[desktop]\n[document]\nvalue\r\n[editor]");
    cCavInfo info(places);
    EXPECT_EQ(info.recentFiles.count(), 0);  // [lastfiles] directly followed by [programs]
    ASSERT_EQ(info.programCount, 2);          // garbage skipped, stops at the blank line
    EXPECT_EQ(info.programNames[0], "/p/one.cav");
    EXPECT_EQ(info.programNames[1], "/p/two.cav");
    EXPECT_EQ(section(info, "desktop", "kept"), "");   // the next line starts a section
    EXPECT_EQ(section(info, "document"), "value");     // CR LF read as a line end
    EXPECT_EQ(section(info, "editor", "kept"), "");    // header at the end of the file
    EXPECT_EQ(section(info, "Desktop", "kept"), "kept");  // names are case-sensitive
    EXPECT_EQ(section(info, "eqeditor", "kept"), "kept");

    char small[4] = "abc";
    info.readSection("document", small, sizeof small);
    EXPECT_STREQ(small, "val");

    fs::remove(ini());
    EXPECT_EQ(section(info, "document", "kept"), "kept");
}

TEST_F(CavInfoTest, ManyListLinesOnlyFillTheSlots) {
    std::string text = "[lastfiles]\n";
    for (int i = 0; i < 7; ++i) text += "/f" + std::to_string(i) + "/" + std::string(300, 'x') + "\n";
    text += "[programs]\n";
    for (int i = 0; i < 10; ++i) text += "/p" + std::to_string(i) + "\n";
    writeIni(text);
    cCavInfo info(places);
    EXPECT_EQ(info.recentFiles.count(), 5);
    EXPECT_EQ(info.recentFiles.item(4).length(), 304u);  // no line-length limit
    EXPECT_EQ(info.programCount, 8);
    info.rememberProgram(cString("/more"));
    EXPECT_EQ(info.programCount, 8);
}

TEST_F(CavInfoTest, InstallFolderFromRegistryAndAppPathsWrittenOnce) {
    cRegistry reg(places.registryFile);
    {
        cCavInfo info(places);  // no registry value: the program's folder
        EXPECT_EQ(info.installPath(), "/opt/cav/");
        EXPECT_EQ(info.iniFileName(), cString(ini()));
    }
    std::string v;
    ASSERT_TRUE(reg.readString(appPathsKey, "", v));
    EXPECT_EQ(v, "/opt/cav/ruveza.exe");
    ASSERT_TRUE(reg.readString(appPathsKey, "Path", v));
    EXPECT_EQ(v, "/opt/cav/");

    reg.writeString(installKey, "Path", "");
    EXPECT_EQ(cCavInfo(places).installPath(), "/opt/cav/");
    reg.writeString(installKey, "Path", "/usr/share/cavorin");
    EXPECT_EQ(cCavInfo(places).installPath(), "/usr/share/cavorin/");
    // The App Paths entry is not rewritten once it exists.
    ASSERT_TRUE(reg.readString(appPathsKey, "Path", v));
    EXPECT_EQ(v, "/opt/cav/");
}

TEST_F(CavInfoTest, UnwritableIniIsSkippedSilently) {
    places.userFolder = (dir / "missing" / "").string();
    cCavInfo info(places);
    info.recentFiles.add("/a.cav");
    info.saveLists();
    info.appendSection("desktop", "x");
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(section(info, "desktop", "kept"), "kept");
}
