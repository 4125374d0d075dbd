// Document files: a new Report's bytes, the format-only and stand-alone forms, reading back
// byte for byte, damaged files that leave seven empty sections with recording on, and the
// fixed colours loading takes from the options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/headerSections.h"
#include "docmodel/cDocSettings.h"
#include "doceditor/cDocEditor.h"
#include "platform/gdi/zDisplay.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "progfile/progFileHeader.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
using bytes = std::vector<uint8_t>;

class filedDocEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    std::vector<int32_t> queued;
    int32_t saves = 0;
    void queueDocCommand(int32_t code, int32_t, int32_t) override { queued.push_back(code); }
    void markSaved() override { ++saves; }
};

struct docFiles : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::string path = (std::filesystem::temp_directory_path() / "cav_docfiles.rep").string();

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial"}, {});
        frame = openTestFrame(t);
        options.foreground = zRgb(0, 0, 0);
        options.background = zRgb(255, 255, 255);
        clearBeepLog();
    }
    void TearDown() override {
        std::remove(path.c_str());
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    std::unique_ptr<filedDocEditor> make(bool sections = true) {
        auto ed = std::make_unique<filedDocEditor>(frame.get(), nullptr, options);
        ed->move(0, 0, 600, 400);
        if (sections) {
            EXPECT_TRUE(ed->doc().createEmptySections());
        }
        return ed;
    }
    template <class F> bytes save(F&& write) {
        cFileStream s(path.c_str(), 'w');
        EXPECT_TRUE(write(s));
        EXPECT_TRUE(s.close());
        return fileBytes();
    }
    bytes fileBytes() {
        bytes out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
            std::fclose(f);
        }
        return out;
    }
    void writeFile(const bytes& b) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    int32_t load(filedDocEditor& ed) {
        cFileStream s(path.c_str(), 'r');
        int32_t rc = ed.doc().loadDocument(s);
        s.close();
        return rc;
    }
};

const bytes emptySection = [] {
    bytes b = {5, 0, 0, 0};
    return b;
}();
}  // namespace

TEST_F(docFiles, NewReportSavesItsGoldenBytes) {
    auto ed = make();
    const bytes full = save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    ASSERT_EQ(full.size(), 611u);
    const bytes head = {0x0b, 0x71, 0x18, 0x02, 0x00, 0x02, 0x00, 0x66, 0x66, 0x66, 0x66, 0x66,
                        0x66, 0x29, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x6a, 0x40};
    EXPECT_EQ(bytes(full.begin(), full.begin() + 23), head);
    EXPECT_EQ(ed->saves, 1);
    // Seven sections of one empty paragraph: header 05 00 00 00, the tag-6 and tag-7 records,
    // then 05 FF FF.
    const size_t sectionSize = 4 + 21 + 6 + 3;
    size_t at = full.size() - 7 * sectionSize;
    for (int sec = 0; sec < 7; ++sec, at += sectionSize) {
        EXPECT_EQ(bytes(full.begin() + long(at), full.begin() + long(at) + 4), emptySection) << sec;
        EXPECT_EQ(full[at + 4], 6) << sec;
        EXPECT_EQ(full[at + 25], 7) << sec;
        EXPECT_EQ(bytes(full.begin() + long(at) + 31, full.begin() + long(at) + 34), (bytes{5, 0xFF, 0xFF})) << sec;
    }

    const bytes formatOnly = save([&](cFileStream& s) { return ed->doc().saveFormatOnly(s); });
    ASSERT_EQ(formatOnly.size(), 370u);
    // The format-only bit joins the document's own flags.
    EXPECT_EQ(formatOnly[1] | (formatOnly[2] << 8), 0x2000 | 0x1871);
    EXPECT_EQ(bytes(formatOnly.begin() + 3, formatOnly.end()), bytes(full.begin() + 3, full.begin() + 370));
    EXPECT_EQ(ed->saves, 1);  // the format-only form leaves the saved mark alone
}

TEST_F(docFiles, SavedDocumentReadsBackByteForByte) {
    options.usePrinterPage = 0;
    auto ed = make();
    ed->doc().sections()[recordOrderOf(docSection::firstHeader)].enabled = 1;
    ed->doc().info().paperWidth = 215.9;
    const int32_t main = ed->doc().pages().at(0).firstPara;
    ASSERT_TRUE(ed->doc().insertChars(main, 0, "Result\x1b\x21\x00 ok", 10));
    const bytes first = save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });

    auto back = make(false);
    ASSERT_EQ(load(*back), 1);
    EXPECT_EQ(back->doc().lineCount(), 14);
    EXPECT_EQ(back->doc().sections()[recordOrderOf(docSection::firstHeader)].enabled, 1);
    EXPECT_EQ(back->queued.back(), docCmdRefreshToolBar);
    EXPECT_TRUE(back->doc().opManager().isRecording());
    EXPECT_EQ(save([&](cFileStream& s) { return back->doc().saveToProgramFile(s); }), first);
}

