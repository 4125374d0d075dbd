// RTF and plain-text export: a new Report's exact RTF, the RTF of each in-band code, page
// setup and the header and footer groups, style and attribute words, the line-length rule,
// objects on lines of their own, a file export equal to the tape's, every export read by a
// strict tokenizer and one document opened by a real RTF reader; the plain text and raw range
// forms of paragraphs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "docmodel/cDate.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/cDocEditor.h"
#include "doceditor/docExport.h"
#include "doceditor/rtfTokens.h"
#include "graph/cGraph.h"
#include "objects/cObject.h"
#include "objects/objectFactory.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Paragraph bytes of the in-band codes.
std::string code(uint8_t c, const std::string& body) { return std::string(1, char(c)) + body + std::string(1, '\0'); }
std::string number(int n) {
    uint8_t b[2];
    writeTwoDigit(b, n);
    return std::string(reinterpret_cast<char*>(b), 2);
}
std::string tabCode() { return code(codeTab, "    "); }
std::string figure(int n) { return code(codeFigureNumber, number(n)); }
std::string anchor(int object) { return code(codeAnchor, number(object)); }

std::string textOf(const cTape& t) { return std::string(reinterpret_cast<const char*>(t.buffer()), t.position()); }

// An object that writes a marker as its RTF and plain text.
class markerObject : public cObject {
public:
    markerObject(uint8_t id, const char* rtfText) : id_(id), rtf_(rtfText) {}
    uint8_t typeId() override { return id_; }
    void typeName(cString& name) override { name = "Marker"; }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 1; }
    int32_t writeRtf(cTape& out) override {
        out.write(rtf_.data(), rtf_.size());
        return 1;
    }
    void writeText(cTape& t) override { t.write("[obj]", 5); }

private:
    uint8_t id_;
    std::string rtf_;
};

constexpr docSection storeOrder[sectionCount] = {docSection::defaultHeader, docSection::firstHeader,
                                                 docSection::evenHeader,    docSection::defaultFooter,
                                                 docSection::firstFooter,   docSection::evenFooter,
                                                 docSection::main};

struct docExport : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;
    std::unique_ptr<cDocEditor> ed;

    void SetUp() override {
        // The standard fonts are installed, but the displays know none of them.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial", "Symbol", "Courier New"}, {});
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
        ed = std::make_unique<cDocEditor>(frame.get(), nullptr, options);
    }
    void TearDown() override {
        ed.reset();
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    // The seven sections in the store's order, each of these paragraphs (none: one empty one).
    void build(const std::vector<std::vector<std::string>>& texts) {
        for (int32_t s = 0; s < sectionCount; ++s) {
            const int32_t first = ed->doc().lineCount();
            std::vector<std::string> paras = s < int32_t(texts.size()) ? texts[size_t(s)] : std::vector<std::string>{};
            if (paras.empty()) paras.push_back("");
            for (const std::string& p : paras) ASSERT_TRUE(ed->doc().appendParagraph(p.data(), int32_t(p.size())));
            ASSERT_TRUE(ed->doc().insertSectionEnd(ed->doc().lineCount()));
            if (storeOrder[s] == docSection::main) ed->doc().setPageStart(0, first, ed->doc().pages().at(0).firstLine);
            else ed->doc().sections()[recordOrderOf(storeOrder[s])].area.firstPara = first;
        }
    }
    void buildMain(const std::vector<std::string>& paras) { build({{}, {}, {}, {}, {}, {}, paras}); }
    cParaSpec& mainSpec(int32_t i) { return *ed->doc().paraSpec(ed->doc().pages().at(0).firstPara + i); }
    // The export, which must read cleanly.
    std::string rtf() {
        cTape out(0);
        EXPECT_TRUE(ed->doc().writeRtfDocument(out));
        const std::string text = textOf(out);
        const auto problems = rtfProblems(text);
        EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << text;
        return text;
    }
    // What follows the page setup's line feed, without the document's closing brace.
    std::string body() {
        const std::string all = rtf();
        const size_t setup = all.find("\\sectd");
        const size_t from = all.find('\n', setup) + 1;
        return all.substr(from, all.size() - from - 1);
    }
};
}  // namespace

