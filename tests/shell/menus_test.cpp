/*
 * Builds the menus from their resources without a window and checks their items, hints and
 * accelerators, and the switch between the program and document forms. The fixture assembles the
 * bar and gives its popups to cMenuForms; useDocumentMenus and useProgramMenus then rearrange that
 * same bar in place. Whole layouts are compared as text, which shows up a lost separator or a
 * wrong order that single lookups would miss.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/zEvents.h"
#include "platform/core/zResources.h"
#include "platform/menu/zAccelTable.h"
#include "platform/menu/zMenu.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"

namespace {

// One line per item, popups indented, with grey marks: the whole model in a comparable form.
std::string dump(const zMenu& m, bool greys = true, const std::string& indent = "") {
    std::string s;
    for (int32_t i = 0; i < m.count(); ++i) {
        const zMenuItem& it = m.item(i);
        if (it.isSeparator()) {
            s += indent + "-\n";
            continue;
        }
        // The grey marks can be left out, because items appended by a switch come back enabled and
        // would make equal layouts differ.
        s += indent + std::to_string(it.id) + " " + it.text + (greys && it.isGreyed() ? " grey" : "") + "\n";
        // A popup's items follow its own line, two spaces further in, so nesting is part of the
        // comparison.
        if (zMenu* p = m.popupAt(i)) s += dump(*p, greys, indent + "  ");
    }
    return s;
}

// The forms hold plain pointers to the bar and to popups the bar was given, so they are usable
// only while bar exists.
struct MenuForms : ::testing::Test {
    zMenu bar;
    cMenuForms forms;
    void SetUp() override {
        // Starts from an empty store. Registration has to come before the first menu is built from
        // an id, since the items are read from there.
        zResources::clear();
        registerShellResources();
        forms.file = bar.appendPopup("&File", new zMenu(menuFile));
        forms.edit = bar.appendPopup("&Edit", new zMenu(menuEdit));
        forms.search = bar.appendPopup("&Search", new zMenu(menuSearch));
        bar.appendPopup("&Run", new zMenu(menuRun));
        forms.options = bar.appendPopup("&Options", new zMenu(menuOptions));
        bar.appendPopup("&Window", new zMenu(menuWindow));
        bar.appendPopup("&Help", new zMenu(menuHelp));
        forms.bar = &bar;
    }
    void TearDown() override { zResources::clear(); }
    // Ends each title with a bar, so a popup with an empty title still shows, as a lone bar.
    std::string popupTitles() const {
        std::string s;
        for (int32_t i = 0; i < bar.count(); ++i) s += bar.item(i).text + "|";
        return s;
    }
};

TEST_F(MenuForms, ItemsCarryTheirTextsGreyFlagsAndHints) {
    zMenu file(menuFile);
    // The tab separates the item's text from the key shown at the right.
    EXPECT_EQ(file.findItem(cmdClose)->text, "&Close\tCtrl+F4");
    EXPECT_TRUE(file.isGreyed(cmdClose));
    EXPECT_FALSE(file.isGreyed(cmdPrinterSetup));
    // The File menu has no such item, yet its hint is registered all the same.
    EXPECT_FALSE(file.hasItem(cmdCreateLibrary));
    EXPECT_EQ(zResources::string(cmdCreateLibrary), "Create a Cavorin library");
    // Both ends of the range of recent programs share one hint.
    for (int32_t id : {cmdRecentFirst, cmdRecentLast}) EXPECT_EQ(zResources::string(id), "Open this program");
    zMenu options(menuOptions);
    // The units are in a popup at the very end of Options, found by counting from the back.
    ASSERT_NE(options.popupAt(options.count() - 1), nullptr);
    EXPECT_EQ(options.popupAt(options.count() - 1)->findItem(cmdUnitsCentimeters)->text, "&Centimeters");
    EXPECT_EQ(zResources::string(cmdUnitsCentimeters), "Set the measurement units to Centimeters in the current Document");
    zMenu window(menuWindow);
    EXPECT_EQ(window.item(11).text, "Mo&dules...");
    EXPECT_EQ(zResources::string(cmdModules), "Edit the module list of the current program");
    // Every command item of every menu has its hint.
    for (int32_t id : {menuFile, menuEdit, menuSearch, menuRun, menuOptions, menuWindow, menuHelp, menuFormat,
                       menuInsert, menuTools}) {
        zMenu m(id);
        for (int32_t i = 0; i < m.count(); ++i) {
            const zMenuItem& it = m.item(i);
            // Separators and popups send no command, so they need no hint.
            if (!it.isSeparator() && !m.popupAt(i)) EXPECT_TRUE(zResources::hasString(it.id)) << it.id;
        }
    }
}

TEST_F(MenuForms, SwitchingFormsTwiceGivesTheSameModels) {
    // Taken without grey marks as the layout that each return to the program form must reproduce.
    const std::string program = dump(bar, false);
    useDocumentMenus(forms);
    const std::string document = dump(bar, false);
    EXPECT_EQ(popupTitles(), "&File|&Edit|&Search|&Insert|Forma&t|Too&ls|&Run|&Options|&Window|&Help|");
    // The Block item leaves together with the separator before it, so cmdClearDraft becomes the
    // last entry.
    EXPECT_FALSE(forms.edit->hasItem(cmdBlock));
    EXPECT_EQ(forms.edit->item(forms.edit->count() - 1).id, cmdClearDraft);  // no separator left behind
    EXPECT_TRUE(forms.search->hasItem(cmdGoToPage));
    EXPECT_FALSE(forms.options->isGreyed(cmdViewWholePage));
    EXPECT_EQ(forms.accelTable(), accelDocument);
    useDocumentMenus(forms);  // already shown: nothing changes
    EXPECT_EQ(dump(bar, false), document);

    useProgramMenus(forms);
    // Taken with grey marks after the first return, because only from then on do the marks repeat
    // from switch to switch.
    const std::string programAgain = dump(bar);
    EXPECT_TRUE(forms.options->isGreyed(cmdViewWholePage));
    EXPECT_EQ(forms.accelTable(), accelProgram);
    EXPECT_EQ(dump(bar, false), program);
    useDocumentMenus(forms);
    // Items a switch appends come back enabled, so only the layout is compared here.
    EXPECT_EQ(dump(bar, false), document);
    useProgramMenus(forms);
    EXPECT_EQ(dump(bar), programAgain);
    // The switch back appends the tail enabled; the rest is as at start.
    EXPECT_EQ(dump(*forms.search).find("8311 Go to E&xecution point grey"), std::string::npos);
}

// A maximised MDI child puts its system menu at position 0. Insert, Format and Tools must still go
// between Search and Run, and the switch back must remove those three and not their neighbours.
TEST_F(MenuForms, ASystemMenuInFrontMovesTheDocumentPopupsByOne) {
    bar.insertPopup(0, "", new zMenu());
    useDocumentMenus(forms);
    EXPECT_EQ(popupTitles(), "|&File|&Edit|&Search|&Insert|Forma&t|Too&ls|&Run|&Options|&Window|&Help|");
    useProgramMenus(forms);
    EXPECT_EQ(popupTitles(), "|&File|&Edit|&Search|&Run|&Options|&Window|&Help|");
}

TEST_F(MenuForms, AcceleratorsFollowTheForm) {
    zAccelTable program(accelProgram), document(accelDocument);
    EXPECT_EQ(program.find(vk::f12, 0), cmdInspect);
    // find() answers 0 when the table has no such key. F12 belongs to the program form alone and
    // F11 to the document form alone.
    EXPECT_EQ(document.find(vk::f12, 0), 0);
    EXPECT_EQ(document.find(vk::f11, 0), cmdViewerPopup);
    EXPECT_EQ(program.find(vk::f11, 0), 0);
    for (zAccelTable* t : {&program, &document}) {
        EXPECT_EQ(t->find(vk::oemComma, zCtrl), cmdCallingFunction);
        EXPECT_EQ(t->find(vk::oemPeriod, zCtrl | zShift), cmdNextError);
        // Delete, Shift+Enter, Ctrl+Enter and Ctrl+Shift+Space are in neither table, so they are
        // not turned into commands in either form.
        EXPECT_EQ(t->find(vk::del, 0), 0);
        EXPECT_EQ(t->find(vk::ret, zShift), 0);
        EXPECT_EQ(t->find(vk::ret, zCtrl), 0);
        EXPECT_EQ(t->find(vk::space, zCtrl | zShift), 0);
    }
    EXPECT_EQ(program.find(vk::oem4, zCtrl), cmdBlock);
}

}  // namespace
