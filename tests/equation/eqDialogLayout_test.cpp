// The equation dialog as laid out on the screen: on every page the row of palette tabs stands
// clear of the page's own controls, and the closed font and size lists cover no other control.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "eqScriptKit.h"
#include "eqWriterFixture.h"
#include "equation/cEqDlg.h"
#include "equation/cEqTabCtrl.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/test/zTestApp.h"

namespace {

// Whether two rectangles share a pixel (right and bottom edges are outside).
bool overlap(const zRect& a, const zRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where a control shows something: a label its first line of text (8 dialog units), a group box
// its frame's caption line, anything else its rectangle. Separator lines show no content.
zRect contentOf(const zControl& c) {
    zRect r = c.geometry();
    if (c.kind() == zControlClass::staticText || c.kind() == zControlClass::groupBox)
        r.bottom = std::min(r.bottom, r.top + dluToPixelsY(8));
    return r;
}

}  // namespace

TEST(EqDialogLayout, TabsAndPageControlsStandClearOfEachOtherOnEveryPage) {
    zTestApp t;
    eqBench bench;
    bench.writer = std::make_unique<cEqWriter>(nullptr, 0, bench.services, bench.doc);
    eqDialogHook hook;
    zDialogScriptHook* previous = dialogScriptHook();
    setDialogScriptHook(&hook);
    int32_t pagesSeen = 0;
    hook.body = [&](cEqDlg& d) {
        zTabCtrl* tabs = d.tabControl();
        ASSERT_NE(tabs, nullptr);
        for (int32_t page : {eqPageTemplates, eqPageFormat, eqPageOptions, eqPageSpaces, eqPageHats}) {
            SCOPED_TRACE("page " + std::to_string(page));
            d.selectPage(page);
            t.driver().processEvents();
            ++pagesSeen;
            // The controls' rectangles are in the dialog's client coordinates, as is the tab control's.
            const zRect pane = tabs->geometry();
            std::vector<const zControl*> shown;
            for (const zControl* c : d.controls())
                if (c && c->isVisible() && c->id() != 100 && c->id() != 101 && c->geometry().height() > 2 &&
                    overlap(pane, c->geometry()))
                    shown.push_back(c);
            for (int32_t i = 0; i < tabs->tabCount(); ++i) {
                const zRect tab = tabs->tabRect(i).offset(pane.left, pane.top);
                for (const zControl* c : shown)
                    EXPECT_FALSE(overlap(tab, contentOf(*c)))
                        << "the tab \"" << tabs->tabText(i) << "\" covers control " << c->id() << " \"" << c->text() << "\"";
            }
            // A closed font or size list covers nothing but the group box that holds it.
            for (const zControl* a : shown)
                for (const zControl* b : shown)
                    if (a != b && a->kind() == zControlClass::comboFull && b->kind() != zControlClass::groupBox)
                        EXPECT_FALSE(overlap(a->geometry(), contentOf(*b)))
                            << "list " << a->id() << " covers control " << b->id();
        }
        const std::string folder = std::string(CAVORIN_PICTURES_DIR) + "/display/";
        std::filesystem::create_directories(folder);
        d.selectPage(eqPageTemplates);
        saveWindowPicture(d, folder + "equation-dialog.png");
    };
    cEqDlgRunner runner;
    runner.run(nullptr, *bench.writer);
    setDialogScriptHook(previous);
    EXPECT_EQ(pagesSeen, 5);
}