TEST_F(docExport, TheEmptyReportWritesItsExactRtf) {
    ASSERT_TRUE(ed->doc().createEmptySections());
    EXPECT_EQ(rtf(),
              "{\\rtf1\\ansi\\deflang1033\\deff0{\\fonttbl{\\f0\\fnil Times New Roman;}{\\f1\\fnil Arial;}"
              "{\\f2\\fnil Symbol;}{\\f3\\fnil Courier New;}}\n"
              "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red192\\green192\\blue192;}\n"
              "{\\stylesheet{\\snext0 Normal;}\n"
              "{\\s1\\keep\\keepn\\sb200\\sa40\\f1\\b\\sbasedon0\\snext0 MainTitle;}"
              "{\\s2\\keep\\keepn\\sb80\\f1\\fs20\\b\\sbasedon0\\snext0 SubTitle;}"
              "{\\s3\\keep\\f1\\fs20\\sbasedon0\\snext0 Caption;}{\\s4\\sbasedon0\\snext4 User1;}\n"
              "{\\s5\\sbasedon0\\snext5 User2;}{\\s6\\sbasedon0\\snext6 User3;}{\\s7\\sbasedon0\\snext7 User4;}}\n"
              "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440\\widowctrl\\sectd\n"
              "\\pard\\plain \\par}");
}

TEST_F(docExport, InBandCodesBecomeRtfWhateverTheLayout) {
    struct row {
        std::string text, rtf;
    };
    const std::vector<row> rows = {
        {"x" + code(codeStyleBits, "\xDF") + "y", "\\pard\\plain x\\b y\\par"},
        {"a\\b{c}", "\\pard\\plain a\\\\b\\{c\\}\\par"},
        {"a" + tabCode() + "b", "\\pard\\plain a\\tab b\\par"},
        {"a\x0D" "b\x0B" "c\x0C", "\\pard\\plain a\\line b\\~c\\page \\par"},
        {"see " + figure(3) + ", " + code(codeTableNumber, number(5)) + " and " + code(codeReferenceNumber, number(7)),
         "\\pard\\plain see Figure 3, Table 5 and 7\\par"},
        {code(codeFigureField, "-") + code(codeReferenceField, "_") + code(codeTableField, "12"),
         "\\pard\\plain ?_12\\par"},
        {"p" + code(codePageNumber, "") + code(codeDate, "!"), "\\pard\\plain p\\chpgn \\chdate \\par"},
        {"caf\xE9", "\\pard\\plain caf\xE9\\par"},
        // A code cut short at the end stops the text; an unknown control byte writes nothing.
        {"a\x06" "b" + std::string(1, char(codeFont)), "\\pard\\plain ab\\par"},
        // A run back to the style's own attributes is a \plain, an offset and a colour words.
        {code(codeSize, std::string(1, char(32 + 18))) + "big" + code(codeSize, "\xFF") + "n",
         "\\pard\\plain \\fs36 big\\plain n\\par"},
        {code(codeVpos, std::string(1, char(3 - 113 + 256))) + "2" + code(codeColor, std::string(1, char(32 + 2))) + "g",
         "\\pard\\plain \\sub 2\\cf3 g\\par"},
    };
    for (const row& r : rows) {
        ed->doc().clear();
        buildMain({r.text});
        EXPECT_EQ(body(), r.rtf) << r.text;
    }
}