TEST_F(docFiles, FormatOnlyReadsAsEmptySectionsWithTablesAndPage) {
    options.usePrinterPage = 0;
    auto ed = make();
    ed->doc().info().margins[0] = 20;
    ed->doc().info().paperHeight = 279.4;
    ASSERT_GE(ed->doc().colors().append(10, 20, 30), 3);
    save([&](cFileStream& s) { return ed->doc().saveFormatOnly(s); });

    auto back = make(false);
    ASSERT_EQ(load(*back), 1);
    EXPECT_EQ(back->doc().lineCount(), 14);
    for (int32_t line = 0; line < 14; line += 2) {
        EXPECT_NE(back->doc().paraSpec(line), nullptr) << line;
        EXPECT_EQ(back->doc().lineLength(line), 0);
        EXPECT_EQ(back->doc().paraSpec(line + 1), nullptr) << line;
    }
    EXPECT_EQ(back->doc().info().margins[0], 20);
    EXPECT_EQ(back->doc().info().marginsInEffect[0], 20);
    EXPECT_EQ(back->doc().info().paperHeight, 279.4);
    EXPECT_EQ(back->doc().colors().count(), 4);
    EXPECT_EQ(back->doc().fonts().count(), ed->doc().fonts().count());
    EXPECT_EQ(back->doc().styles().count(), ed->doc().styles().count());
}

TEST_F(docFiles, LoadingTakesFixedColoursFromTheOptions) {
    auto ed = make();
    save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    options.foreground = options.background = zRgb(192, 192, 192);
    auto back = make(false);
    ASSERT_EQ(load(*back), 1);
    const cColorEntry &fore = back->doc().colors().at(0), &backColor = back->doc().colors().at(1), &grey = back->doc().colors().at(2);
    EXPECT_EQ(fore.r, 192);
    EXPECT_EQ(backColor.r, 63);  // equal colours: the background is the foreground inverted
    EXPECT_EQ(grey.r, 192);
    EXPECT_EQ(back->doc().colors().firstUser(), 3);
}

TEST_F(docFiles, StandAloneFileHasTheProgramHeaderInFront) {
    auto ed = make();
    const bytes doc = save([&](cFileStream& s) {
        cProgFileHeader header;
        header.init(false);
        header.flags |= headerStandalone;
        return header.write(s) && ed->doc().saveToDocumentFile(s);
    });
    ASSERT_EQ(doc.size(), 683u);
    EXPECT_EQ(doc[40], 0x67);
    EXPECT_EQ(doc[72], cDocSettings::tag);
}

