// The table viewer: columns and references, value counts, kept copies, the cell texts, the
// stored forms byte by byte, the RTF table, and its drawing through the cached bitmap.
#include <cmath>
#include <limits>

#include "interp/streamFiles.h"
#include "objects/cDrawInfo.h"
#include "objects/objectFactory.h"
#include "platform/zBitmap.h"
#include "platform/byteOrder.h"
#include "tableSupport.h"
#include "viewers/cTable.h"

namespace {

// Checks the table without its dialog: how numbers and references are read, how columns bind to
// the program or keep frozen copies, and which bytes and RTF text come out. Most tests build a
// table through tableOf, which allocates the columns, sets their references and then binds them to
// the program's variables. Binding must come before freezing, as the copies are made from the
// bound variables. The storage tests write a table, sometimes damage or extend the bytes, and read
// them back to see that columns, values and the read position agree.
class TableViewerTest : public ViewerTest {
protected:
    static std::string rtf(cTable& t) {
        cTape tape(256);
        EXPECT_TRUE(t.writeRtf(tape));
        return tapeText(tape);
    }
    std::unique_ptr<cTable> liveTable(std::vector<const char*> refs) { return tableOf(doc, program, refs); }
};

TEST(TableCells, FormatNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        uint8_t width, padding, format, precision;
        double re, im;
        const char *real, *imag;
        char sign;
    };
    // The room for text is width less padding. With width 8 and padding 2 it is 6, so 12345.68
    // with its 8 characters turns into six stars. With both parts each gets 6 / 2 - 2 = 1
    // character, hence one star each. A room of 0 still shows one star. Width 20 leaves 18, which
    // 0.1 with 16 decimals fills exactly.
    const Case cases[] = {
        {16, 2, 0, 2, 3.14159, 0, "3.14", "", 0},
        {16, 2, 0, 2, 123456, 0, "1.23E+05", "", 0},
        {16, 2, 0, 2, 0.5, 0, "0.5", "", 0},
        {16, 2, 0, 2, 1, -2, "1", "2", '-'},
        {16, 2, 0, 2, 0, 2, "", "2", 0},
        {16, 2, 0, 2, 0, -2, "", "-2", 0},
        {16, 2, 1, 2, 2, 0, "2.00", "", 0},
        {16, 2, 2, 2, 1234.5, 0, "1.23E+03", "", 0},
        {20, 2, 1, 40, 0.1, 0, "0.1000000000000000", "", 0},  // precision above 16 as 16
        {8, 2, 1, 2, 123.456, 789.1, "*", "*", '+'},          // half the room less two, each
        {8, 2, 1, 2, 12345.678, 0, "******", "", 0},
        {3, 2, 0, 2, 5, 0, "5", "", 0},
        {2, 2, 0, 2, 5, 0, "*", "", 0},                       // no room at all
        {7, 2, 0, 2, 1, 1, "*", "", 0},                       // below 6 with both parts
        {16, 2, 0, 2, nan, 0, "nan", "", 0},
        {16, 2, 9, 2, 2.5, 0, "2.5", "", 0},                  // an unknown format as Auto
    };
    for (const Case& c : cases) {
        cTableCol col;
        col.width = c.width;
        col.padding = c.padding;
        col.format = c.format;
        col.precision = c.precision;
        cString real, imag;
        // Starts as a character no case expects, so that formatNumber has to set the sign itself.
        // The sign is only given when both parts show: 1 and -2 give "1", '-' and "2", while a
        // lone -2 keeps its minus in the text.
        char sign = 'x';
        cTable::formatNumber(col, c.re, c.im, real, imag, sign);
        EXPECT_EQ(real.str(), c.real) << c.re << " " << c.im;
        EXPECT_EQ(imag.str(), c.imag) << c.re << " " << c.im;
        EXPECT_EQ(sign, c.sign) << c.re << " " << c.im;
    }
}