TEST_F(docExport, PageSetupAndHeaderAndFooterGroups) {
    // A 15 mm header, a header of one empty paragraph: no group; the footer's text: a group.
    // A footer whose first paragraph is empty still has a group when more paragraphs follow.
    build({{""}, {}, {}, {"", "F"}, {}, {}, {"body"}});
    ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].distance = 15;
    std::string all = rtf();
    EXPECT_NE(all.find("\\widowctrl\\sectd\\headery850\n{\\footer\\pard\\plain \\par\nF\\par}\n\\pard\\plain body\\par}"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("\\footery"), std::string::npos);
    EXPECT_EQ(all.find("{\\header"), std::string::npos);

    // Only the first-page footer: the title page's header group carries the default header.
    ed->doc().clear();
    ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].distance = 12.7;
    build({{"H"}, {}, {}, {""}, {"first", "foot"}, {}, {"body"}});
    ed->doc().sections()[recordOrderOf(docSection::firstFooter)].enabled = 1;
    ed->doc().pass().avoidWidows = 0;
    all = rtf();
    EXPECT_NE(all.find("\\margb1440\\sectd\\titlepg\n{\\headerf\\pard\\plain H\\par}\n"
                       "{\\footerf\\pard\\plain first\\par\nfoot\\par}\n{\\header\\pard\\plain H\\par}\n"
                       "\\pard\\plain body"),
              std::string::npos)
        << all;

    // Facing pages: right pages take the default variants, left ones the even-page ones.
    ed->doc().sections()[recordOrderOf(docSection::firstFooter)].enabled = 0;
    ed->doc().sections()[recordOrderOf(docSection::evenHeader)].enabled = 1;
    ed->doc().sections()[recordOrderOf(docSection::defaultFooter)].distance = 10;
    ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].distance = 15;
    ed->doc().paraSpec(ed->doc().sections()[recordOrderOf(docSection::evenHeader)].area.firstPara)->chr.size = 30;
    ASSERT_TRUE(ed->doc().insertChars(ed->doc().sections()[recordOrderOf(docSection::evenHeader)].area.firstPara, 0, "E", 1));
    all = rtf();
    EXPECT_NE(all.find("\\headery850\\footery567\\facingp\n{\\headerr\\pard\\plain H\\par}\n{\\headerl\\pard\\plain\\fs60 E\\par}\n"
                       "\\pard\\plain body"),
              std::string::npos)
        << all;
}

TEST_F(docExport, StyleAndAttributeWordsOnlyWhereTheReaderNeedsThem) {
    buildMain({"one", "two", "three", "four", "five"});
    mainSpec(1).para.align = 1;   // centred: words added
    mainSpec(2).para.align = 1;   // the same: nothing
    mainSpec(3).style = 1;        // another style
    mainSpec(4).style = 1;
    mainSpec(4).chr.biu = 0xEF;   // bold off in a bold style: words added
    EXPECT_EQ(body(),
              "\\pard\\plain one\\par\n\\qc two\\par\nthree\\par\n\\pard\\plain\\s1\\keep\\keepn\\sb200\\sa40\\f1\\b four\\par\n"
              "\\keep\\keepn\\b0 five\\par");

    // Back to the base: \pard before the paragraph's words.
    mainSpec(4).style = 0;
    mainSpec(4).chr.biu = 0xFF;
    mainSpec(3).style = 0;
    mainSpec(3).para.align = 1;
    EXPECT_EQ(body(), "\\pard\\plain one\\par\n\\qc two\\par\nthree\\par\nfour\\par\n\\pard five\\par");
}

TEST_F(docExport, LongParagraphsBreakAfterTheFirstBlankPastTwoHundred) {
    const std::string solid(300, 'x');
    std::string words;
    while (words.size() < 300) words += "word ";
    buildMain({solid, words});
    const std::string b = body();
    const std::string first = "\\pard\\plain " + solid + "\\par\n";
    ASSERT_EQ(b.substr(0, first.size()), first);
    // The second paragraph's line starts after the LF between paragraphs; its first line ends
    // with the first blank that passes 200 characters.
    const std::string second = b.substr(first.size());
    const size_t lf = second.find('\n');
    ASSERT_NE(lf, std::string::npos);
    EXPECT_GT(lf, 200u);
    EXPECT_LE(lf, 206u);
    EXPECT_EQ(second[lf - 1], ' ');
}

TEST_F(docExport, FontNamesAreEscapedAndTheTokenizerHoldsThemToRtf) {
    ASSERT_TRUE(ed->doc().createEmptySections());
    ASSERT_GE(ed->doc().fonts().findOrAdd("Semi;colon {x}\\", 1), 4);
    ed->doc().fonts().item(4)->used = 1;
    const std::string all = rtf();
    EXPECT_NE(all.find("{\\f4\\fnil Semi\\'3bcolon \\{x\\}\\\\;}"), std::string::npos) << all;
    // The tokenizer itself refuses what a reader would misread.
    EXPECT_FALSE(rtfProblems("{\\rtf1 a}}").empty());
    EXPECT_FALSE(rtfProblems("{\\rtf1 {\\pict\\wmetafile8 0a1}}").empty());
    EXPECT_FALSE(rtfProblems("{\\rtf1 \\bogus}").empty());
    EXPECT_FALSE(rtfProblems("{\\rtf1 {a}").empty());
}

