// The pane fixture: synthetic fonts, a frame, plain options, and the section filler.
#include "paneFixture.h"

#include "doceditor/testFrame.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/sharedLists.h"

// Needs at least six entries in headers, since they are indexed unchecked. A failed ASSERT_TRUE
// returns from this function only, so the calling test runs on with the sections partly filled.
void fillSections(cDocEditor& ed, const std::vector<std::string>& headers, const std::vector<std::string>& mainText) {
    const docSection order[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                                docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};
    for (int i = 0; i < 6; ++i) {
        // Read before the append, the line count is the index the section's first paragraph is
        // about to get.
        ed.doc().sections()[recordOrderOf(order[i])].area.firstPara = ed.doc().lineCount();
        const std::string& t = headers[size_t(i)];
        ASSERT_TRUE(ed.doc().appendParagraph(t.data(), int32_t(t.size())));
        ASSERT_TRUE(ed.doc().insertSectionEnd(ed.doc().lineCount()));
    }
    const int32_t mainFirst = ed.doc().lineCount();
    for (const std::string& t : mainText) ASSERT_TRUE(ed.doc().appendParagraph(t.data(), int32_t(t.size())));
    ASSERT_TRUE(ed.doc().insertSectionEnd(ed.doc().lineCount()));
    // Page 0 starts at the first main paragraph, behind the six header and footer sections.
    ed.doc().setPageStart(0, mainFirst, 0);
    for (int32_t s = 0; s < sectionCount; ++s) {
        ed.doc().relayoutSection(s, -1);
        ed.doc().takeStartedPass();
        // Each section's pass is stepped to its end before the next is requested; the guard stops
        // a pass that never converges after 100000 steps.
        for (int guard = 0; ed.doc().passRunning() && guard < 100000; ++guard) ed.doc().paginateStep();
    }
}

void paneFixture::SetUp() {
    zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                  zSyntheticFace::fixed("Arial", 500, 800, 200)});
    installedFontList().build({"Times New Roman", "Arial"}, {});
    frame = openTestFrame(t);
    usePlainDocumentLook(options);
    scriptedBoxes().clear();
    clearBeepLog();
}

void paneFixture::TearDown() {
    // Cleared first, so the app keeps no pointer to the frame destroyed next.
    t.app().setMainFrame(nullptr);
    frame.reset();
    zFontCatalogue::useInstalled();
}