TEST(TableColumns, ReferencesSplitIntoNameAndIndex) {
    struct Case {
        const char *text, *name;
        uint32_t index;
    };
    // Only a dot after the colon starts an index: m.f:x stays whole, and a.b:c.2 splits at its
    // second dot. Reading stops at the first character that is no digit, so 12abc gives 12. No
    // digits give 0, the same as no index.
    const Case cases[] = {
        {"x", "x", 0},          {"f:m.3", "f:m", 3},    {"a.b:c.2", "a.b:c", 2}, {"x.0", "x", 0},
        {"x.", "x", 0},         {"m.f:x", "m.f:x", 0},  {"x.12abc", "x", 12},    {"", "", 0},
        {"x.99999999999999999999", "x", 4294967295u},  // saturates
    };
    for (const Case& c : cases) {
        cTableCol col;
        col.setReference(cString(c.text));
        EXPECT_EQ(col.reference.str(), c.text);
        EXPECT_EQ(col.varName.str(), c.name) << c.text;
        EXPECT_EQ(col.index, c.index) << c.text;
    }
}

TEST_F(TableViewerTest, ValueCountsBindingAndRefersTo) {
    program.real("x", 1);
    program.vector("v", {1, 2, 3, 4});
    cVar* m = program.shape("m", typeNumeric, {3, 5});
    (void)m;
    auto t = liveTable({"x", "v", "m", "m.2", "m.4", "nothere", "n"});
    // Without an index the 3 by 5 matrix has no column of values and counts 0. m.2 picks its
    // second row with 5 values, and m.4 asks for a row beyond the third. A name the program lacks
    // counts 0 as well.
    const uint32_t counts[] = {1, 4, 0, 5, 0, 0, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t->columns()[i].valueCount(), counts[i]) << i;
    // A null function name matches the bare v, but f does not. With both names null any column
    // will do, so only the table without columns answers false.
    EXPECT_TRUE(t->refersTo(nullptr, "v"));
    EXPECT_FALSE(t->refersTo("f", "v"));
    EXPECT_TRUE(t->refersTo(nullptr, nullptr));
    cTable empty(&doc, 1);
    EXPECT_FALSE(empty.refersTo(nullptr, nullptr));
    t->bindVariables(nullptr);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t->columns()[i].var, nullptr);
}

TEST_F(TableViewerTest, FreezeDataKeepsCopiesAndIgnoresTheProgram) {
    cVar* v = program.vector("v", {1, 2, 3});
    auto t = liveTable({"v"});
    // Cleared first, so that the refresh seen below can only come from the variable's changed
    // mark.
    t->clearRefresh();
    v->flags |= varChangedView;
    t->checkRefresh();
    EXPECT_TRUE(t->needsRefresh());
    t->clearVariableMarks();
    EXPECT_FALSE(v->flags & varChangedView);
    // setFrozen makes the copies, while the style bit records the setting; both are set here, as
    // tableOf does.
    t->setFrozen(1);
    t->style |= tableFreezeData;
    cTableCol& c = t->columns()[0];
    ASSERT_NE(c.var, v);
    EXPECT_EQ(c.liveVar, v);
    const double nine = 9;
    // Changes the program's variable after the copy was made. The copy must still hold 1, and the
    // changed mark must no longer ask for a refresh.
    v->data->setRealAt(0, &nine);
    v->flags |= varChangedView;
    t->clearRefresh();
    t->checkRefresh();
    EXPECT_FALSE(t->needsRefresh());
    EXPECT_EQ(c.var->data->realAt(0), 1);
    t->bindVariables(nullptr);  // a frozen column forgets only its way back
    EXPECT_NE(c.var, nullptr);
    EXPECT_EQ(c.liveVar, nullptr);
}

TEST_F(TableViewerTest, FromVariablesTheRowsStopAt999) {
    std::vector<double> many(2000);
    for (size_t i = 0; i < many.size(); ++i) many[i] = double(i);
    cVar* v = program.vector("v", many);
    cVar* x = program.real("x", 2);
    cVar* s = program.shape("s", typeString);
    s->data->setString(cString("Values"));
    cVar* values[2] = {v, x};
    // A title variable supplies its string; a null entry falls back on the variable's own name,
    // here x.
    cVar* titles[2] = {s, nullptr};
    std::unique_ptr<cTable> t(cTable::cTableFromVariables(&doc, values, titles, 2));
    ASSERT_EQ(t->columnCount(), 2);
    EXPECT_TRUE(t->isFrozen());
    // The longer vector has 2000 values, but the row count stops at 999.
    EXPECT_EQ(t->rowCount, 999);
    EXPECT_EQ(t->columns()[0].title.str(), "Values");
    EXPECT_EQ(t->columns()[1].title.str(), "x");
    EXPECT_EQ(t->columns()[1].reference.str(), "x");
    // The table owns copies from the start, so it does not depend on the program's variables
    // afterwards.
    EXPECT_NE(t->columns()[0].var, v);
}