// A default tab interval narrower than a tenth of a millimetre (one damaged byte) is raised to
// it at reading; no default stops (0) stays as it is; a page of no width is laid out on a page
// wider than its margins.
TEST_F(docFiles, TinySpacingsAreRaisedAtReading) {
    auto ed = make();
    const bytes good = save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    auto putF64 = [](bytes& b, size_t at, double v) { std::memcpy(&b[at], &v, 8); };
    const struct {
        const char* what;
        double tab, width;
        double tabRead;
    } cases[] = {{"denormal", 3.5e-307, 210, 0.1}, {"1e-9 both", 1e-9, 1e-9, 0.1}, {"none", 0, -5, 0}, {"no page", 12.7, 0, 12.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bytes b = good;
        b[2] &= uint8_t(~0x08);  // the page as stored, not the printer's
        putF64(b, 7, c.tab);     // after the tag, the flags and the two offsets
        putF64(b, 15, c.width);  // the paper width follows
        writeFile(b);
        auto back = make(false);
        ASSERT_EQ(load(*back), 1);
        const cDocInfo& info = back->doc().info();
        EXPECT_EQ(info.defaultTabInterval, c.tabRead);
        EXPECT_GT(info.paperWidth, info.margins[0] + info.margins[2]);
    }
}

TEST_F(docFiles, DamagedFilesFailWholeAndLeaveSevenEmptySections) {
    auto ed = make();
    const int32_t main = ed->doc().pages().at(0).firstPara;
    ASSERT_TRUE(ed->doc().insertChars(main, 0, "hello", 5));
    const bytes good = save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    const size_t mainHeader = good.size() - (31 + 5 + 3);  // main: "hello", then the end record

    struct damage {
        const char* what;
        bytes file;
    };
    std::vector<damage> cases;
    {
        // The last paragraph announces 5 bytes and only 3 are there.
        bytes b(good.begin(), good.begin() + long(mainHeader) + 31 + 3);
        cases.push_back({"short text", b});
    }
    {
        bytes b = good;
        b[0] = 12;
        cases.push_back({"settings tag", b});
    }
    {
        bytes b = good;
        b[mainHeader] = 9;
        cases.push_back({"paragraph tag", b});
    }
    {
        bytes b = good;
        b[mainHeader + 1] = 0xFE, b[mainHeader + 2] = 0xFF;  // -2
        cases.push_back({"negative length", b});
    }
    {
        bytes b = good;
        b[mainHeader + 1] = 0x00, b[mainHeader + 2] = 0x7F;  // 32512 with the file ending long before
        cases.push_back({"length past the end", b});
    }
    {
        bytes b = good;
        b[mainHeader + 1] = 0xFF, b[mainHeader + 2] = 0x7F;  // over the paragraph limit
        b.resize(b.size() + 40000, ' ');
        cases.push_back({"oversized paragraph", b});
    }
    // Lengths no page holds: not a number, or far beyond any page (they once reached the layout
    // and the RTF export as casts out of range).
    const uint8_t nanF64[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, nanF32[4] = {0, 0, 0xC0, 0x7F},
                  hugeF32[4] = {0xCA, 0xF2, 0x49, 0x71};  // 1e30
    {
        bytes b = good;
        std::copy(nanF64, nanF64 + 8, b.begin() + 15);
        cases.push_back({"paper width not a number", b});
    }
    {
        bytes b = good;
        std::copy(nanF32, nanF32 + 4, b.begin() + long(mainHeader) + 10);
        cases.push_back({"left indent not a number", b});
    }
    {
        bytes b = good;
        std::copy(hugeF32, hugeF32 + 4, b.begin() + long(mainHeader) + 18);
        cases.push_back({"first indent 1e30", b});
    }
    for (const damage& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.file);
        auto back = make(false);
        EXPECT_EQ(load(*back), 0);
        ASSERT_EQ(back->doc().lineCount(), 14);
        for (int32_t line = 0; line < 14; line += 2) EXPECT_EQ(back->doc().lineLength(line), 0);
        EXPECT_TRUE(back->doc().opManager().isRecording());
        // Later edits undo.
        const int32_t m = back->doc().pages().at(0).firstPara;
        ASSERT_TRUE(back->doc().insertChars(m, 0, "x", 1));
        back->recordEditStep(m, 0, m, 1, 0);
        back->closeUndoStep();
        EXPECT_TRUE(back->canUndo());
        ASSERT_TRUE(back->undo(1));
        EXPECT_EQ(back->doc().lineLength(m), 0);
    }
}

// A style table whose Normal leaves its indents inherited (a damaged or foreign file) is laid
// out with indents of 0: the marker once reached the layout as a length, a cast out of range.
TEST_F(docFiles, IndentsAStyleTableLeavesInheritedAreLaidOutAsZero) {
    auto ed = make();
    ASSERT_TRUE(ed->doc().insertChars(ed->doc().pages().at(0).firstPara, 0, "hello", 5));
    bytes b = save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    // Normal is the table's first style: tag 1, count, then tags 4 and 6 and five bytes.
    const size_t normalIndents = cDocSettings::storedSize + 3 + 2 + 5;
    ASSERT_EQ(b[cDocSettings::storedSize], 1);
    const uint8_t marker[4] = {0x99, 0x76, 0x96, 0xFE};  // -1e38
    for (int i = 0; i < 3; ++i) std::copy(marker, marker + 4, b.begin() + long(normalIndents) + 4 * i);
    // Whole, and with the font record after the styles damaged: the empty sections the failed
    // load leaves are laid out from the styles read.
    cTape styleRecord(0);
    ASSERT_TRUE(ed->doc().styles().write(styleRecord));
    bytes damagedFonts = b;
    const size_t fontTag = cDocSettings::storedSize + styleRecord.position();
    ASSERT_EQ(damagedFonts[fontTag], 2);
    damagedFonts[fontTag] = 9;
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "font record damaged");
        writeFile(whole ? b : damagedFonts);
        auto back = make(false);
        EXPECT_EQ(load(*back), whole ? 1 : 0);
        t.driver().drain(200);
        EXPECT_EQ(back->doc().styles().style(0).para.leftIndent, 0.0f);
        EXPECT_EQ(back->doc().styles().style(0).para.firstIndent, 0.0f);
    }
}