TEST_F(docExport, GraphsStandOnLinesOfTheirOwnAndEquationsDoNot) {
    const int32_t graph = ed->doc().objects().add(new markerObject(objectTypeGraph, "{\\pict\\wmetafile8 0102}"));
    const int32_t equation = ed->doc().objects().add(new markerObject(objectTypeEquation, "{\\pict\\wmetafile8 0304}"));
    ASSERT_EQ(graph, 0);
    ASSERT_EQ(equation, 1);
    buildMain({"a" + anchor(graph) + "b", "c" + anchor(equation) + "d", "n" + code(codeEquationNumber, number(4) + number(1)),
               anchor(7) + "gone"});
    EXPECT_EQ(body(), "\\pard\\plain a\n{\\pict\\wmetafile8 0102}\nb\\par\n"
                      "c{\\pict\\wmetafile8 0304}d\\par\n"
                      "n\n{\\pict\\wmetafile8 0304} (4)\n\\par\n"
                      "gone\\par");

    // An equation kind that writes its own numbered picture is asked instead.
    cObjectKind kind;
    kind.typeId = objectTypeEquation;
    kind.makeForDocument = [](cDocInfo*) -> cObject* { return nullptr; };
    kind.makePrototype = []() -> cObject* { return nullptr; };
    kind.writeNumberedRtf = [](cObject&, cTape& out, int32_t n) -> int32_t {
        const std::string s = "{\\pict\\wmetafile8 0" + std::to_string(n) + "}";
        out.write(s.data(), s.size());
        return 1;
    };
    ASSERT_TRUE(registerObjectKind(kind));
    const std::string b = body();
    unregisterObjectKind(objectTypeEquation);
    EXPECT_NE(b.find("n\n{\\pict\\wmetafile8 04}\n\\par"), std::string::npos) << b;
}

TEST_F(docExport, AFileExportHoldsTheTapesBytesAcrossSpills) {
    // Well over the quarter megabyte the file export hands on at a time.
    std::vector<std::string> paras;
    for (int i = 0; i < 4000; ++i) paras.push_back("Paragraph " + std::to_string(i) + " " + std::string(150, 'q') + " {}");
    buildMain(paras);
    const std::string expected = rtf();
    ASSERT_GT(expected.size(), 600000u);
    const std::string path = (std::filesystem::temp_directory_path() / "cav_export.rtf").string();
    {
        cFileStream s(path.c_str(), 's');
        ASSERT_TRUE(ed->doc().writeRtfDocument(s));
        ASSERT_TRUE(s.close());
    }
    std::string got;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        for (int c; (c = std::fgetc(f)) != EOF;) got.push_back(char(c));
        std::fclose(f);
    }
    std::remove(path.c_str());
    EXPECT_TRUE(got == expected) << got.size() << " bytes, expected " << expected.size();
}

TEST_F(docExport, AReaderOpensADocumentWithStylesRunsFieldsAndHeaders) {
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    // A real graph: its picture is hex data the tokenizer checks and the reader passes over.
    auto* graph = new cGraph(&ed->doc().info(), 1);
    graph->setWidth(60);
    graph->setHeight(40);
    ASSERT_EQ(ed->doc().objects().add(graph), 0);
    build({{"Running head " + code(codePageNumber, "")}, {}, {}, {"Page foot"}, {}, {},
           {"Results of the run", "Mass" + tabCode() + "12.5 kg", "Plot " + anchor(0) + " below",
            "See " + figure(3) + " and " + code(codeFigureField, "-") + " " + code(codeDate, "!"),
            "Plain " + code(codeStyleBits, "\xDF") + "bold" + code(codeStyleBits, "\xFF") + " back {braces} \\ end"}});
    mainSpec(0).style = 1;
    const std::string text = rtf();
    const auto readerFolder = std::filesystem::temp_directory_path() / "cav_reader";
    std::filesystem::create_directories(readerFolder);
    const std::string path = (readerFolder / "reader.rtf").string();
    {
        cFileStream s(path.c_str(), 's');
        ASSERT_TRUE(ed->doc().writeRtfDocument(s));
        ASSERT_TRUE(s.close());
    }
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    std::filesystem::copy_file(path, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/export.rtf",
                               std::filesystem::copy_options::overwrite_existing);
    std::string shown;
    // unrtf writes the pictures it meets into its working folder: run it beside the file.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (FILE* p = popen(("cd '" + folder + "' && unrtf --text '" + path + "' 2>&1").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) shown.append(buf, n);
        pclose(p);
    }
    std::filesystem::remove_all(readerFolder);
    // The reader shows the body; it passes over header and footer groups in every output form.
    EXPECT_NE(text.find("{\\pict\\wmetafile8"), std::string::npos);
    for (const char* expected : {"Results of the run", "Mass", "12.5 kg", "Plot", "below", "See Figure 3 and ?",
                                 "Plain bold back {braces} \\ end"})
        EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
    // Our own reader agrees on the body and shows the header and footer.
    const std::string visible = rtfVisibleText(text);
    for (const char* expected : {"Running head \n", "Page foot\n", "Mass\t12.5 kg\n", "See Figure 3 and ? \n"})
        EXPECT_NE(visible.find(expected), std::string::npos) << expected << "\n" << visible;
}

