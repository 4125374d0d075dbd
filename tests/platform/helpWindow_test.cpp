// The help window on the shipped pages: what each help command shows, the search as the user
// types, the numbers that open nothing, a folder without pages, and the window closing on quit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cctype>

#include "platform/core/zHelp.h"
#include "platform/test/zTestApp.h"

namespace {

// The pages of the source tree, shown in the help window as on screen.
struct helpOnScreen {
    zTestApp app;
    helpOnScreen() {
        zHelp::setFolder(CAVORIN_HELP_DIR);
        zHelp::setPageOpener(zHelp::screenPageOpener());
    }
    ~helpOnScreen() {
        zHelp::closeWindow();
        zHelp::setFolder("");
        zHelp::setPageOpener(nullptr);
    }
};

// A picture of the help window for a person to look at: build/pictures/help/NAME.png.
void keepPicture(const char* name) {
    QDir().mkpath(CAVORIN_PICTURES_DIR "/help");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "cavorinHelp" && w->isVisible())
            w->grab().save(QString(CAVORIN_PICTURES_DIR "/help/") + name + ".png");
}

bool lists(const zHelpWindowState& s, const std::string& title) {
    for (const std::string& t : s.found)
        if (t == title) return true;
    return false;
}

TEST(helpWindow, CommandsOpenTheirPages) {
    helpOnScreen h;
    const struct {
        uint32_t command;
        int32_t number;
        std::string key, page, title;
    } cases[] = {
        {helpFinder, 0, "", "index.html", "Cavorin Help - Contents"},
        {helpPartialKey, 0, "println", "print.html", "Cavorin Help - PRINT, PRINTLN, PRINTPG"},
        {helpPartialKey, 0, "Outf", "output-formats.html", "Cavorin Help - Output formats"},
        {helpContext, 3014, "", "topic-3014.html", "Cavorin Help - Execution error 3014: Index out of range"},
        {helpContext, 1016, "", "topic-1016.html", "Cavorin Help - Error 1016: Syntax error"},
        {helpContext, 6000, "", "topic-6000.html", "Cavorin Help - The equation editor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        if (c.command == helpPartialKey) zHelp::call("cavorin.hlp", c.command, c.key);
        else zHelp::call("cavorin.hlp", c.command, c.number);
        const zHelpWindowState s = zHelp::windowState();
        EXPECT_TRUE(s.shown);
        EXPECT_EQ(s.page, c.page);
        EXPECT_EQ(s.title, c.title);
        keepPicture(c.page.substr(0, c.page.find('.')).c_str());
    }
    // A context number of 0 or below opens nothing: the window stays on its page.
    zHelp::call("cavorin.hlp", helpContext, 0);
    zHelp::call("cavorin.hlp", helpContext, -3);
    EXPECT_EQ(zHelp::windowState().page, "topic-6000.html");
    // A number without a topic says so in the window.
    zHelp::call("cavorin.hlp", helpContext, 9999);
    EXPECT_EQ(zHelp::windowState().title, "Cavorin Help - No topic");
    zHelp::call("cavorin.hlp", helpQuit, 0);
    EXPECT_FALSE(zHelp::windowState().shown);
}

TEST(helpWindow, SearchListsTopicsAsTheUserTypes) {
    helpOnScreen h;
    // The search with no word lists every topic; a word that is no keyword is searched for.
    zHelp::call("cavorin.hlp", helpPartialKey, std::string());
    zHelpWindowState s = zHelp::windowState();
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.search, "");
    EXPECT_GT(s.found.size(), 150u);
    zHelp::call("cavorin.hlp", helpPartialKey, std::string("spline"));
    s = zHelp::windowState();
    EXPECT_EQ(s.search, "spline");
    EXPECT_TRUE(lists(s, "LINTERP, INTERP"));
    // Titles that start with the typed letters come first, then pages that hold every word.
    zHelp::typeSearch("str");
    s = zHelp::windowState();
    ASSERT_FALSE(s.found.empty());
    for (size_t i = 0; i < 3 && i < s.found.size(); ++i) {
        std::string t = s.found[i];
        for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(t.rfind("str", 0), 0u) << t;
    }
    EXPECT_TRUE(lists(s, "STRLEN"));
    keepPicture("search-str");
    zHelp::typeSearch("division by zero");
    s = zHelp::windowState();
    EXPECT_TRUE(lists(s, "Execution error 3002: Division by zero"));
    zHelp::typeSearch("qqqxyzzy");
    EXPECT_TRUE(zHelp::windowState().found.empty());
}

TEST(helpWindow, AFolderWithoutPagesSaysSo) {
    helpOnScreen h;
    zHelp::setFolder(std::string(::testing::TempDir()) + "noHelpHere/");
    zHelp::call("cavorin.hlp", helpFinder, 0);
    const zHelpWindowState s = zHelp::windowState();
    EXPECT_TRUE(s.shown);
    EXPECT_EQ(s.title, "Cavorin Help - No help pages");
    zHelp::call("cavorin.hlp", helpPartialKey, std::string("SIN"));
    EXPECT_TRUE(zHelp::windowState().shown);
}

}  // namespace
