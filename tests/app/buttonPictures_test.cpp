// The pictures on the bar buttons, as the main window shows them, and on the equation dialog's
// tool buttons: every button of a bar tells itself apart from the others in each of its six
// states and is never blank, whether the icon theme is installed or its pictures are drawn in its
// stead. The bars, the equation dialog's band and a contact sheet of every button in every state
// are written to build/pictures/bars/ for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "equation/cEqDlg.h"
#include "equation/eqScriptKit.h"
#include "equation/eqToolButtons.h"
#include "equation/testing/eqTestKit.h"
#include "mainFixture.h"
#include "platform/bars/zTooltip.h"
#include "platform/dlg/zControl.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/test/imageDisplay.h"
#include "shell/cDocBar.h"
#include "shell/cProgBar.h"
#include "shell/cToolBar.h"
#include "util/cTape.h"

namespace {

const std::string picturesDir = std::string(CAVORIN_PICTURES_DIR) + "/bars/";

// A picture's pixels inside the button's outer bevel, cut to w x h so that buttons of one bar that
// differ by a pixel in width compare picture to picture.
std::vector<uint32_t> inner(const zBitmap& b, int32_t left, int32_t w, int32_t h) {
    std::vector<uint32_t> px;
    for (int32_t y = 1; y < 1 + h; ++y)
        for (int32_t x = 1; x < 1 + w; ++x) px.push_back(b.pixel(left + x, y));
    return px;
}

// Pixels that are not the face colour of the image's centre row ends, inside the bevel.
int32_t inkOf(const std::vector<uint32_t>& px, uint32_t face) {
    int32_t n = 0;
    for (uint32_t p : px) n += p != face;
    return n;
}

struct strip {
    int32_t id, width;
    std::unique_ptr<zBitmap> bitmap;
};

strip stripOf(int32_t id) {
    std::unique_ptr<zBitmap> b(cBitmapButton::loadBitmap(id));
    const int32_t width = b ? b->width() / 6 : 0;
    return {id, width, std::move(b)};
}

std::vector<strip> stripsOf(const buttonArt* art, int32_t count) {
    std::vector<strip> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(stripOf(art[i].id));
    return out;
}

// Every image of every strip stands apart from every other image of the bar, and shows a
// picture on its face.
void expectDistinct(const std::vector<strip>& strips, const std::string& bar) {
    struct shown {
        std::string name;
        const zBitmap* b;
        int32_t left, width;
    };
    std::vector<shown> images;
    for (const strip& s : strips) {
        ASSERT_NE(s.bitmap, nullptr) << bar << " " << s.id;
        ASSERT_EQ(s.bitmap->width(), 6 * s.width) << s.id;
        for (int32_t i = 0; i < 6; ++i) images.push_back({std::to_string(s.id) + "/" + std::to_string(i), s.bitmap.get(), i * s.width, s.width});
    }
    for (size_t a = 0; a < images.size(); ++a) {
        const shown& x = images[a];
        const int32_t h = x.b->height();
        const uint32_t face = x.b->pixel(x.left + x.width / 2, h - 3);
        EXPECT_GE(inkOf(inner(*x.b, x.left, x.width - 3, h - 3), face), 6) << bar << " " << x.name << " is blank";
        for (size_t c = a + 1; c < images.size(); ++c) {
            const shown& y = images[c];
            const int32_t w = std::min(x.width, y.width) - 3, hh = std::min(h, y.b->height()) - 3;
            if (x.b != y.b && (x.left / x.width) != (y.left / y.width)) continue;  // other buttons: same state only
            EXPECT_NE(inner(*x.b, x.left, w, hh), inner(*y.b, y.left, w, hh)) << bar << ": " << x.name << " looks like " << y.name;
        }
    }
}

// All strips of a bar one above the other, four times larger.
void writeSheet(const std::vector<strip>& strips, const std::string& path) {
    int32_t w = 0, h = 0;
    for (const strip& s : strips) w = std::max(w, s.bitmap->width() + 2 * 6), h += s.bitmap->height() + 2;
    const int32_t k = 4;
    zBitmap sheet(w * k, h * k);
    for (int32_t y = 0; y < sheet.height(); ++y)
        for (int32_t x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, 0xE8E8E8);
    int32_t top = 0;
    for (const strip& s : strips) {
        for (int32_t y = 0; y < s.bitmap->height(); ++y)
            for (int32_t x = 0; x < s.bitmap->width(); ++x) {
                const int32_t gap = 2 * (x / s.width);  // a gap between the six images
                for (int32_t dy = 0; dy < k; ++dy)
                    for (int32_t dx = 0; dx < k; ++dx)
                        sheet.setPixel((x + gap) * k + dx, (top + y) * k + dy, s.bitmap->pixel(x, y));
            }
        top += s.bitmap->height() + 2;
    }
    EXPECT_TRUE(writePngFile(sheet, path));
}

struct buttonPicturesTest : mainFixture {
    void SetUp() override {
        mainFixture::SetUp();
        zFontCatalogue::useInstalled();
        std::filesystem::create_directories(picturesDir);
    }
    void TearDown() override {
        setButtonThemeFolder(themeFolder);
        zResourceBitmaps::clear();
        registerButtonBitmaps();
        mainFixture::TearDown();
    }
    const std::string themeFolder = buttonThemeFolder();
};

TEST_F(buttonPicturesTest, EveryButtonOfABarLooksDifferentInEveryStateWithTheThemeOrWithout) {
    std::vector<std::vector<uint32_t>> newProgram;  // the New program picture, with the theme and without
    for (const std::string& folder : {themeFolder, dir + "no-theme/"}) {
        SCOPED_TRACE(folder);
        setButtonThemeFolder(folder);
        zResourceBitmaps::clear();
        registerButtonBitmaps();
        int32_t n = 0;
        const buttonArt* art = programBarArt(n);
        const std::vector<strip> program = stripsOf(art, n);
        art = documentBarArt(n);
        const std::vector<strip> document = stripsOf(art, n);
        newProgram.push_back(inner(*program[0].bitmap, 0, 22, 18));
        expectDistinct(program, "program bar");
        expectDistinct(document, "document bar");
        // The inspector's index steps, a pair on their own.
        std::vector<strip> steps;
        for (int32_t id : {8005, 8006}) steps.push_back(stripOf(id));
        expectDistinct(steps, "index steps");
    }
    // Where the theme is installed its picture is shown, not the drawn stand-in.
    if (std::filesystem::exists(themeFolder + "document-new.svg")) EXPECT_NE(newProgram[0], newProgram[1]);
}

TEST_F(buttonPicturesTest, TheBarsOnTheMainWindowShowEachButtonWithItsOwnPicture) {
    start();
    t->driver().processEvents();
    for (cToolBar* bar : {static_cast<cToolBar*>(main->programBar()), static_cast<cToolBar*>(main->documentBar())}) {
        const bool program = bar == static_cast<cToolBar*>(main->programBar());
        SCOPED_TRACE(program ? "program bar" : "document bar");
        EXPECT_TRUE(saveWindowPicture(*bar, picturesDir + (program ? "program-bar.png" : "document-bar.png")));
        std::vector<zBitmap> shots(size_t(bar->entryCount()));
        int32_t narrowest = 1000;
        for (int32_t i = 0; i < bar->entryCount(); ++i) {
            ASSERT_NE(bar->button(i), nullptr) << i;
            ASSERT_TRUE(grabWindowBitmap(*bar->button(i), shots[size_t(i)])) << i;
            narrowest = std::min(narrowest, shots[size_t(i)].width());
        }
        ASSERT_GE(narrowest, 13);
        std::vector<std::vector<uint32_t>> seen;
        for (int32_t i = 0; i < bar->entryCount(); ++i) {
            const zBitmap& shot = shots[size_t(i)];
            const std::vector<uint32_t> px = inner(shot, 0, narrowest - 3, shot.height() - 3);
            EXPECT_GE(inkOf(px, shot.pixel(shot.width() / 2, shot.height() - 3)), 6) << "button " << i << " is blank";
            for (size_t j = 0; j < seen.size(); ++j) EXPECT_NE(px, seen[j]) << "button " << i << " looks like button " << j;
            seen.push_back(px);
        }
    }
}

// The spinner's lower half is lower than its window: the rest of the window shows the bar's
// face, not whatever lies beyond the picture.
TEST_F(buttonPicturesTest, TheSizeSpinnersHalvesShowTheirArrowsOnTheFaceOfTheBar) {
    start();
    t->driver().processEvents();
    cDocBar* bar = main->documentBar();
    ASSERT_NE(bar->sizeUp(), nullptr);
    ASSERT_NE(bar->sizeDown(), nullptr);
    zBitmap up, down;
    ASSERT_TRUE(grabWindowBitmap(*bar->sizeUp(), up));
    ASSERT_TRUE(grabWindowBitmap(*bar->sizeDown(), down));
    ASSERT_EQ(up.width(), down.width());
    const uint32_t face = down.pixel(down.width() / 2, down.height() / 2 - 3);
    EXPECT_GE(inkOf(inner(up, 0, up.width() - 3, up.height() - 3), face), 6);
    EXPECT_GE(inkOf(inner(down, 0, down.width() - 3, 6), face), 6);
    EXPECT_NE(inner(up, 0, up.width() - 3, 6), inner(down, 0, down.width() - 3, 6));
    for (int32_t x = 0; x < down.width(); ++x) EXPECT_EQ(down.pixel(x, down.height() - 1), face) << x;
}

// The equation dialog, opened on a new equation in the running program.
struct equationBandTest : buttonPicturesTest {
    cDocInfo doc;
    eqDialogHook hook;

