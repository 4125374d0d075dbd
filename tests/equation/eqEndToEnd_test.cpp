// A numbered equation made as a user makes it: the dialog's writer edited by palette clicks
// and keys, OK, the object drawn in its line at 96 dpi with " (1)" at the right, and its RTF
// picture carrying the number.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eqObjectKit.h"
#include "eqScriptKit.h"
#include "equation/eqInsertCommands.h"
#include "equation/eqPalettes.h"
#include "equation/testing/eqDialogFake.h"
#include "objects/cDrawInfo.h"
#include "platform/clip/zClipboard.h"
#include "platform/gdi/zBrush.h"
#include "platform/system.h"
#include "support/rtfPicture.h"

namespace {
struct paletteDialog : cEqDialogRunner {
    std::function<bool(cEqWriter&)> script;
    bool run(zWindow*, cEqWriter& w) override { return script(w); }
};

}  // namespace

TEST(EqEndToEnd, AnEquationBuiltByPaletteClicksAndKeysIsDrawnNumberedAndExported) {
    eqServiceBench b;
    zClipboard clip;
    b.service.setClipboard(&clip);
    paletteDialog dialog;
    eqDialogFake state;
    ImageDisplay pane(600, 200);
    pane.pushFont(zFont::stockDeviceDefault());
    dialog.script = [&](cEqWriter& w) {
        w.attachDialog(&state, &pane);
        w.buildSizeTables();
        w.layout();
        cEqInsertCommands commands(w, state);
        cEqPaletteTracker palettes;
        type(w, "y=");
        clickCell(palettes, commands, eqPageTemplates, 1, 0);  // fraction
        type(w, "a+b");
        w.moveDown();
        type(w, "2");
        w.moveRight(false);
        clickCell(palettes, commands, eqPageTemplates, 1, 5);  // square root
        type(w, "x");
        w.moveRight(false);
        type(w, "+");
        clickCell(palettes, commands, eqPageTemplates, 3, 2);  // integral with both limits
        type(w, "f");
        clickCell(palettes, commands, eqPageGreek, 0, 5);      // phi
        w.moveUp();
        type(w, "1");
        w.moveDown(), w.moveDown();
        type(w, "0");
        return true;  // OK
    };
    b.service.setDialogRunner(&dialog);

    // As the Insert Equation command makes it: a new object, edited, kept on OK.
    cEquation e(&b.doc);
    e.init(equationKindEquation, 12);
    cTape oldState, newState;
    ASSERT_TRUE(e.edit(nullptr, oldState, newState, nullptr, 0));
    EXPECT_EQ(oldState.position(), 0u);
    EXPECT_EQ(newState.position(), e.equationSize());
    ASSERT_GT(e.measuredScreenWidth, 60);

    // The Draft's line at 96 dpi: 160 mm wide, equation number 1.
    ImageDisplay page(700, 160);
    zFont numberFont("Times New Roman", -16);
    zBrush white(zRgb(255, 255, 255));
    page.pushFont(&numberFont);
    page.pushBrush(&white);
    b.doc.currentDisplay = &page;
    e.setWidth(160);
    int32_t pw = 604, pa, pd, sw, sd;
    e.computeExtent(pw, pa, pd, sw, sd);
    const int32_t x = 40, w = e.screenWidth, h = e.screenHeight, y = 20 + h;
    cDrawInfo info;
    e.draw(x, y, w, h, 0, info, 1);
    ASSERT_TRUE(page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/insertedEquation.png"));
    const zSize number = page.getTextExtent(" (1)", 4);
    zRect formula, num;
    ASSERT_TRUE(eqInkBounds(page, {x, y - h, x + w - number.width, y}, formula));
    ASSERT_TRUE(eqInkBounds(page, {x + w - number.width, y - h, x + w, y}, num));
    // Centred in the line, number right-aligned at its edge.
    EXPECT_NEAR((formula.left + formula.right) / 2.0, x + w / 2.0, 4);
    EXPECT_LE(num.right, x + w);
    EXPECT_GE(num.right, x + w - 3);
    // The ink of fraction bar, radical and integral: taller than one line of text.
    EXPECT_GT(formula.bottom - formula.top, 2 * numberFont.height() * -1);

    cTape rtf;
    ASSERT_TRUE(e.writeRtfPicture(rtf, 1));
    const std::string text(reinterpret_cast<const char*>(rtf.buffer()), rtf.position());
    EXPECT_EQ(text.rfind("{\\pict\\wmetafile8", 0), 0u);
    const std::string bytes = rtfPictureText(text);
    EXPECT_NE(bytes.find(" (1)"), std::string::npos);
    EXPECT_NE(bytes.find("Times New Roman"), std::string::npos);
}

TEST(EqEndToEnd, ArraysTakeRowsAndColumnsAndTemplatesWrapTheSelection) {
    eqServiceBench b;
    zClipboard clip;
    b.service.setClipboard(&clip);
    eqDialogFake state;
    ImageDisplay pane(600, 200);
    pane.pushFont(zFont::stockDeviceDefault());
    cTape tape = eqServiceBench::tapeOf("ab");
    cEqWriter w(tape.buffer(), tape.position(), b.service, b.doc);
    ASSERT_TRUE(w.isValid());
    w.attachDialog(&state, &pane);
    w.buildSizeTables();
    w.layout();
    cEqInsertCommands commands(w, state);
    // Select "ab", then the parentheses: (ab).
    w.caret = 3;
    w.groups.findCurrent(w, 3);
    w.anchorSelection();
    w.moveRight(true), w.moveRight(true);
    w.extendSelection();
    ASSERT_TRUE(w.hasSelection());
    commands.insertTemplate(2, 17);
    const std::string row(w.chars.begin() + 3, w.chars.end() - 2);
    EXPECT_NE(row.find("ab"), std::string::npos);
    EXPECT_EQ(w.kinds[4], eqKind::templateBase + 2);
    // A 3 x 3 array: nine boxes; rows out of range beep and insert nothing.
    state.rows = state.columns = 3;
    auto openers = [&] {
        int n = 0;
        for (uint8_t k : w.kinds) n += k == eqKind::opener;
        return n;
    };
    const int before = openers();
    commands.insertTemplate(29, 1);
    EXPECT_EQ(openers() - before, 1 + 9);  // the template's group and its nine boxes
    clearBeepLog();
    state.rows = 0;
    const int length = w.length();
    commands.insertTemplate(29, 1);
    EXPECT_EQ(w.length(), length);
    EXPECT_EQ(beepLog().size(), 1u);
}
