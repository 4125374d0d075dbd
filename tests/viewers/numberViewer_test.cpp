// The number viewer: its texts in the three formats, binding and Freeze Data, its stored
// forms byte by byte, its exports, and the name checks with the Variable dialog.
#include <cmath>
#include <limits>

#include "objects/labelRenderer.h"
#include "objects/objectFactory.h"
#include "platform/test/zTestApp.h"
#include "platform/byteOrder.h"
#include "interp/streamFiles.h"
#include "objects/cDrawInfo.h"
#include "viewerSupport.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"
#include "objects/variableNames.h"

namespace {

// Builds number viewers on variables of a small program and compares their exported text, tape
// bytes or drawn pixels with fixed expectations. Variables are set first, then viewerOn binds and
// formats, so a value changed afterwards needs another format before its text is compared. The
// exports read that text back through a tape, and the dialog tests further down reuse the same
// helpers.
class NumberViewerTest : public ViewerTest {
protected:
    // A viewer on the variable, formatted as the draw before it would.
    std::unique_ptr<cText> viewerOn(const char* name, int8_t mode, int8_t width, int8_t precision) {
        auto t = std::make_unique<cText>(&doc, 1);
        t->name = name;
        t->formatMode = mode;
        t->width = width;
        t->precision = precision;
        // Width was assigned straight to the field, so the gauge has to be rebuilt to match it.
        // Width 6 gives "000000", the text that stands in when the name leads to no single value.
        t->rebuildGauge();
        // Binding has to come before format, which takes its text from the bound variable.
        t->bindVariables(program.get());
        t->format();
        return t;
    }
    static std::string plain(cText& t) {
        cTape tape(64);
        t.writeText(tape);
        return tapeText(tape);
    }
    // A failed export is reported here without stopping the caller, which still compares whatever
    // reached the tape.
    static std::string rtf(cText& t) {
        cTape tape(64);
        EXPECT_TRUE(t.writeRtf(tape));
        return tapeText(tape);
    }
};

TEST_F(NumberViewerTest, TextsOfTheThreeFormats) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        double re, im;
        bool complex;
        int8_t mode, width, precision;
        const char* shown;  // the plain-text export
    };
    // Mode 0 is Auto, 1 fixed and 2 scientific. Auto drops trailing zeros, so 100000 gives
    // "1E+05", while fixed keeps them. A complex value leaves out a part that is zero. The width
    // check runs on the full form: 0 + 3i at precision 1 needs 3 characters for "3.0", 1 for the
    // "i" and 3 for " + ", and 7 is more than 4, hence four asterisks. In the last row 2.5 at
    // precision 0 gives "2", not "3", because the tie goes to the even digit.
    const Case cases[] = {
        {1234.5678, 0, false, 0, 12, 2, "1234.57"},
        {123456, 0, false, 0, 12, 2, "1.23E+05"},
        {0.012345, 0, false, 0, 12, 2, "0.012"},
        {0.5, 0, false, 0, 12, 2, "0.5"},
        {12.5, 0, false, 0, 12, 2, "12.5"},
        {100000, 0, false, 0, 12, 2, "1E+05"},
        {0, 0, false, 0, 6, 2, "0"},
        {0, 0, false, 0, 0, 2, "0"},          // Auto 0 ignores the width, even none
        {0, 0, true, 0, 1, 2, "0"},           // so does 0 + 0i
        {0, 0, false, 1, 12, 2, "0.00"},
        {0, 0, false, 2, 12, 2, "0.00E+00"},
        {1.0 / 3, 0, false, 1, 40, 40, "0.3333333333333333"},  // precision 40 works as 16
        {12345, 0, false, 2, 10, 2, "1.23E+04"},
        {1.5, -2, true, 1, 12, 1, "1.5 - 2.0i"},
        {0, 3, true, 1, 12, 1, "3.0i"},
        {2, 0, true, 1, 12, 1, "2.0"},
        {123456.789, 0, false, 1, 3, 2, "***"},  // too wide: width asterisks
        {0, 3, true, 1, 4, 1, "****"},           // " + " counts although no sign is shown
        {nan, 0, false, 0, 6, 2, "nan"},
        {inf, 0, false, 1, 6, 2, "inf"},
        {-inf, 0, false, 2, 6, 2, "-inf"},
        {2.5, 0, false, 7, 12, 2, "2.5"},        // an unknown format reads as Auto
        {2.5, 0, false, 1, 12, -3, "2"},         // a negative precision as 0
    };
    for (const Case& c : cases) {
        // The variable must hold the row's value before the viewer is made, since viewerOn formats
        // at once.
        if (c.complex) program.complex("c", c.re, c.im);
        else program.real("x", c.re);
        auto t = viewerOn(c.complex ? "c" : "x", c.mode, c.width, c.precision);
        // The loop goes on after a mismatch, so the message has to identify the row. The casts to
        // int matter because an int8_t would be streamed as a character.
        EXPECT_EQ(plain(*t), c.shown) << c.re << " " << c.im << " mode " << int(c.mode) << " width " << int(c.width);
    }
    program.complex("c", 1.5, -2);
    auto t = viewerOn("c", 1, 12, 1);
    // The parts of a complex value are kept apart: the real text, the sign as one character, and
    // the imaginary text as a magnitude without its "i". For 1.5 - 2i the minus is therefore found
    // in sign and not in imagText.
    EXPECT_EQ(t->text.str(), "1.5");
    EXPECT_EQ(t->sign, '-');
    EXPECT_EQ(t->imagText.str(), "2.0");
}

