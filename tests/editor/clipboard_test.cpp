// Copy and paste of the program editor: the private format's bytes, blocks and folds rebuilt
// where they are pasted, plain text with tabs and over-long lines, and private data that does
// not hold together pasted as plain text without reading past it.
#include "progEditorFixture.h"

#include <cstring>

#include "platform/clip/zClipboard.h"
#include "platform/clip/zClipboardStore.h"
#include "platform/core/zEvents.h"
#include "platform/heap.h"

struct clipFixture : progFixture {
    zClipboard clip{std::make_unique<zMemoryClipboardStore>()};
    uint32_t format = zClipboard::registerFormat("Cavorin-Editor");
    void SetUp() override {
        progFixture::SetUp();
        cProgEditor::setClipboard(&clip);
    }
    void TearDown() override {
        cProgEditor::setClipboard(nullptr);
        progFixture::TearDown();
    }
    std::string privateBytes() {
        uint32_t n = 0;
        uint8_t* d = clip.getData(format, &n);
        std::string s(reinterpret_cast<const char*>(d), n);
        globalFree(d);
        return s;
    }
    std::string clipText() {
        char* t = clip.getText();
        std::string s = t ? t : "";
        globalFree(t);
        return s;
    }
    void select(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
        ed->setCaret(row1, col1);
        while (ed->caretRow() < row2) t.driver().key(*ed, vk::down, zShift);
        while (ed->caretColumn() > col2) t.driver().key(*ed, vk::left, zShift);
        while (ed->caretColumn() < col2) t.driver().key(*ed, vk::right, zShift);
    }
    std::string joined() {
        std::string s;
        const auto lines = text();
        for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
        return s;
    }
};

TEST_F(clipFixture, ThreeBlockLinesPastedOnAnEmptyTopLevelLineRecreateTheBlock) {
    setText("+{a\n+|b\n+}c\n");
    select(0, 0, 3, 0);
    ed->copy();
    EXPECT_EQ(privateBytes(), std::string("\x10\x14" "a\nb\n\x15" "c"));
    EXPECT_EQ(clipText(), "a\r\nb\r\nc\r\n");
    ed->clearSelection();
    ed->setCaret(3, 0);
    ed->paste();
    EXPECT_EQ(joined(), "+{a\n+|b\n+}c\n\n+{a\n+|b\n+}c\n");
    // One undo step takes the whole paste away.
    ed->text().undo();
    EXPECT_EQ(joined(), "+{a\n+|b\n+}c\n");
}

TEST_F(clipFixture, AFoldedHeadWithItsRowsPastesFolded) {
    setText("+{a\n+|b\n+}c\nx\n");
    ed->foldList().addBlock(0, 2);
    ed->syncScrollRange();
    select(0, 0, 1, 0);
    ed->copy();
    ed->clearSelection();
    ed->setCaret(2, 0);  // the empty last line (row 2: rows 0 and 1 show the block and x)
    ed->paste();
    EXPECT_EQ(joined(), "+{a\n+|b\n+}c\nx\n+{a\n+|b\n+}c\n");
    EXPECT_EQ(ed->foldList().hiddenCount(4), 2);
}

TEST_F(clipFixture, PlainTextPastesWithBlanksForTabsAndCutsLongLinesOnce) {
    setText("+{a\n+}b");
    clip.empty();
    clip.setText("x\ty\r\nz");
    ed->setCaret(0, 3);
    ed->paste();
    EXPECT_EQ(joined(), "+{ax y\n+|z\n+}b");

    std::string longText(40000, 'w');
    clip.empty();
    clip.setText((longText + "\r\n" + longText).c_str());
    setText("");
    t.script().box().textContains("Long line(s) truncated");
    ed->paste();
    EXPECT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes().back().text, "Long line(s) truncated");
    EXPECT_EQ(int32_t(ed->lineString(0).size()), cTextStream::defaultLineLengthLimit);
    EXPECT_GE(ed->text().lineCount(), 3);
}

TEST_F(clipFixture, PrivateDataThatDoesNotHoldTogetherPastesAsPlainText) {
    const std::string broken[] = {
        std::string("a\nb\x16", 4),                          // a fold record cut short
        std::string("\x16\xFF\xFF\xFF\x7F" "a\nb", 8),       // hiding 2147483647 lines
        std::string("\x10" "a", 2),                          // a flag without its marker
        std::string("\x15" "a", 2),                          // a block closed that never opened
    };
    for (const std::string& data : broken) {
        setText("");
        clip.empty();
        clip.setData(format, data.data(), data.size());
        clip.setText("plain");
        ed->paste();
        EXPECT_EQ(joined(), "plain");
    }
}
