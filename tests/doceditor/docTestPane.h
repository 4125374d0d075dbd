// A real document pane for the suites that drive the Draft and the Report: its deferred
// commands go into a list the test replays at "idle time" (section relayouts, the end of the
// busy state and layout-pass steps); everything else of the pane is the real one.
#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/cDocument.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

class queueDocument : public cDocument {
public:
    using cDocument::cDocument;
    struct command { int32_t code, first, second; };
    std::vector<command> queue;
    std::vector<int32_t> queuedCodes;  // every code ever queued

    void queueDocCommand(int32_t code, int32_t first, int32_t second) override {
        queue.push_back({code, first, second});
        queuedCodes.push_back(code);
    }
    bool commandsQueued() const override { return !queue.empty(); }
    int32_t docCommandQueued(int32_t code) override {
        return std::any_of(queue.begin(), queue.end(), [&](const command& c) { return c.code == code; }) ? 1 : 0;
    }
    // One idle call: a pass step, else one queued command; false when nothing was left.
    bool idleStep() {
        doc().takeStartedPass();
        if (doc().passRunning()) {
            doc().paginateStep();
            return true;
        }
        if (queue.empty()) return false;
        const command c = queue.front();
        queue.erase(queue.begin());
        if (c.code == docCmdRelayoutSection) doc().relayoutSection(c.first, -1);
        else if (c.code == docCmdEndBusy) endBusy();
        return true;
    }
    void settle() {
        for (int i = 0; i < 100000 && idleStep(); ++i) {
        }
    }
    std::string paragraph(int32_t mainIndex) {
        const int32_t p = doc().pages().at(0).firstPara + mainIndex;
        return std::string(doc().lineText(p, 0), size_t(doc().lineLength(p)));
    }
    // The main text's paragraphs.
    std::vector<std::string> mainText() {
        std::vector<std::string> out;
        for (int32_t p = doc().pages().at(0).firstPara; p < doc().lineCount() - 1; ++p)
            out.emplace_back(doc().lineText(p, 0), size_t(doc().lineLength(p)));
        return out;
    }
    int32_t caretInMain() { return caret().paragraph - doc().pages().at(0).firstPara; }
};

struct docPaneTest : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 600, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial", "Courier New", "Symbol"}, {});
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
        scriptedBoxes().clear();
        clearBeepLog();
    }
    void TearDown() override {
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    // A new document as the program window makes one: seven empty sections, laid out.
    std::unique_ptr<queueDocument> make(bool draft = true) {
        auto d = std::make_unique<queueDocument>(frame.get(), nullptr, options, nullptr);
        d->move(0, 0, 600, 400);
        d->show();
        if (draft) d->makeDraft();
        d->doc().createEmptySections();
        d->settle();
        d->queuedCodes.clear();
        return d;
    }
};