TEST_F(docFiles, LoadedTextPassesTheValidator) {
    auto ed = make();
    const int32_t main = ed->doc().pages().at(0).firstPara;
    ASSERT_TRUE(ed->doc().insertChars(main, 0, "a\x07" "b\x01" "2", 5));
    save([&](cFileStream& s) { return ed->doc().saveToProgramFile(s); });
    auto back = make(false);
    ASSERT_EQ(load(*back), 1);
    // A stray control byte becomes a blank; a code cut short goes to the paragraph's end.
    const int32_t m = back->doc().pages().at(0).firstPara;
    EXPECT_EQ(std::string(back->doc().lineText(m, 0), size_t(back->doc().lineLength(m))), "a b");
}

TEST_F(docFiles, SavingWhileBusyBeepsAndFails) {
    auto ed = make();
    ed->beginBusy();
    cFileStream s(path.c_str(), 'w');
    EXPECT_FALSE(ed->doc().saveToProgramFile(s));
    s.close();
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_EQ(ed->saves, 0);
    EXPECT_TRUE(fileBytes().empty());
}

namespace {
// A document's layout as lines: every paragraph's line starts and heights and its top, and where
// each page begins.
std::vector<std::string> layoutOf(cDocLayout& d) {
    std::vector<std::string> out;
    for (int32_t para = 0; para < d.lineCount(); ++para) {
        std::string lines = std::to_string(para) + ":";
        if (const cParaSpec* spec = d.paraSpec(para)) {
            lines += " top " + std::to_string(spec->topY);
            for (const cDocLine* l = spec->lines; l; l = l->next)
                lines += " " + std::to_string(l->start) + "/" + std::to_string(l->height);
        }
        out.push_back(lines);
    }
    for (int32_t page = 0; page < d.pages().count(); ++page)
        out.push_back("page " + std::to_string(d.pages().at(page).firstPara) + " " +
                      std::to_string(d.pages().at(page).firstLine));
    return out;
}
}  // namespace

// A document needs no window: set up on a display that only measures, it is built, laid out
// and saved, a second one reads the file and lays it out, and both agree byte for byte and
// line for line with the editor over a window that reads the same file; so does the RTF.
TEST_F(docFiles, ADocumentWithoutAWindowLaysOutSavesLoadsAndExportsAsTheEditorDoes) {
    zDisplayCaps caps;
    caps.dpiX = caps.dpiY = 96;
    zDisplay screen(zDisplay::kindWindow, nullptr, caps);

    cDocLayout built;
    built.setUpDocument(options, screen);
    built.takePrinterAndViewScales();
    ASSERT_FALSE(built.shown());
    ASSERT_TRUE(built.appendPage());
    ASSERT_TRUE(appendHeaderAndFooterSections(built, "HEAD", "FOOT"));
    built.setPageStart(0, built.lineCount(), built.pages().at(0).firstLine);
    for (int i = 0; i < 60; ++i) {
        std::string p;
        for (int w = 0; w < 30 + i % 7; ++w) p += "word" + std::to_string(i * 40 + w) + " ";
        ASSERT_TRUE(built.appendParagraph(p.data(), int32_t(p.size())));
    }
    ASSERT_TRUE(built.insertSectionEnd(built.lineCount()));
    built.layOutAll();
    ASSERT_GT(built.pages().count(), 2);
    const bytes file = save([&](cFileStream& s) { return built.saveToDocumentFile(s); });

    cDocLayout read;
    read.setUpDocument(options, screen);
    read.takePrinterAndViewScales();
    ASSERT_TRUE(read.appendPage());
    {
        cFileStream s(path.c_str(), 'r');
        ASSERT_EQ(read.loadDocument(s), 1);
    }
    read.layOutAll();
    EXPECT_EQ(layoutOf(read), layoutOf(built));
    EXPECT_EQ(save([&](cFileStream& s) { return read.saveToDocumentFile(s); }), file);

    cDocEditor ed(frame.get(), nullptr, options, &screen);
    ed.move(0, 0, 600, 400);
    {
        cFileStream s(path.c_str(), 'r');
        ASSERT_EQ(ed.doc().loadDocument(s), 1);
    }
    // The window's queued relayouts, run as the idle runner does.
    for (int guard = 0; (ed.doc().passPending() || ed.commandsQueued()) && guard < 1000000; ++guard) ed.runIdle();
    EXPECT_EQ(layoutOf(ed.doc()), layoutOf(built));
    EXPECT_EQ(save([&](cFileStream& s) { return ed.doc().saveToDocumentFile(s); }), file);

    cTape alone, shown;
    ASSERT_TRUE(read.writeRtfDocument(alone));
    ASSERT_TRUE(ed.doc().writeRtfDocument(shown));
    EXPECT_GT(alone.position(), 4000u);
    EXPECT_EQ(bytes(alone.buffer(), alone.buffer() + alone.position()),
              bytes(shown.buffer(), shown.buffer() + shown.position()));
}
