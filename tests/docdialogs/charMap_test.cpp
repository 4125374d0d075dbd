// The Character Map driven by the test driver over a double of the document editor: its place,
// caption and grid, clicks and drags that type characters, keys handed on, and a target that
// goes away while the map is open.
#include "docdialogs/cCharMapDlg.h"

#include <string>
#include <vector>

#include "formatDialogFixture.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/recordingDisplay.h"
#include "platform/system.h"
#include "platform/win/zPane.h"
#include "platform/zBitmap.h"

namespace {

// The document editor as the map sees it: what was typed and queued.
class editorDouble : public cCharMapTarget {
public:
    explicit editorDouble(int32_t font) : font(font), window(nullptr) {}
    int32_t charMapFontNumber() const override { return font; }
    zWindow* charMapWindow() override { return &window; }
    void charMapApplyFont(int32_t number) override { applied.push_back(number); }
    void charMapTypeChar(uint8_t ch) override { typed += char(ch); }
    void charMapKey(const zKeyEvt& e) override { keys += char(e.ch); }
    void charMapQueueFocusBack() override { ++queued; }

    int32_t font;
    zPane window;
    std::vector<int32_t> applied;
    std::string typed, keys;
    int32_t queued = 0;
};

class CharacterMap : public FormatDialogTest {
protected:
    void SetUp() override {
        FormatDialogTest::SetUp();
        clearBeepLog();
        map = std::make_unique<cCharMapDlg>(nullptr, [this](int32_t code) {
            ++closed;
            map.reset();
        });
        pane = map->pane();
    }
    // The middle of a cell, in pane coordinates.
    zPoint cell(int32_t row, int32_t column) const {
        return {column * pane->cellWidth() + pane->cellWidth() / 2, row * pane->cellHeight() + pane->cellHeight() / 2};
    }
    void press(int32_t row, int32_t column) {
        const zPoint p = cell(row, column);
        t.driver().mouse(*pane, zTestDriver::down, p.x, p.y);
    }
    void release(int32_t x, int32_t y) { t.driver().mouse(*pane, zTestDriver::up, x, y); }
    // The pane's pixel near the bottom left of a cell, clear of the character.
    uint32_t cellPixel(int32_t row, int32_t column) {
        zBitmap b;
        pane->update();
        if (!copySurface(*pane, b)) return 0xDEAD;
        return b.pixel(column * pane->cellWidth() + 1, (row + 1) * pane->cellHeight() - 3);
    }

    std::unique_ptr<cCharMapDlg> map;
    cCharMapPane* pane = nullptr;
    int32_t closed = 0;
};

TEST_F(CharacterMap, OpensAtTheBottomLeftWithACentredGrid) {
    const zRect r = map->windowRect();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, t.app().screenSize().height - 217);
    EXPECT_EQ(r.width(), 650);
    EXPECT_EQ(r.height(), 197);
    EXPECT_TRUE(map->isVisible() && map->isRunning() && !map->isModal());
    const zRect client = map->clientRect();
    EXPECT_EQ(pane->cellWidth(), client.width() / 32);
    EXPECT_EQ(pane->cellHeight(), client.height() / 7);
    EXPECT_EQ(pane->geometry().left, (client.width() - pane->gridWidth()) / 2);
    EXPECT_EQ(pane->geometry().top, (client.height() - pane->gridHeight()) / 2);
    EXPECT_TRUE(pane->wantsAllKeys());
    EXPECT_EQ(charMapView(), map.get());
    EXPECT_EQ(map->text(), "Character Map");
}

TEST_F(CharacterMap, WithoutATargetAClickBeepsAndTypesNothing) {
    press(2, 1);
    release(cell(2, 1).x, cell(2, 1).y);
    EXPECT_EQ(beepLog(), std::vector<int>{0});
    EXPECT_EQ(pane->pressedRow(), -1);
    EXPECT_EQ(map->text(), "Character Map");
}

