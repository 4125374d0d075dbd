// The pane fixture: synthetic fonts, a frame, plain options, and the section filler.
#include "paneFixture.h"

#include "platform/font/zFontCatalogue.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/sharedLists.h"

void fillSections(cDocEditor& ed, const std::vector<std::string>& headers, const std::vector<std::string>& mainText) {
    const docSection order[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                                docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};
    for (int i = 0; i < 6; ++i) {
        ed.sections[recordOrderOf(order[i])].area.firstPara = ed.lineCount();
        const std::string& t = headers[size_t(i)];
        ASSERT_TRUE(ed.appendParagraph(t.data(), int32_t(t.size())));
        ASSERT_TRUE(ed.insertLine(ed.lineCount(), "", 0));
    }
    const int32_t mainFirst = ed.lineCount();
    for (const std::string& t : mainText) ASSERT_TRUE(ed.appendParagraph(t.data(), int32_t(t.size())));
    ASSERT_TRUE(ed.insertLine(ed.lineCount(), "", 0));
    ed.pages.at(0).firstPara = mainFirst;
    ed.pages.at(0).firstLine = 0;
    for (int32_t s = 0; s < sectionCount; ++s) {
        ed.relayoutSection(s, -1);
        if (ed.passStarted) ed.passStarted = 0, ed.passRunning = 1;
        for (int guard = 0; ed.passRunning && guard < 100000; ++guard) ed.paginateStep();
    }
}

void paneFixture::SetUp() {
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                  zSyntheticFace::fixed("Arial", 500, 800, 200)});
    installedFontList().build({"Times New Roman", "Arial"}, {});
    frame = std::make_unique<zMDIAppFrame>("Cavorin");
    frame->move(0, 0, 1000, 800);
    t.app().setMainFrame(frame.get());
    options.viewRuler = 0;
    options.foreground = zRgb(0, 0, 0);
    options.background = zRgb(255, 255, 255);
    scriptedBoxes().clear();
    clearBeepLog();
}

void paneFixture::TearDown() {
    t.app().setMainFrame(nullptr);
    frame.reset();
    zFontCatalogue::useInstalled();
}
