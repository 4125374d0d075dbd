// The laid-out synthetic document of the layout tests.
#include "layoutFixture.h"

#include "doceditor/paraPositions.h"
#include "platform/font/zFontCatalogue.h"

// Builds a document whose layout can be worked out by hand, and runs or requests layout passes on
// it. Setup fixes the font, scales, paper and styles; building the text then notes where the main
// paragraphs begin, and the other helpers count from there. Lay the main text out before reading
// line starts or requesting a pass from a line, since both walk the line records.
void layoutFixture::SetUp() {
    doc.setWindow(&window);
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 167, 660, 160)});
    installed.add("Times New Roman");
    cDocInfo& info = doc.info();
    info.fonts.findOrAdd("Times New Roman", 0);
    info.hScale = info.vScale = info.layoutScale = 10;
    info.printerHScale = info.printerVScale = 10;
    info.paperWidth = 210;
    info.paperHeight = 297;
    // Entries 1 and 3 cut the height: 297 - 2 * 25.4 leaves 246.2 mm.
    info.margins[0] = info.margins[2] = 31.75;
    info.margins[1] = info.margins[3] = 25.4;
    info.defaultTabInterval = 12.7;
    info.deviceOriginY = 1;
    zDisplayCaps caps;
    // 254 pixels per inch is 10 a millimetre, matching the scales above, so pixels and layout
    // units agree.
    caps.dpiX = caps.dpiY = 254;
    screen = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, caps);
    drawing = std::make_unique<cLineDisplay>(*screen, info, installed, false);
    doc.lineContext().device = doc.lineContext().drawing = drawing.get();
    doc.lineContext().date = &date;
    info.objects = &objects;
    objects.setOwner(&info);
    cStyleAttr plain;
    plain.chr = {0, plainSize, 0, 0, 0xEA};
    plain.para.align = 0;
    plain.para.spaceBefore = plain.para.spaceAfter = plain.para.lineSpacing = 0;
    plain.para.leftIndent = plain.para.rightIndent = plain.para.firstIndent = 0;
    plain.para.keep = 0;
    for (int i = 0; i < styleCount; ++i) *info.styles.styleAt(i) = plain;
    doc.setViewMargins(false);
    doc.computePageGeometry();
    doc.computeNormalViewScale();
}

// The document outlives this call, so its pointers to the display are cleared before the display
// is destroyed.
void layoutFixture::TearDown() {
    doc.lineContext().device = doc.lineContext().drawing = nullptr;
    drawing.reset();
    zFontCatalogue::useInstalled();
}

// A failed assertion leaves only this function; the calling test runs on.
void layoutFixture::build(const std::vector<std::string>& mainText) {
    for (docSection s : {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                         docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter}) {
        // Read before the append, the count is the index the new paragraph gets.
        doc.sections()[recordOrderOf(s)].area.firstPara = doc.lineCount();
        ASSERT_TRUE(doc.appendParagraph("", 0));
        ASSERT_TRUE(doc.insertSectionEnd(doc.lineCount()));
    }
    mainFirst = doc.lineCount();
    for (const std::string& t : mainText) ASSERT_TRUE(doc.appendParagraph(t.data(), int32_t(t.size())));
    ASSERT_TRUE(doc.insertSectionEnd(doc.lineCount()));
    doc.setPageStart(0, mainFirst, 0);
    window.calls.clear();
}

void layoutFixture::layOutMain() {
    // This takes the section's command order, while the section records above are indexed by
    // record order.
    doc.relayoutSection(commandOrderOf(docSection::main), -1);
    doc.runLayoutPass();
}

std::vector<int32_t> layoutFixture::starts(int32_t mainIndex) {
    std::vector<int32_t> out;
    for (const cDocLine* l = spec(mainIndex).lines; l; l = l->next) out.push_back(l->start);
    return out;
}

void layoutFixture::requestFrom(uint8_t kind, int32_t mainIndex, int32_t line, int32_t endIndex) {
    doc.request().clear();
    doc.request().kind = kind;
    doc.request().startParagraph = para(mainIndex);
    doc.request().startLine = line;
    doc.request().endParagraph = para(endIndex);
    double y = spec(mainIndex).topY;
    const cParaView view{doc.paraText(para(mainIndex)), doc.paraLength(para(mainIndex)), &spec(mainIndex)};
    for (int32_t i = 0; i < line; ++i) y += paraLineAdvance(view, i, doc.info());
    doc.request().startY = y;
    const double pitch = doc.pagePitch();
    // The cast drops the fraction, so pages count from 0: one and a half pitches down is page 1.
    doc.request().page = int32_t(y / pitch);
    window.calls.clear();
    doc.startLayoutPass();
}
