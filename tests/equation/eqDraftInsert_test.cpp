// Insert Equation in a real Draft pane: the real equation dialog, worked through its palette
// cells and its pane's keys, builds a fraction, a radical and an integral; OK anchors equation 1
// in the text, the Draft painted
// offscreen at 96 dpi shows the formula centred with " (1)" at the right, and the Draft's RTF
// carries the equation's picture with its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <cctype>
#include <memory>
#include <string>

#include "doceditor/testFrame.h"
#include "doceditor/cDocument.h"
#include "doceditor/insertMakers.h"
#include "eqObjectKit.h"
#include "eqScriptKit.h"
#include "equation/eqInsertCommands.h"
#include "equation/eqPalettes.h"
#include "equation/cEqTabCtrl.h"
#include "equation/eqModel.h"
#include "platform/clip/zClipboard.h"
#include "platform/core/zEvents.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "platform/zBitmap.h"
#include "shell/commandIds.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "support/rtfPicture.h"

namespace {
std::string picturesDir() {
    const std::string d = std::string(CAVORIN_PICTURES_DIR) + "/equation";
    std::filesystem::create_directories(d);
    return d;
}
}  // namespace

TEST(EqDraftInsert, InsertEquationAnchorsEquationOneAndPaintsItNumbered) {
    zTestApp t;
    zFontCatalogue::useInstalled();
    const std::vector<std::string> faces{"Times New Roman", "Arial", "Courier New", "Symbol"};
    installedFontList().build(faces, {});
    registerEquationKind();
    eqServiceBench b;
    // The Draft's font table numbers faces in the application's list; so does the service there.
    b.service.rebindFonts(installedFontList());
    zClipboard clip;
    b.service.setClipboard(&clip);
    // The user's work inside the dialog's modal loop.
    eqDialogHook hook;
    hook.body = [&](cEqDlg& d) { EXPECT_TRUE(writeFractionRadicalIntegral(t.driver(), d)); };
    zDialogScriptHook* const previous = dialogScriptHook();
    setDialogScriptHook(&hook);
    const cInsertObjectMakers kept = insertObjectMakers();
    cInsertObjectMakers makers;
    makers.equation = newInsertedEquation;
    setInsertObjectMakers(makers);

    auto frame = std::make_unique<zMDIAppFrame>("Cavorin");
    frame->move(0, 0, 1000, 800);
    t.app().setMainFrame(frame.get());
    cDocumentOptions options;
    usePlainDocumentLook(options);
    auto draft = std::make_unique<cDocument>(frame.get(), nullptr, options, nullptr);
    draft->move(0, 0, 900, 400);
    draft->show();
    draft->setFocus();
    draft->makeDraft();
    draft->doc().createEmptySections();
    auto idle = [&] {
        for (int i = 0; i < 100000 && draft->idleProcessing(); ++i) t.driver().idle();
    };
    idle();
    auto shoot = [&](const char* name) {
        draft->invalidateAll();
        zBitmap shot;
        EXPECT_TRUE(copySurface(*draft, shot));
        EXPECT_TRUE(writePngFile(shot, picturesDir() + "/" + name));
        return shot;
    };
    const zBitmap empty = shoot("draft-empty.png");
    const int32_t first = draft->doc().pages().at(0).firstPara;
    // The text column's left edge, where the caret stands in the empty paragraph.
    int32_t columnLeft = 0, caretTop = 0, caretHeight = 0;
    draft->placeCaret(first, 0);
    draft->caretPixels(columnLeft, caretTop, caretHeight);

    zCommandEvt e;
    e.id = cmdInsertEquation;
    e.notification = notifyMenu;
    EXPECT_EQ(static_cast<zWindow&>(*draft).onCommand(e), 1);
    setDialogScriptHook(previous);
    EXPECT_EQ(hook.runs, 1);
    idle();
    ASSERT_EQ(draft->doc().paraLength(first), 6);
    const uint8_t* text = draft->doc().paraText(first);
    EXPECT_EQ(std::vector<uint8_t>(text, text + 6), (std::vector<uint8_t>{0x16, 0x21, 0x20, 0x20, 0x20, 0x00}));
    auto* eq = dynamic_cast<cEquation*>(draft->doc().objects().object(0));
    ASSERT_NE(eq, nullptr);
    // The tape holds what was typed, box by box: the integral stores its upper limit, its
    // integrand, then its lower limit.
    cTape stored = cTape::cTapeOnBuffer(eq->equationTape().buffer(), eq->equationSize());
    cEqModel model;
    ASSERT_TRUE(readEquationTape(stored, model));
    std::string typed;
    for (uint8_t c : model.chars)
        if (std::isalnum(c) || c == '+' || c == '=') typed.push_back(char(c));
    EXPECT_EQ(typed, "y=a+b2x+1f0");

    draft->placeCaret(first, 6);
    const zBitmap shot = shoot("draft-inserted-equation.png");
    // Ink: the formula around the column's centre, the number ending at the column's right edge.
    const int32_t w = eq->screenWidth, right = columnLeft + w;
    zRect ink{shot.width(), shot.height(), -1, -1};
    for (int32_t y = 0; y < shot.height(); ++y)
        for (int32_t x = 0; x < shot.width(); ++x) {
            if ((shot.pixel(x, y) & 0xFFFFFF) == (empty.pixel(x, y) & 0xFFFFFF)) continue;
            ink.left = std::min(ink.left, x), ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x + 1), ink.bottom = std::max(ink.bottom, y + 1);
        }
    ASSERT_GT(ink.right, ink.left);
    EXPECT_LE(ink.right, right + 2);
    EXPECT_GE(ink.right, right - 4);
    // The number's ink is a few characters wide; the formula's ink centres on the column.
    int32_t formulaRight = -1;
    for (int32_t x = ink.left; x < right - 60; ++x)
        for (int32_t y = ink.top; y < ink.bottom; ++y)
            if ((shot.pixel(x, y) & 0xFFFFFF) != (empty.pixel(x, y) & 0xFFFFFF)) formulaRight = x;
    EXPECT_NEAR((ink.left + formulaRight) / 2.0, columnLeft + w / 2.0, 6);
    // Fraction bar, radical and integral limits make the formula taller than a line of text.
    EXPECT_GT(2 * (ink.bottom - ink.top), 3 * caretHeight);

    cTape rtf(1024);
    EXPECT_TRUE(draft->doc().writeRtfDocument(rtf));
    const std::string written(reinterpret_cast<const char*>(rtf.buffer()), rtf.position());
    const size_t pict = written.find("{\\pict\\wmetafile8");
    ASSERT_NE(pict, std::string::npos);
    // The picture's metafile draws the number.
    const std::string bytes = rtfPictureText(written, pict);
    EXPECT_NE(bytes.find(" (1)"), std::string::npos);

    draft.reset();
    t.app().setMainFrame(nullptr);
    frame.reset();
    setInsertObjectMakers(kept);
}