    void edit(std::function<void(cEqDlg&)> body) {
        eqBindFonts(doc, {"Times New Roman", "Courier New", "Helv"});
        doc.hScale = doc.vScale = doc.layoutScale = 96 / 25.4;
        doc.requestedSize = 12;
        cTape tape;
        cEqMeasures m;
        hook.body = std::move(body);
        zDialogScriptHook* const previous = dialogScriptHook();
        setDialogScriptHook(&hook);
        equationService()->edit(main.get(), tape, doc, m);
        setDialogScriptHook(previous);
        EXPECT_EQ(hook.runs, 1);
    }
    void click(zWindow& w) {
        t->driver().mouse(w, zTestDriver::down, 3, 3);
        t->driver().mouse(w, zTestDriver::up, 3, 3);
        t->driver().processEvents();
    }
};

TEST_F(equationBandTest, EachToolButtonShowsItsOwnPictureAndTipAndTheGreekButtonItsState) {
    start();
    ASSERT_NE(equationService(), nullptr);
    int32_t count = 0;
    const eqToolButton* tools = eqToolButtons(count);
    edit([&](cEqDlg& d) {
        // An array under the caret puts Change size in place of the "X" between rows and columns.
        d.selectPage(eqPageTemplates);
        auto* tabs = static_cast<cEqTabCtrl*>(d.tabControl());
        const zPoint cell = tabs->cellCentre(1, 17);
        t->driver().mouse(*tabs, zTestDriver::down, cell.x, cell.y);
        t->driver().mouse(*tabs, zTestDriver::up, cell.x, cell.y);
        t->driver().processEvents();

        zBitmap shown;
        ASSERT_TRUE(grabWindowBitmap(d, shown));
        const zRect band = d.control(100)->geometry();
        zBitmap bandPicture(shown.width(), band.height());
        for (int32_t y = 0; y < band.height(); ++y)
            for (int32_t x = 0; x < shown.width(); ++x) bandPicture.setPixel(x, y, shown.pixel(x, y));
        EXPECT_TRUE(writePngFile(bandPicture, picturesDir + "equation-band.png"));

        std::vector<std::vector<uint32_t>> seen;
        std::vector<strip> strips;
        for (int32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(tools[i].tip);
            cBitmapButton* b = d.toolButton(tools[i].id);
            ASSERT_NE(b, nullptr) << tools[i].id;
            EXPECT_TRUE(b->isVisible()) << tools[i].id;
            const std::string* tip = zTooltip::tipOf(b);
            ASSERT_NE(tip, nullptr) << tools[i].id;
            EXPECT_EQ(*tip, tools[i].tip);
            zBitmap shot;
            ASSERT_TRUE(grabWindowBitmap(*b, shot)) << tools[i].id;
            const std::vector<uint32_t> px = inner(shot, 0, shot.width() - 3, shot.height() - 3);
            EXPECT_GE(inkOf(px, shot.pixel(shot.width() / 2, shot.height() - 3)), 6) << tools[i].id << " is blank";
            for (size_t j = 0; j < seen.size(); ++j) EXPECT_NE(px, seen[j]) << tools[i].id << " looks like " << tools[j].id;
            seen.push_back(px);
            strips.push_back(stripOf(tools[i].id));
        }
        expectDistinct(strips, "equation band");
        for (int32_t id : {302, 303}) {
            const std::string* tip = zTooltip::tipOf(d.control(id));
            ASSERT_NE(tip, nullptr) << id;
            EXPECT_EQ(*tip, id == 302 ? "Rows" : "Columns");
        }

        // The Greek keyboard stays pressed while Greek typing is on, by click or by Ctrl+G.
        cBitmapButton& greek = *d.toolButton(eqGreekButton);
        zBitmap released, pressed, again;
        ASSERT_TRUE(grabWindowBitmap(greek, released));
        click(greek);
        EXPECT_TRUE(d.greekKeyboard());
        EXPECT_TRUE(greek.isPressed());
        ASSERT_TRUE(grabWindowBitmap(greek, pressed));
        EXPECT_NE(inner(released, 0, released.width() - 2, released.height() - 2),
                  inner(pressed, 0, pressed.width() - 2, pressed.height() - 2));
        t->driver().key(*d.pane(), 'G', zCtrl);
        EXPECT_FALSE(d.greekKeyboard());
        EXPECT_FALSE(greek.isPressed());
        t->driver().key(*d.pane(), 'G', zCtrl);
        EXPECT_TRUE(d.greekKeyboard());
        EXPECT_TRUE(greek.isPressed());
        click(greek);
        EXPECT_FALSE(d.greekKeyboard());
        t->driver().processEvents();
        ASSERT_TRUE(grabWindowBitmap(greek, again));
        EXPECT_EQ(inner(released, 0, released.width() - 2, released.height() - 2),
                  inner(again, 0, again.width() - 2, again.height() - 2));
        ASSERT_TRUE(d.control(11)->userClick());
    });

    // Every button of the program bar, the document bar, the inspector's steps and the equation
    // dialog in its six states, the theme's pictures where it has them.
    std::vector<strip> all;
    for (const buttonArt* (*bar)(int32_t&) : {programBarArt, documentBarArt}) {
        int32_t n = 0;
        const buttonArt* art = bar(n);
        for (int32_t i = 0; i < n; ++i) all.push_back(stripOf(art[i].id));
    }
    for (int32_t id : {8005, 8006}) all.push_back(stripOf(id));
    for (int32_t i = 0; i < count; ++i) all.push_back(stripOf(tools[i].id));
    for (const strip& s : all) ASSERT_NE(s.bitmap, nullptr) << s.id;
    writeSheet(all, picturesDir + "contact-sheet.png");
}

}  // namespace