TEST_F(NumberViewerTest, TruthValuesStringsAndTheGauge) {
    cVar* b = program.shape("b", typeBool);
    const uint8_t yes = 1;
    b->data->setBool(&yes);
    auto t = viewerOn("b", 0, 6, 2);
    EXPECT_EQ(plain(*t), "True");
    cVar* s = program.shape("s", typeString);
    s->data->setString(cString("a {long} string\\"));
    t = viewerOn("s", 0, 2, 2);
    EXPECT_EQ(plain(*t), "a {long} string\\");  // never stars: drawing clips it
    // Braces and backslashes have meaning in RTF, so they get a backslash in front; the single one
    // that ends the string comes out as two.
    EXPECT_EQ(rtf(*t), "a \\{long\\} string\\\\");
    // Unbound, an array, no value: the gauge of width zeros.
    for (const char* name : {"nothere", "v", "n", ""}) {
        program.vector("v", {1, 2});
        t = viewerOn(name, 0, 6, 2);
        EXPECT_EQ(plain(*t), "000000") << name;
    }
    // The gauge has as many zeros as the width, so width 0 must give an empty string.
    t = viewerOn("x", 0, 0, 2);
    EXPECT_EQ(t->widthGauge.length(), 0u);
}

TEST_F(NumberViewerTest, ScientificRtfIsPaddedWithAPowerOfTen) {
    program.real("x", 12345);
    auto t = viewerOn("x", 2, 10, 2);
    // The padding is counted on the plain form: "1.23E+04" has 8 characters, so width 10 leaves
    // two leading spaces. The exponent then loses its plus sign and leading zero and becomes a
    // superscript 4.
    EXPECT_EQ(rtf(*t), "  1.23{\\f2 \xB4}10{\\super 4}");
    program.complex("c", 1.5, -2);
    t = viewerOn("c", 1, 12, 1);
    // 12 less "2.0", the "i" and " - ": the real part padded to 5.
    EXPECT_EQ(rtf(*t), "  1.5 - 2.0i");
}

TEST_F(NumberViewerTest, BindingFreezingAndRefresh) {
    cVar* x = program.real("x", 1.25);
    auto t = viewerOn("x", 1, 8, 2);
    EXPECT_EQ(t->boundVar(), x);
    // A null function matches the viewer's unqualified name, a named function does not, and two
    // nulls match as well.
    EXPECT_TRUE(t->refersTo(nullptr, "x"));
    EXPECT_FALSE(t->refersTo("f", "x"));
    EXPECT_TRUE(t->refersTo(nullptr, nullptr));
    // Any request left from setting up is cleared first, so the refresh seen below can come only
    // from checkRefresh finding the mark on the variable.
    t->clearRefresh();
    x->flags |= varChangedView;
    t->checkRefresh();
    EXPECT_TRUE(t->needsRefresh());
    t->clearVariableMarks();
    EXPECT_FALSE(x->flags & varChangedView);

    // Freezing swaps the bound variable for a copy and keeps the original as liveVar. The change
    // to 9 below therefore neither asks for a refresh nor reaches the text, even after another
    // format.
    t->setFrozen(1);
    ASSERT_NE(t->boundVar(), x);
    EXPECT_EQ(t->liveVar(), x);  // owned by the module: remembered
    x->data->setReal(9);
    x->flags |= varChangedView;
    t->clearRefresh();
    t->checkRefresh();
    EXPECT_FALSE(t->needsRefresh());
    t->format();
    EXPECT_EQ(plain(*t), "1.25");
    // Binding to no program drops the remembered live variable, which would otherwise outlast the
    // program that owns it. Binding again finds it by name, and that gives the unfreezing
    // something to return to.
    t->bindVariables(nullptr);
    EXPECT_EQ(t->liveVar(), nullptr);
    t->bindVariables(program.get());
    t->setFrozen(0);
    EXPECT_EQ(t->boundVar(), x);
    // The text changes only with this format; it then shows the 9 stored while the viewer was
    // frozen.
    t->format();
    EXPECT_EQ(plain(*t), "9.00");

    // A frozen viewer without a value: the flag, no copy.
    auto u = viewerOn("v", 0, 6, 2);
    u->setFrozen(1);
    EXPECT_TRUE(u->isFrozen());
    EXPECT_EQ(u->boundVar(), nullptr);
}

