// What the format, numbering and scan tests share: a document pane whose queue (another part
// of the editor) and caret moves are recorded, the undo log read back as groups of records,
// and documents filled section by section.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doceditor/testFrame.h"
#include "doceditor/cDocEditor.h"
#include "docmodel/docUndoRecords.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"
#include "util/text/cOpList.h"

using bytes = std::vector<uint8_t>;

struct queuedCommand {
    int32_t code, first, second;
};

// One record of the undo log: the document record's opcode (0 for a text edit) and its length.
struct loggedRecord {
    int op;
    int32_t line;
    int32_t length;
};

class editingDocEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    std::vector<queuedCommand> queue;
    std::vector<std::string> calls;
    std::vector<loggedRecord> undone;
    std::vector<bytes> undoneData;

    void queueDocCommand(int32_t code, int32_t first, int32_t second) override { queue.push_back({code, first, second}); }
    void prependDocCommand(int32_t code, int32_t first, int32_t second) override {
        queue.insert(queue.begin(), {code, first, second});
    }
    bool mergeIntoLastQueued(int32_t code, int32_t bits) override {
        if (queue.empty() || queue.back().code != code) return false;
        queue.back().first |= bits;
        return true;
    }
    bool commandsQueued() const override { return !queue.empty(); }
    void moveCaretToPoint(double x, double y) override {
        movedTo[0] = x;
        movedTo[1] = y;
        calls.push_back("moveCaret");
    }
    double movedTo[2] = {-1, -1};
    void applyDocRecord(int32_t k, int32_t line, const uint8_t* data, int32_t length, bool redo) override {
        if (!redo) {
            undone.push_back({k, line, length});
            undoneData.emplace_back(data, data + length);
        }
        cDocEditor::applyDocRecord(k, line, data, length, redo);
    }

    // Replays queued commands as the idle runner would, one per round; answers the rounds.
    int32_t runQueue(int32_t limit = 100000) {
        int32_t rounds = 0;
        while (!queue.empty() && rounds < limit) {
            const queuedCommand c = queue.front();
            queue.erase(queue.begin());
            ++rounds;
            if (c.code == 25) renumberAfterRemoval();
            else if (c.code == 26) renumberAfterInsertion();
            else if (c.code == 8) applyCharAttrs(c.first);
        }
        return rounds;
    }
    std::vector<int32_t> queuedCodes() const {
        std::vector<int32_t> out;
        for (const queuedCommand& c : queue) out.push_back(c.code);
        return out;
    }
    // The undo log's groups, oldest first, each the list of its records.
    std::vector<std::vector<loggedRecord>> groups() {
        std::vector<std::vector<loggedRecord>> out(1);
        doc().opManager().ops.forEachLive([&](const cOpRecord& r, bool) {
            if (r.kind == opSeparator) {
                out.emplace_back();
                return;
            }
            out.back().push_back({r.kind >= opDataBase ? r.kind - opDataBase : 0, r.line, r.count});
        });
        if (out.back().empty()) out.pop_back();
        return out;
    }
    bytes text(int32_t para) {
        const uint8_t* p = doc().paraText(para);
        return p ? bytes(p, p + doc().paraLength(para)) : bytes();
    }
};

struct editingTest : ::testing::Test {
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    cDocumentOptions options;

    void SetUp() override {
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200),
                                      zSyntheticFace::fixed("Arial", 500, 800, 200),
                                      zSyntheticFace::fixed("Symbol", 500, 800, 200),
                                      zSyntheticFace::fixed("Courier New", 500, 800, 200)});
        installedFontList().build({"Times New Roman", "Arial", "Symbol", "Courier New"}, {});
        frame = openTestFrame(t);
        usePlainDocumentLook(options);
        clearBeepLog();
    }
    void TearDown() override {
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
    std::unique_ptr<editingDocEditor> make() {
        auto ed = std::make_unique<editingDocEditor>(frame.get(), nullptr, options);
        ed->move(0, 0, 600, 400);
        return ed;
    }
    // Empty headers and footers and the main text's paragraphs; answers the first main one.
    // What filling recorded is closed off as its own group.
    static int32_t fill(editingDocEditor& ed, const std::vector<bytes>& mainText) {
        for (int i = 0; i < sectionRecordCount; ++i) {
            ed.doc().sections()[recordOrderOf(sectionFromStoreOrder(i))].area.firstPara = ed.doc().lineCount();
            ed.doc().appendParagraph("", 0);
            ed.doc().insertSectionEnd(ed.doc().lineCount());
        }
        const int32_t first = ed.doc().lineCount();
        for (const bytes& b : mainText) ed.doc().appendParagraph(reinterpret_cast<const char*>(b.data()), int32_t(b.size()));
        ed.doc().insertSectionEnd(ed.doc().lineCount());
        ed.doc().setPageStart(0, first, ed.doc().pages().at(0).firstLine);
        ed.doc().opManager().closeGroup();
        ed.queue.clear();
        ed.calls.clear();
        return first;
    }
};

inline bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
inline bytes text(const std::string& s) { return bytes(s.begin(), s.end()); }
// A numbered item of a code with its number.
inline bytes item(uint8_t code, int number) {
    bytes b = {code, 0, 0, 0};
    writeTwoDigit(b.data() + 1, number);
    return b;
}
// A number field of a code with its text.
inline bytes field(uint8_t code, const std::string& shown) { return bytes{code} + text(shown) + bytes{0}; }
