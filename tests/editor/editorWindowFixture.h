// An editor window on the synthetic fixed-cell font inside a program window double, with the
// shell's program bar, status bar and an Edit/Search menu registered as the shared objects,
// and search settings of its own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/cEditor.h"
#include "editorFixture.h"
#include "pane/searchSettings.h"
#include "editor/testing/recordingProgramPanes.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"

// Stands up a live editor with the shell objects it reports to, and takes them down again for the
// next test. Commands go in through command() or the driver in t, and results come back through
// text(), selectedText(), buttonOn() and menuOn(). The shell, the main frame, the font catalogue
// and the free memory source outlive a single test, so TearDown() has to put them back.
struct editorWindowFixture : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zFont> font;
    std::unique_ptr<zMDIAppFrame> frame;
    std::unique_ptr<cProgBar> bar;
    std::unique_ptr<cProgStatusBar> status;
    zMenu menu;
    recordingProgramPanes window;
    cSearchSettings search;
    std::unique_ptr<cEditor> ed;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200),
                                      zSyntheticFace::fixed("Helv", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 700);
        t.app().setMainFrame(frame.get());
        bar = std::make_unique<cProgBar>(frame.get());
        status = std::make_unique<cProgStatusBar>(frame.get());
        for (int32_t id : {cmdPrint, cmdUndo, cmdRedo, cmdCut, cmdCopy, cmdPaste, cmdPasteSpecial, cmdDelete,
                           cmdDeleteLine, cmdSelectAll, cmdBlock, cmdFold, cmdFind, cmdFindAgain, cmdReplace,
                           cmdReplaceAgain, cmdGoToTop, cmdGoToEnd, cmdGoToLine})
            menu.appendItem(id, "item");
        cEditor::setShell({bar.get(), status.get(), &menu, nullptr});
        ed = std::make_unique<cEditor>(frame.get(), nullptr, 0, 500, 0);
        ed->setFonts(font.get(), font.get());
        ed->computeGlyphCells();
        // The margins are 10 and 5 pixels and a cell is 10 by 20, so 600 by 240 leaves room for 60
        // columns and 12 rows beside the scroll bars.
        ed->move(0, 0, 10 + 600 + zScrollBarThickness, 5 + 240 + zScrollBarThickness);
        ed->show();
        ed->setProgramWindow(&window);
        ed->setSearchSettings(&search);
        ed->setFocus();
        t.driver().idle();
        // Tests count beeps, so whatever the setup caused must not be in the log.
        clearBeepLog();
    }
    void TearDown() override {
        // The editor was given raw pointers to the font, the window and the search settings, so it
        // goes while they still exist.
        ed.reset();
        // The shell holds plain pointers to the bar, the status bar and the menu; it is emptied
        // before they are destroyed.
        cEditor::setShell({});
        setFreeMemorySource(nullptr);
        status.reset();
        bar.reset();
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    // Goes straight to the editor, so a greyed menu item does not stop the command.
    int32_t command(int32_t id) { return ed->doCommand(zCommandEvt{id, nullptr, 0}); }
    void setText(const std::vector<std::string>& lines) { replaceText(*ed, lines); }
    std::vector<std::string> text() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < ed->text().lineCount(); ++i) out.push_back(ed->lineString(i));
        return out;
    }
    std::string selectedText() {
        int32_t c1, l1, c2, l2;
        ed->selection(c1, l1, c2, l2);
        if (l1 != l2) return "(lines)";
        // The selection may run backwards: columns 5 to 2 give substr(2, 3).
        return ed->lineString(l1).substr(size_t(std::min(c1, c2)), size_t(std::abs(c2 - c1)));
    }
    bool buttonOn(int32_t entry) const { return (bar->flags(entry) & cToolBar::flagEnabled) != 0; }
    bool menuOn(int32_t id) const { return !menu.isGreyed(id); }
};