TEST_F(docExport, PlainTextShowsWhatAReaderSees) {
    cDate date;
    ed->doc().objects().add(new markerObject(objectTypeGraph, ""));
    struct row {
        std::string text;
        int32_t from, to;
        std::string plain;
    };
    const std::vector<row> rows = {
        {"abc", 0, 99, "abc\r\n"},
        {"xabcx", 1, 4, "abc\r\n"},
        {"a" + tabCode() + "b\x0B" "c\x0D" "d\x0C", 0, 99, "a\tb cd\r\n"},
        {code(codeStyleBits, "\xDF") + "bold" + code(codeEquationNumber, number(1) + number(0)), 0, 99, "bold\r\n"},
        {figure(3) + " " + code(codeTableNumber, number(2)) + " " + code(codeReferenceNumber, number(9)), 0, 99,
         "Figure 3 Table 2 9\r\n"},
        {code(codeFigureField, "-") + code(codeTableField, "_") + code(codeReferenceField, "14") + "!", 0, 99, "?_14!\r\n"},
        {"p" + code(codePageNumber, "") + anchor(0), 0, 99, "p#[obj]\r\n"},
        {code(codeDate, std::string(1, char(32 + 9))) + ".", 0, 99, ".\r\n"},
    };
    for (const row& r : rows) {
        cParaSpec spec;
        const cParaView para{reinterpret_cast<const uint8_t*>(r.text.data()), int32_t(r.text.size()), &spec};
        cTape out(0);
        writeParagraphPlainText(para, out, r.from, r.to, ed->doc().objects(), &date);
        EXPECT_EQ(textOf(out), r.plain) << r.text;
    }
    // A date field shows today's text of its format.
    const std::string dated = code(codeDate, std::string(1, char(32 + 1)));
    cParaSpec spec;
    cTape out(0);
    writeParagraphPlainText({reinterpret_cast<const uint8_t*>(dated.data()), int32_t(dated.size()), &spec}, out, 0, 99,
                            ed->doc().objects(), &date);
    EXPECT_EQ(textOf(out), std::string(date.dateText(1).data()) + "\r\n");
    // A line that is no paragraph writes nothing.
    cTape none(0);
    writeParagraphPlainText({reinterpret_cast<const uint8_t*>("x"), 1, nullptr}, none, 0, 9, ed->doc().objects(), &date);
    EXPECT_EQ(none.position(), 0u);
}

TEST_F(docExport, RawRangesEndWithALineFeedWhenTheyPassTheParagraphsEnd) {
    const std::string text = "xabcx";
    const cParaView para{reinterpret_cast<const uint8_t*>(text.data()), 5, nullptr};
    struct row { int32_t from, to; std::string raw; };
    for (const row& r : std::vector<row>{{1, 4, "abc"}, {1, 5, "abcx"}, {1, 6, "abcx\n"}, {5, 6, "\n"}}) {
        cTape out(0);
        writeParagraphRange(para, out, r.from, r.to);
        EXPECT_EQ(textOf(out), r.raw) << r.from << " " << r.to;
    }
    cTape empty(0);
    writeParagraphRange({nullptr, 0, nullptr}, empty, 0, 1);
    EXPECT_EQ(textOf(empty), "\n");
}