TEST_F(NumberViewerTest, TapeFormByteByByte) {
    cText t(&doc, 1);
    t.name = "x";
    t.formatMode = 1;
    t.clearRefresh();
    cTape tape(64);
    t.writeTape(tape);
    const auto bytes = tapeBytes(tape);
    // The first 17 bytes belong to the base object and the last 8 to the viewer itself.
    ASSERT_EQ(bytes.size(), 17u + 8u);
    // In order: frozen 0, the name's length in two bytes with the low one first, "x", a zero byte,
    // mode 1, width 6 and precision 2. Width and precision were not set above, so these are the
    // constructor's defaults.
    EXPECT_EQ(hexOf(bytes, 17), "00 01 00 78 00 01 06 02");
    EXPECT_EQ(bytes[16], objectWidthFixed | objectHeightFixed);
    // An upper bound and not the exact size: 25 bytes were written and 27 are announced.
    EXPECT_EQ(t.tapeSize(), 27u);
}

TEST_F(NumberViewerTest, AFrozenValueTravelsWithItsShapeAndReadsBackWithoutAProgram) {
    program.real("x", 2.75);
    auto t = viewerOn("x", 1, 8, 3);
    t->setFrozen(1);
    const uint8_t flagsBefore = t->boundVar()->flags;
    // The flag must be clear beforehand, or finding it set in the written bytes would not show
    // that writeTape put it there.
    ASSERT_FALSE(flagsBefore & varStoresData);
    cTape tape(64);
    t->writeTape(tape);
    EXPECT_EQ(t->boundVar()->flags, flagsBefore);  // 0x10 only while written
    const auto bytes = tapeBytes(tape);
    EXPECT_LE(bytes.size(), t->tapeSize());
    // frozen 2, name, mode, width, precision, hasValue 1, then the variable with its flags byte.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[17], 2);
    EXPECT_EQ(bytes[25], 1);
    // The name's length takes two bytes, low byte first, and the name starts at 28. A name of one
    // letter puts the flags at 29.
    const size_t flagsAt = 28 + size_t(bytes[26] | bytes[27] << 8);  // after the variable's name
    EXPECT_TRUE(bytes[flagsAt] & varStoresData);

    cTape in = cTape::cTapeOnBuffer(bytes.data(), uint32_t(bytes.size()));
    cObjectEntry entry;
    cTape typed(64);
    // The factory reads a type byte first to choose the class, and writeTape does not write one.
    // That is why there are two tapes: one with the type for making a new object, one without it
    // for readTape on an existing viewer.
    typed.writeByte(objectTypeNumber);
    typed.write(bytes.data(), bytes.size());
    cTape back = cTape::cTapeOnBuffer(typed.buffer(), typed.position());
    ASSERT_TRUE(readObjectFromTape(entry, back, &doc));
    // The cast holds because the type byte written above was objectTypeNumber.
    auto* r = static_cast<cText*>(entry.object);
    EXPECT_TRUE(r->isFrozen());
    EXPECT_EQ(r->name.str(), "x");
    // No program is bound here, so the text can only come from the value that travelled with the
    // viewer.
    r->format();
    EXPECT_EQ(plain(*r), "2.750");
    // The entry leaves the new object to its caller, so it is deleted here.
    delete entry.object;

    // Read into a viewer that holds a copy: the copy is let go first (sanitizers watch).
    t->readTape(in);
    EXPECT_TRUE(in.good());
    t->format();
    EXPECT_EQ(plain(*t), "2.750");
}

