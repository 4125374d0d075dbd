/*
 * Checks lists and small helpers that several windows share: installed fonts, point sizes and
 * style names, the insert mode, menu ranges and dialog placing. The font list takes the screen's
 * faces first and then the printer's. On a rebuild the printer's position, an index into the old
 * list, is moved to where the same face stands in the new one, and the list's user is told. The
 * font list, the catalogue and the insert mode are process-wide, so the list is built before it is
 * rebuilt, and the catalogue and the attached view are reset after use.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/menu/zMenu.h"
#include "shell/commandIds.h"
#include "shell/dialogPlacement.h"
#include "shell/menuRanges.h"
#include "shell/sharedLists.h"

namespace {

TEST(SharedLists, FontListHoldsEachFaceOnceScreenFirst) {
    cInstalledFontList list;
    // The result is Arial Black, Courier New, arial, Arial, Symbol. Names count as the same face
    // only if their case matches too, so "arial" from the screen does not keep out "Arial" from
    // the printer.
    list.build({"Arial Black", "Courier New", "arial"}, {"Arial", "Courier New", "Arial Black", "Symbol"});
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.name(3), "Arial");  // a longer name beginning with it came first
    EXPECT_EQ(list.name(4), "Symbol");
    EXPECT_EQ(list.find("Arial"), 3);
    EXPECT_EQ(list.find("ARIAL"), -1);
    EXPECT_EQ(list.findPrefix("cour"), 1);
    // The prefix search ignores case and takes the first hit, Arial Black at 0, whereas find needs
    // the exact name.
    EXPECT_EQ(list.findPrefix("ARIAL"), 0);
    EXPECT_EQ(list.findPrefix("Times"), -1);
    EXPECT_EQ(list.name(5), "");
    list.build({"Mono"}, {});  // a rebuild starts afresh
    EXPECT_EQ(list.count(), 1);
}

// The print manager's printer display as the font list sees it.
struct printerFonts : cPrinterFontState {
    explicit printerFonts(const zDisplay* d) : display(d) {}
    const zDisplay* printerDisplay() const override { return display; }
    int32_t fontPosition() const override { return position; }
    void setFontPosition(int32_t p) override { position = p; }
    const zDisplay* display;
    int32_t position = -1;
};

// Notes the list's length at the moment of the call, which shows that the list is already full
// when its user is told.
struct formatBar : cFontListUser {
    void fontListRebuilt() override { refills.push_back(installedFontList().count()); }
    std::vector<int32_t> refills;
};

TEST(SharedLists, FontListFollowsTheDisplaysAndThePrinterKeepsItsFace) {
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200),
                                  zSyntheticFace::fixed("Serif", 500, 800, 200)});
    const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    zDisplayCaps printerCaps;
    printerCaps.dpiX = printerCaps.dpiY = 600;
    const zDisplay printer(zDisplay::kindPrinter, nullptr, printerCaps);
    zDisplayCaps noPrinterCaps;
    noPrinterCaps.dpiX = noPrinterCaps.dpiY = 0;
    const zDisplay noPrinter(zDisplay::kindPrinter, nullptr, noPrinterCaps);
    EXPECT_TRUE(displayFontFaces(noPrinter).empty());

    // Screen and printer list the same faces: each once.
    buildFontList(screen, &printer);
    EXPECT_EQ(installedFontList().count(), 2);
    EXPECT_EQ(installedFontList().name(1), "Serif");

    // A face installed in front of the one the printer holds moves its position.
    printerFonts held(&printer);
    // Position 1 is Serif in the two-face list. Sans comes in before it, so the rebuild has to
    // move the position to 2.
    held.position = 1;
    formatBar bar;
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Mono", 600, 800, 200),
                                  zSyntheticFace::fixed("Sans", 500, 800, 200),
                                  zSyntheticFace::fixed("Serif", 500, 800, 200)});
    rebuildFontList(screen, &held, &bar);
    EXPECT_EQ(installedFontList().count(), 3);
    EXPECT_EQ(held.position, 2);
    EXPECT_EQ(bar.refills, std::vector<int32_t>{3});

    // No face held, or no printer ready: the position is left alone.
    held.position = -1;
    rebuildFontList(screen, &held, nullptr);
    EXPECT_EQ(held.position, -1);
    printerFonts none(nullptr);
    none.position = 1;
    rebuildFontList(screen, &none, &bar);
    EXPECT_EQ(none.position, 1);
    zFontCatalogue::useInstalled();
}

TEST(SharedLists, SizesStylesAndInsertMode) {
    ASSERT_EQ(sizeList().size(), 124u);
    EXPECT_EQ(sizeList().front(), "4");
    EXPECT_EQ(sizeList().back(), "127");
    // Index i stands for i + 4 points, so 8 gives 12. Valid indices run from 0 to 123, and the two
    // just outside give 0.
    EXPECT_EQ(sizeIndexToPoints(-1), 0);
    EXPECT_EQ(sizeIndexToPoints(124), 0);
    EXPECT_EQ(sizeIndexToPoints(8), 12);
    EXPECT_EQ(pointSizeToIndex(4), 0);
    EXPECT_EQ(sizeList()[size_t(pointSizeToIndex(12))], "12");
    EXPECT_EQ(styleNames(), (std::vector<std::string>{"Normal", "MainTitle", "SubTitle", "Caption", "User1", "User2",
                                                      "User3", "User4"}));

    struct view : cInsertModeView {
        std::vector<int32_t> shown;
        void setInsertMode(int32_t m) override { shown.push_back(m); }
    } v;
    EXPECT_EQ(globalInsertMode(), 1);
    // Attaching makes no call by itself, so the view sees just the two changes that follow. The
    // view is a local and has to be detached before the test ends.
    attachInsertModeView(&v);
    setGlobalInsertMode(0);
    setGlobalInsertMode(1);
    attachInsertModeView(nullptr);
    EXPECT_EQ(v.shown, (std::vector<int32_t>{0, 1}));
}

TEST(MenuRanges, OnlyExistingItemsChange) {
    zMenu m;
    m.appendItem(cmdViewRuler, "a", mfGrayed);
    m.appendItem(cmdViewWholePage, "b", mfGrayed);
    m.appendItem(cmdViewerPopup, "c", mfGrayed);
    // The range is far wider than the menu: ids without an item are passed over, and no item is
    // added for them.
    enableRange(m, 8500, 8599, true);
    EXPECT_FALSE(m.isGreyed(cmdViewRuler));
    EXPECT_FALSE(m.isGreyed(cmdViewWholePage));
    EXPECT_TRUE(m.isGreyed(cmdViewerPopup));
    EXPECT_EQ(m.count(), 3);
    disableRange(m, cmdViewWholePage, cmdViewerPopup);
    EXPECT_FALSE(m.isGreyed(cmdViewRuler));
    EXPECT_TRUE(m.isGreyed(cmdViewWholePage));
}

TEST(DialogPlacement, CentredOnTheScreenOrAboveTheMainWindowsBottom) {
    struct placeCase {
        zRect dialog;
        zRect centred;
    } cases[] = {
        {{0, 0, 300, 200}, {362, 284, 662, 484}},
        {{50, 60, 351, 261}, {361, 283, 662, 484}},        // odd sizes truncate
        {{0, 0, 1100, 800}, {-38, -16, 1062, 784}},        // larger than the screen: toward zero
    };
    for (const placeCase& c : cases) {
        // Only the dialog's size counts, not where it stood. In the second case the width is 351 -
        // 50 = 301 and the left edge (1024 - 301) / 2 = 361.
        zRect r = centeredOnScreen({1024, 768}, c.dialog);
        EXPECT_EQ(r.left, c.centred.left);
        EXPECT_EQ(r.top, c.centred.top);
        EXPECT_EQ(r.right, c.centred.right);
        EXPECT_EQ(r.bottom, c.centred.bottom);
    }
    // Centred across the owner: 100 + (800 - 300) / 2 = 350. The lower edge stays 4 pixels above
    // the owner's, 650 - 4 = 646, which puts the top at 646 - 120 = 526.
    zRect r = atOwnerBottom({100, 50, 900, 650}, {0, 0, 300, 120});
    EXPECT_EQ(r.left, 350);
    EXPECT_EQ(r.top, 526);
    EXPECT_EQ(r.bottom, 646);
}

}  // namespace