TEST_F(CharacterMap, ClicksAndDragsTypeTheCellUnderThePointerAtRelease) {
    editorDouble doc(arial);
    map->setEditor(&doc);
    EXPECT_EQ(map->text(), "Character Map: Arial");
    EXPECT_EQ(doc.applied, std::vector<int32_t>{arial});
    EXPECT_TRUE(doc.window.hasFocus());
    EXPECT_EQ(pane->gridFont()->faceName(), "Arial");
    EXPECT_EQ(pane->gridFont()->height(), -14);

    // Row 2, column 1: "a", inverted while pressed.
    const uint32_t plain = cellPixel(2, 1);
    press(2, 1);
    EXPECT_EQ(pane->pressedRow(), 2);
    EXPECT_EQ(pane->pressedColumn(), 1);
    EXPECT_EQ(cellPixel(2, 1), ~plain & 0xFFFFFFu);
    release(cell(2, 1).x, cell(2, 1).y);
    EXPECT_EQ(doc.typed, "a");
    EXPECT_EQ(doc.queued, 1);
    EXPECT_EQ(cellPixel(2, 1), plain);
    EXPECT_EQ(zWindow::captureWindow(), nullptr);

    // Dragged to another cell: that one, and only it is inverted.
    press(0, 1);
    const zPoint to = cell(6, 31);
    t.driver().mouse(*pane, zTestDriver::move, to.x, to.y, mkLButton);
    EXPECT_EQ(cellPixel(0, 1), plain);
    EXPECT_EQ(cellPixel(6, 31), ~plain & 0xFFFFFFu);
    release(to.x, to.y);
    EXPECT_EQ(doc.typed, "a\xFF");

    // Released outside the grid, or pressed and moved to a negative coordinate: nothing.
    press(1, 1);
    t.driver().mouse(*pane, zTestDriver::move, pane->gridWidth() + 5, 3, mkLButton);
    release(pane->gridWidth() + 5, 3);
    press(1, 1);
    t.driver().mouse(*pane, zTestDriver::move, -3, 3, mkLButton);
    release(-3, 3);
    EXPECT_EQ(doc.typed, "a\xFF");
    EXPECT_EQ(doc.queued, 2);
    EXPECT_EQ(cellPixel(1, 1), plain);
    EXPECT_TRUE(beepLog().empty());
}

TEST_F(CharacterMap, KeysReachTheDocumentAndTheDialogTakesNone) {
    editorDouble doc(courier);
    map->setEditor(&doc);
    EXPECT_EQ(map->text(), "Character Map: Courier New");
    pane->setFocus();
    t.driver().type(*pane, "x");
    t.driver().key(*pane, vk::tab);
    EXPECT_EQ(doc.keys, "x\t");
    EXPECT_EQ(doc.queued, 2);
    EXPECT_TRUE(pane->hasFocus());
    EXPECT_TRUE(map->isRunning());
}

TEST_F(CharacterMap, FollowsTheTargetsFontAndForgetsATargetThatGoes) {
    editorDouble first(arial);
    map->setEditor(&first);
    // A mixed font: no characters, the plain caption, the target kept.
    first.font = -1;
    map->refresh();
    EXPECT_EQ(map->text(), "Character Map");
    EXPECT_EQ(map->target(), &first);
    RecordingDisplay rec;
    rec.keepOnly("textOut");
    rec.recordPaint(*pane);
    EXPECT_TRUE(rec.log().empty());

    {
        auto second = std::make_unique<editorDouble>(times);
        map->setEditor(second.get());
        EXPECT_EQ(map->text(), "Character Map: Times New Roman");
        rec.clear();
        rec.recordPaint(*pane);
        EXPECT_EQ(rec.log().size(), 224u);
        press(3, 3);  // the document goes in the middle of a press
    }
    EXPECT_EQ(map->target(), nullptr);
    EXPECT_EQ(map->text(), "Character Map");
    release(cell(3, 3).x, cell(3, 3).y);
    EXPECT_EQ(beepLog(), std::vector<int>{0});
    EXPECT_EQ(zWindow::captureWindow(), nullptr);

    // A program window closing detaches it; the first editor types nothing after that.
    map->setEditor(&first);
    map->detach();
    press(0, 0);
    EXPECT_EQ(first.typed, "");
}

TEST_F(CharacterMap, ClosingNotifiesTheOwnerWhichDeletesIt) {
    editorDouble doc(arial);
    map->setEditor(&doc);
    EXPECT_TRUE(map->requestClose() || !map);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(charMapView(), nullptr);
}

TEST_F(CharacterMap, PictureOnTheInstalledFonts) {
    zFontCatalogue::useInstalled();
    const zDisplay screen(zDisplay::kindWindow, nullptr, zDisplayCaps{});
    buildFontList(screen, nullptr);
    editorDouble doc(installedFontList().find("Arial"));
    ASSERT_GE(doc.font, 0);
    map->setEditor(&doc);
    press(2, 1);
    t.driver().processEvents();
    const std::filesystem::path dir(CAVORIN_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(saveWindowPicture(*map, (dir / "characterMap.png").string()));
    release(cell(2, 1).x, cell(2, 1).y);
    EXPECT_EQ(doc.typed, "a");
}

}  // namespace