TEST_F(NumberViewerTest, FileFormsWithAndWithoutData) {
    program.real("x", 4.5);
    auto t = viewerOn("x", 0, 6, 2);
    for (bool withData : {false, true}) {
        const auto bytes = writtenBytes([&](cFileStream& s) { return withData ? t->writeFileWithData(s) : t->writeFile(s); });
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes[0], objectBaseTag);
        cText r(&doc, 0);
        ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return r.readFile(s) == 1; }));
        // Writing with data makes the reader frozen although the writer was not, because the value
        // then lives in the viewer itself. Without data the reader has a name but no variable, and
        // shows its gauge of six zeros.
        EXPECT_EQ(r.isFrozen(), withData);
        r.format();
        EXPECT_EQ(plain(r), withData ? "4.5" : "000000");
    }
}

TEST_F(NumberViewerTest, ExtentAndDrawingInTheLine) {
    program.real("x", 3.14159);
    auto t = viewerOn("x", 1, 6, 2);
    int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
    t->computeExtent(pw, pa, pd, sw, sd);
    EXPECT_GT(sw, 0);
    EXPECT_GT(pw, sw);  // the printer has more pixels per millimetre
    // Computing the extent also sets the object's width in millimetres, which is the screen width
    // in pixels divided by the pixels per millimetre.
    EXPECT_NEAR(t->cObject::width(), sw / doc.hScale, 1e-9);
    screen.clearTo(0xFFFFFF);
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = screen.width();
    info.areaBottom = screen.height();
    const int32_t x = 40, bottom = 100;
    // The vertical position is the bottom edge, so ink is expected above row 100.
    t->draw(x, bottom, sw, t->screenHeight, sd, info, 0);
    // Ink only inside the box, and reaching its right end (numbers are right-aligned).
    int32_t rightmost = -1;
    for (int32_t yy = 0; yy < screen.height(); ++yy)
        for (int32_t xx = 0; xx < screen.width(); ++xx)
            if (screen.at(xx, yy) != 0xFFFFFF) {
                EXPECT_GE(xx, x);
                EXPECT_LT(xx, x + sw);
                EXPECT_LT(yy, bottom);
                rightmost = std::max(rightmost, xx);
            }
    // Four pixels are allowed for the blank margin of the last digit. If nothing was drawn,
    // rightmost is still -1 and this fails too.
    EXPECT_GE(rightmost, x + sw - 4);
}

TEST(ViewerNames, PlainAndIndexedChecks) {
    struct Case {
        const char* name;
        bool plain, indexed;
    };
    // A name starts with a letter or underscore and may have one function before a colon, itself
    // with one module before a dot; the function may be empty after the dot, as in "m.:x". The
    // indexed check also takes one dot with digits or nothing after it, so "x.2" and "x." pass but
    // "x.1.2" does not. Empty and null names pass both, and letters outside ASCII pass neither.
    const Case cases[] = {
        {"x", true, true},         {"_a1", true, true},      {"f:x", true, true},     {"m.f:x", true, true},
        {"m.:x", true, true},      {"x.2", false, true},     {"f:x.12", false, true}, {"x.", false, true},
        {"1x", false, false},      {":x", false, false},     {"f:", false, false},    {"a.b.c:x", false, false},
        {"a:b:c", false, false},   {"x.y", false, false},    {"", true, true},        {nullptr, true, true},
        {"a b", false, false},     {"\xE9t\xE9", false, false}, {"x.1.2", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidVariableName(c.name), c.plain) << (c.name ? c.name : "(null)");
        EXPECT_EQ(isValidIndexedVariableName(c.name), c.indexed) << (c.name ? c.name : "(null)");
    }
}

// Adds an application whose script answers dialogs and message boxes. The answers have to be
// queued before edit is called, since edit returns only when its dialog has closed.
class VariableDialogTest : public NumberViewerTest {
protected:
    zTestApp app;
};