TEST_F(TableViewerTest, AFreshTableOnTapeAndInFiles) {
    cTable t(&doc, 1);
    cTape tape(64);
    t.writeTape(tape);
    const auto bytes = tapeBytes(tape);
    // The first 17 bytes are two doubles and a flags byte. Then come the column count 00 00, the
    // style 02, the first row in four bytes and the row count 0A 00, low byte first. These 18
    // bytes make 35 in all.
    EXPECT_EQ(hexOf(bytes, 17), "00 00 02 00 00 00 00 0A 00 00 00 00 0A 00 00 01 00 03");
    EXPECT_EQ(t.tapeSize(), 35u);
    cTable back(&doc, 0);
    cTape in = cTape::cTapeOnBuffer(bytes.data(), uint32_t(bytes.size()));
    back.readTape(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back.columnCount(), 0);
    EXPECT_EQ(back.style, tableVerticalLines);
    EXPECT_EQ(back.rowCount, 10);

    // A negative column count is refused, on tapes and in files, before the columns change.
    auto bad = bytes;
    // FF FF is -1 as a signed 16-bit count. The table read into has one column, which must still
    // be there after the refusal.
    bad[17] = 0xFF;
    bad[18] = 0xFF;
    auto u = liveTable({"x"});
    cTape badTape = cTape::cTapeOnBuffer(bad.data(), uint32_t(bad.size()));
    u->readTape(badTape);
    EXPECT_FALSE(badTape.good());
    EXPECT_EQ(u->columnCount(), 1);
    auto file = writtenBytes([&](cFileStream& s) { return t.writeFile(s) == 1; });
    // In a file one more byte comes before the count than on a tape, so it lies at 18 and 19.
    ASSERT_EQ(file.size(), 18u + 18u);
    file[18] = 0xFF;
    file[19] = 0xFF;
    EXPECT_FALSE(readBytes(file, [&](cFileStream& s) { return u->readFile(s) == 1; }));
    EXPECT_EQ(u->columnCount(), 1);
}

TEST_F(TableViewerTest, MoreThanSixteenColumnsKeepTheFirstSixteenAndTheStreamInStep) {
    program.vector("v", {1, 2});
    cTape tape(1024);
    // The type byte is read by readObjectFromTape, which picks the class from it; the object's own
    // data starts after it.
    tape.writeByte(objectTypeTable);
    putF64(tape, 10.0);
    putF64(tape, 5.0);
    putU8(tape, 0);
    putI16(tape, 17);
    for (int i = 0; i < 17; ++i) {
        cTableCol c;
        c.setReference(cString("v"));
        c.title = cString(std::to_string(i).c_str());
        c.write(tape);
    }
    // The freeze bit announces a block of values for each column after the border byte, so 17 such
    // blocks have to follow.
    putU8(tape, tableFreezeData | tableVerticalLines);
    putU32(tape, 0);
    putI16(tape, 2);
    for (int i = 0; i < 6; ++i) putU8(tape, 0);
    putI16(tape, 1);
    putU8(tape, tableBorderNone);
    for (int i = 0; i < 17; ++i) {
        cTableCol c;
        // Borrowed from the program for writeData only, and set back to null before the column
        // goes away.
        c.var = program.var("v");
        c.writeData(tape);
        c.var = nullptr;
    }
    tape.writeByte(objectTypeTable);  // a second object follows
    cTable fresh(&doc, 1);
    fresh.writeTape(tape);
    cTape in = cTape::cTapeOnBuffer(tape.buffer(), tape.position());
    cObjectEntry first, second;
    ASSERT_TRUE(readObjectFromTape(first, in, &doc));
    // This read only works if the first one also consumed the seventeenth column and its values.
    // Skipping them would start the second object in the middle of the first.
    ASSERT_TRUE(readObjectFromTape(second, in, &doc));
    auto* t = static_cast<cTable*>(first.object);
    ASSERT_EQ(t->columnCount(), 16);
    EXPECT_EQ(t->columns()[15].title.str(), "15");
    EXPECT_TRUE(t->isFrozen());
    EXPECT_EQ(t->columns()[15].valueCount(), 2u);
    // 10 is the row count of a fresh table; the first object was written with 2.
    EXPECT_EQ(static_cast<cTable*>(second.object)->rowCount, 10);
    // The entries do not free what was read, so the test deletes both objects.
    delete first.object;
    delete second.object;
}

