// A new equation written only through the writer's commands, as the dialog runs them: its
// tape read back by a fresh writer to the same bytes and drawn pixel for pixel the same, and
// every step undone back to the empty equation.
#include <gtest/gtest.h>

#include <string>

#include "eqWriterFixture.h"

TEST(EqEndToEnd, AnEquationTypedThroughCommandsReadsBackDrawsTheSameAndUndoesToEmpty) {
    eqBench b;
    eqDialogFake dialog;
    cEqWriter w(nullptr, 0, b.services, b.doc);
    ASSERT_TRUE(w.isValid());
    const std::string empty = eqContents(w);
    b.screen.pushFont(zFont::stockDeviceDefault());
    w.attachDialog(&dialog, &b.screen);
    w.buildSizeTables();
    w.layout();

    // As the pane runs them: typing keeps its step open; every other command is a step.
    auto step = [&](int code, auto&& command) {
        w.beginStep(code);
        const bool done = command();
        if (code != 43) w.endStep();
        w.layout();
        w.showFormat(false);
        EXPECT_TRUE(eqWriterInStep(w));
        return done;
    };
    auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k) {
            const uint8_t c = uint8_t(*k);
            if (c == ' ') continue;  // math mode spaces itself
            ASSERT_TRUE(step(43, [&] {
                if (c >= 'a' && c <= 'z') return w.insertLetter(c);
                if (c == '+' || c == '=') return w.insertSymbol(c);
                return w.insertOther(c);
            }));
        }
    };
    type("x =");
    ASSERT_TRUE(step(0, [&] { return w.insertTemplate(4, 1, 0, 0, nullptr); }));
    type("a + b");
    ASSERT_TRUE(w.moveDown());
    type("2");
    ASSERT_TRUE(w.moveRight(false));
    ASSERT_TRUE(step(0, [&] { return w.insertTemplate(7, 0, 0, 0, nullptr); }));
    type("y");
    w.endStep();

    // The text: x = (a+b)/2 √y in the one row.
    const std::string text(w.chars.begin() + 2, w.chars.end());
    EXPECT_EQ(text, std::string("\x1ex=\x1e\x01\x1e" "a+b\x1f\x1e" "2\x1f\x1f\x1e\x00\x1ey\x1f\x1f\x1f\x1f", 22));

    // A fresh writer reads the tape back to the same bytes.
    const std::vector<uint8_t> tape = eqTapeOf(w);
    cEqWriter fresh(tape.data(), uint32_t(tape.size()), b.services, b.doc);
    ASSERT_TRUE(fresh.isValid());
    EXPECT_EQ(eqTapeOf(fresh), tape);

    // Both draw the same pixels.
    b.doc.hScale = b.doc.vScale = 96 / 25.4;
    ImageDisplay edited(260, 120), reread(260, 120);
    // Drawing for a document works at zoom 1; the dialog's writer then goes back to its zoom.
    const int8_t dialogZoom = w.zoom;
    ASSERT_TRUE(w.drawAt(edited, 10, 10));
    w.zoom = dialogZoom;
    ASSERT_TRUE(fresh.drawAt(reread, 10, 10));
    zPoint where{};
    EXPECT_TRUE(edited.samePixels(reread, &where)) << where.x << "," << where.y;
    EXPECT_TRUE(edited.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/typedEquation.png"));
    bool ink = false;
    for (int y = 0; y < edited.height() && !ink; ++y)
        for (int x = 0; x < edited.width() && !ink; ++x) ink = (edited.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(ink);

    // Undoing every step gives the empty equation back, position by position.
    int steps = 0;
    while (w.undo()) {
        ++steps;
        ASSERT_TRUE(eqWriterInStep(w));
    }
    EXPECT_EQ(steps, 6);  // x =, the fraction, a + b, 2, the radical, y
    EXPECT_EQ(eqContents(w), empty);
    EXPECT_EQ(w.caret, 3);
}