TEST_F(VariableDialogTest, AnIllegalNameWarnsAndStaysOpenThenCancelAppliesNothing) {
    cText t(&doc, 1);
    // The first OK is refused and puts the focus back on the name, so a second click is needed to
    // end the dialog.
    app.script().dialog(variableDialogId).set(variableDlgName, "2x").click(idOk).expectFocus(variableDlgName)
        .click(idCancel);
    app.script().box().textContains("Illegal variable name: 2x").captionIs("Number").answer(1);
    cTape before(32), after(32);
    EXPECT_FALSE(t.edit(nullptr, before, after, program.get(), 0));
    // A cancelled edit writes no undo state, so the caller has nothing to record.
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(t.name.str(), "");
    ASSERT_EQ(app.script().boxes().size(), 1u);
    EXPECT_EQ(app.script().boxes()[0].text, "Illegal variable name: 2x");
}

TEST_F(VariableDialogTest, EditWritesBothStatesAndUndoRestores) {
    program.real("x", 2);
    cText t(&doc, 1);
    app.script().dialog(variableDialogId).set(variableDlgName, "x").select(variableDlgFormat, 1)
        .set(variableDlgWidth, "8").set(variableDlgPrecision, "3").click(idOk);
    cTape before(32), after(32);
    ASSERT_TRUE(t.edit(nullptr, before, after, program.get(), 0));
    // The states use the layout of the viewer's own tape bytes without the 17 of the base. An
    // empty name makes this one 7 bytes long instead of 8.
    EXPECT_EQ(hexOf(tapeBytes(before)), "00 00 00 00 00 06 02");
    EXPECT_EQ(hexOf(tapeBytes(after)), "00 01 00 78 00 01 08 03");
    EXPECT_EQ(t.widthGauge.str(), "00000000");
    t.format();
    EXPECT_EQ(plain(t), "2.000");
    // Loading a state restores the fields and rebuilds the gauge as well, from eight zeros back to
    // six.
    ASSERT_TRUE(t.loadFromBuffer(before.buffer(), before.position(), program.get()));
    EXPECT_EQ(t.name.str(), "");
    EXPECT_EQ(t.width, 6);
    EXPECT_EQ(t.widthGauge.str(), "000000");
    // Redo binds the name again, which is why the program is passed along with the buffer.
    ASSERT_TRUE(t.loadFromBuffer(after.buffer(), after.position(), program.get()));
    EXPECT_EQ(t.boundVar(), program.var("x"));
}

TEST_F(VariableDialogTest, RefreezeCancelKeepsGaugeAndWidth) {
    program.real("x", 2);
    program.real("y", 3);
    auto t = viewerOn("x", 0, 6, 2);
    t->setFrozen(1);
    app.script().dialog(variableDialogId).set(variableDlgName, "y").set(variableDlgWidth, "9").click(idOk);
    // Changing the variable of a frozen viewer asks first. Answer 2 rejects the whole edit,
    // including the width that was typed with it.
    app.script().box().textContains("Data was modified while in Freeze Data mode!").captionIs("Number").answer(2);
    cTape before(32), after(32);
    EXPECT_FALSE(t->edit(nullptr, before, after, program.get(), 0));
    EXPECT_EQ(t->width, 6);
    EXPECT_EQ(t->widthGauge.str(), "000000");
    EXPECT_EQ(t->name.str(), "x");
    EXPECT_EQ(before.position(), 0u);
    // OK refreshes from the new variable and freezes again.
    app.script().dialog(variableDialogId).set(variableDlgName, "y").click(idOk);
    app.script().box().textContains("Will refresh and freeze again.").answer(1);
    ASSERT_TRUE(t->edit(nullptr, before, after, program.get(), 0));
    EXPECT_TRUE(t->isFrozen());
    // The viewer is frozen again, so it holds a copy of y and not y itself.
    EXPECT_NE(t->boundVar(), program.var("y"));
    t->format();
    EXPECT_EQ(plain(*t), "3");
}

TEST_F(VariableDialogTest, StandAloneKeepsNameAndFreeze) {
    program.real("x", 2);
    auto t = viewerOn("x", 0, 6, 2);
    t->setFrozen(1);
    app.script().dialog(variableDialogId).set(variableDlgPrecision, "4").click(idOk);
    cTape before(32), after(32);
    // Without a program there is nothing to refresh from, so the frozen value stays and just the
    // new precision is taken over.
    ASSERT_TRUE(t->edit(nullptr, before, after, nullptr, 1));
    EXPECT_TRUE(t->isFrozen());
    EXPECT_EQ(t->precision, 4);
    EXPECT_EQ(t->name.str(), "x");
}

}  // namespace