TEST_F(TableViewerTest, FilesWithDataKeepTheValues) {
    program.vector("v", {1.5, 2.5});
    program.shape("n", typeNumeric, {2, 2, 2});  // rank 3: no data
    // Three kinds of column: one with values to keep, one bound to a variable of too high a rank,
    // and one bound to nothing. The last two come back without a variable, though their columns
    // remain.
    auto t = liveTable({"v", "n", "nothere"});
    const auto plain = writtenBytes([&](cFileStream& s) { return t->writeFile(s) == 1; });
    const auto withData = writtenBytes([&](cFileStream& s) { return t->writeFileWithData(s) == 1; });
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(withData.size(), plain.size());
    EXPECT_FALSE(t->isFrozen());  // the table itself is left alone
    cTable back(&doc, 0);
    ASSERT_TRUE(readBytes(withData, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    ASSERT_EQ(back.columnCount(), 3);
    EXPECT_TRUE(back.isFrozen());
    EXPECT_EQ(back.columns()[0].valueCount(), 2u);
    EXPECT_EQ(back.columns()[0].var->data->realAt(1), 2.5);
    EXPECT_EQ(back.columns()[1].var, nullptr);
    EXPECT_EQ(back.columns()[2].var, nullptr);
    // Read again into the same table: the kept copies are let go first.
    ASSERT_TRUE(readBytes(withData, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    // The same bytes after the flags byte (a read clears the screen-only bits).
    const auto again = writtenBytes([&](cFileStream& s) { return back.writeFile(s) == 1; });
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 18, again.end()), std::vector<uint8_t>(withData.begin() + 18, withData.end()));
}

TEST_F(TableViewerTest, RtfOfATableWithoutColumnsAndRows) {
    cTable t(&doc, 1);
    t.rowCount = 0;
    // Set by hand, so that the cell edge does not depend on a measured font. The 1828 twips are
    // about 32.2 mm, close to 16 characters of 2 mm each.
    t.charWidth = 2.0;
    // Even without columns and rows the output has a head row and one body row, each with a single
    // empty cell.
    EXPECT_EQ(rtf(t),
              "{\\par\\pard\\sb60\\sa60\\plain\\f0\\fs20{\\trowd\\trhdr\\sb120\\sa120"
              "\\clbrdrt\\brdrdb\\clbrdrb\\brdrth\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx1828\\qc\\intbl  \\cell\n"
              "\\row}\n"
              "\\trowd\\clbrdrb\\brdrdb\\clbrdrl\\brdrs\\clbrdrr\\brdrs\\cellx1828\\intbl\\cell\n"
              "\\row}\n");
}

TEST_F(TableViewerTest, RtfCells) {
    program.vector("v", {12345, 2});
    cVar* s = program.shape("s", typeString, {2});
    s->data->setStringAt(0, cString("a{b}"));
    s->data->setStringAt(1, cString(""));
    auto t = liveTable({"v", "s"});
    t->columns()[0].format = 2;
    t->columns()[0].padding = 1;
    // One row more than either column has values, to show how cells beyond the end come out.
    t->rowCount = 3;
    // Without the vertical lines no left or right border stands between the bottom border and
    // cellx, which the check for the lines between rows relies on.
    t->style = tableHorizontalLines;
    t->charWidth = 2.0;
    const std::string r = rtf(*t);
    // 12345 in powers of ten with two decimals is 1.23 times 10 to the 4. Numbers are
    // right-aligned and have their padding of 1 as one hard space behind them; strings are
    // left-aligned with theirs in front, two by default.
    EXPECT_NE(r.find("\\qr\\intbl 1.23{\\f2 \xB4}10{\\super 4}\\~\\cell\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\\ql\\intbl \\~\\~a\\{b\\}\\cell\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\\ql\\intbl \\~\\~ \\cell\n"), std::string::npos) << r;      // an empty string
    EXPECT_NE(r.find("\\clbrdrb\\brdrs\\cellx"), std::string::npos) << r;         // rows between
    EXPECT_NE(r.find("\\qr\\intbl  \\~\\cell\n"), std::string::npos) << r;  // beyond the values
    EXPECT_EQ(r.substr(r.size() - 6), "\\row}\n");
}

}  // namespace
