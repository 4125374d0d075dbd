// The synthetic document context of the line-engine tests.
#include "lineFixture.h"

#include "doceditor/paragraphDrivers.h"
#include "platform/font/zFontCatalogue.h"

namespace {
// Sets up a line-breaking context with exact measures and breaks text in it, one line or a whole
// paragraph at a time. Setup must come first, because breaking reads the context through the
// pagination state and takes the fixture's style. A paragraph broken whole keeps its line records,
// which the caret and hit-test helpers then search.
zSyntheticFace face(const char* name, int32_t overhang) {
    zSyntheticFace f = zSyntheticFace::fixed(name, 167, 660, 160);
    f.overhang = overhang;
    return f;
}
}  // namespace

void lineFixture::SetUp() {
    // At a 60-pixel em, an overhang of 50 thousandths comes to 3 pixels.
    zFontCatalogue::useSynthetic({face("Times New Roman", 0), face("Slanted", 50)});
    installed.add("Times New Roman");
    installed.add("Slanted");
    info.fonts.findOrAdd("Times New Roman", 0);
    info.fonts.findOrAdd("Slanted", 1);
    info.hScale = info.vScale = info.layoutScale = 10;
    info.printerHScale = info.printerVScale = 10;
    info.paperWidth = 210;
    info.paperHeight = 297;
    for (int i : {0, 2}) info.margins[i] = 31.75;
    info.margins[1] = info.margins[3] = 25.4;
    info.defaultTabInterval = 12.7;
    zDisplayCaps caps;
    caps.dpiX = caps.dpiY = 254;
    screen = std::make_unique<zDisplay>(zDisplay::kindWindow, nullptr, caps);
    drawing = std::make_unique<cLineDisplay>(*screen, info, installed, false);
    ctx.info = &info;
    // One display serves as both device and screen, so a line's two widths agree until a test puts
    // a printer in as the device.
    ctx.device = ctx.drawing = drawing.get();
    info.objects = &objects;
    objects.setOwner(&info);
    ctx.date = &date;
    // Only the context is set here; a test that calls SetUp again keeps the other pagination
    // fields as they were.
    pass.context = &ctx;
    cStyleAttr plain;
    plain.chr = {0, plainSize, 0, 0, 0xEA};
    plain.para.align = 0;
    plain.para.spaceBefore = plain.para.spaceAfter = plain.para.lineSpacing = 0;
    plain.para.leftIndent = plain.para.rightIndent = plain.para.firstIndent = 0;
    for (int i = 0; i < styleCount; ++i) *info.styles.styleAt(i) = plain;
    style = plain;
}

void lineFixture::TearDown() {
    drawing.reset();
    // The catalogue is shared beyond this fixture, so the synthetic faces must not stay behind.
    zFontCatalogue::useInstalled();
}

// Breaking starts at the line's own start and may rewrite the text, as with tab widths; the result
// is where the next line begins.
int32_t lineFixture::breakOne(std::string& text, cDocLine& line, int32_t room, double x0, const cTabArray& tabs) {
    return breakParagraphLines(line, reinterpret_cast<uint8_t*>(text.data()), int32_t(text.size()), pass, x0, room,
                               style, tabs);
}

// Each result is the next line's start: "abc def" in 50 units gives 4, then 7, the text's end, so
// the starts are 0 and 4. Empty text still gets one line.
lineFixture::paragraph lineFixture::breakAll(std::string text, int32_t room, const cParaAttr& attrs) {
    paragraph p;
    p.text = std::move(text);
    p.spec = std::make_unique<cParaSpec>();
    p.spec->para = attrs;
    cDocLine** link = &p.spec->lines;
    int32_t start = 0;
    cCharAttr attr;
    // The limit ends the loop should a break fail to advance.
    for (int guard = 0; guard < 1000; ++guard) {
        auto* line = new cDocLine;
        line->start = start;
        line->startAttr = attr;
        *link = line;
        link = &line->next;
        p.starts.push_back(start);
        cParaAttr resolved = attrs;
        resolved.inheritFrom(style.para);
        // Only the first line adds the first indent: with a left indent of 10 and a first indent
        // of 5, lines begin at 15, 10, 10.
        const double x0 = resolved.leftIndent + (guard == 0 ? resolved.firstIndent : 0);
        start = breakParagraphLines(*line, p.bytes(), int32_t(p.text.size()), pass, x0, room, style, resolved.tabs);
        // Character attributes set in one line stay in force at the start of the next.
        attr = pass.nextLineAttrs;
        if (start >= int32_t(p.text.size())) break;
    }
    p.spec->bottomY = 0;
    return p;
}

cParaPosInfo lineFixture::caretAt(paragraph& p, int32_t position) {
    cParaPosInfo rec;
    // The caret's x is measured within one line, so the line holding the position is found first.
    const int32_t line = paraLineIndexAt(p.view(), position, false);
    caretXInParagraph(p.view(), position, line, 0, 0.0, rec, ctx);
    return rec;
}

cParaPosInfo lineFixture::hitAt(paragraph& p, double x, double y) {
    cParaPosInfo rec;
    hitTestParagraph(p.view(), x, y, 0, 0.0, rec, ctx);
    return rec;
}
