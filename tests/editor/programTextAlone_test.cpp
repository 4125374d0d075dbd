// A program text without an editor: loaded from a program file, edited by lines and blocks under
// the marker rules, by the caret's block commands at a place and by a paste, and saved, byte for
// byte as the program editor saves the same edits; damaged prefixes repaired on loading, and
// files without a program text refused.
#include "progEditorFixture.h"
#include "markerRule.h"
#include "testFiles.h"

#include <unistd.h>

#include "editor/programTextFile.h"
#include "platform/clip/zClipboard.h"
#include "platform/clip/zClipboardStore.h"
#include "platform/core/zEvents.h"
#include "progfile/progFileHeader.h"
#include "program/programFiles.h"
#include "util/cFileStream.h"

namespace {
// The process id in the name keeps test programs that run at the same time off each other's files;
// the tag tells the files of one test apart.
std::string tempFile(const char* tag) {
    return tempPath(("alone_" + std::string(tag) + std::to_string(getpid())).c_str());
}

// Gives the stored lines in the notation of progFixture::text(), so the bare text and the editor's
// can be compared as lists. The length counts the marker bytes too, and an empty line goes in as a
// null pointer with length 0.
std::vector<std::string> linesOf(cProgramText& t) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < t.lineCount(); ++i) {
        const int32_t n = t.storedLength(i);
        out.push_back(markerNotation(n > 0 ? t.lineText(i, 0) : nullptr, n));
    }
    return out;
}

// A program file of a header and a text section, the section's bytes given.
void writeProgramFile(const std::string& path, const std::vector<uint8_t>& section, uint32_t flags = 0) {
    cProgFileHeader h;
    h.init(false);
    h.flags |= flags;
    h.textOffset = headerSize;
    cFileStream s(path.c_str(), 'w');
    h.write(s);
    s.write(reinterpret_cast<const char*>(section.data()), section.size());
    s.close();
}
}  // namespace

// Adds three files to the program editor's fixture: the program both sides load, and one saved
// copy from each side to compare. They are removed even when a test stops early, and removing one
// that was not written does no harm.
struct aloneFixture : progFixture {
    std::string program = tempFile("p"), saved = tempFile("s"), savedByEditor = tempFile("e");
    void TearDown() override {
        for (const std::string& p : {program, saved, savedByEditor}) std::remove(p.c_str());
        progFixture::TearDown();
    }
    // The editor's program file of the text in the notation, the text changed since compiled.
    void writeEditorProgram(const std::string& notation) {
        // The text has to be set first, as setText() resets the undo ring and the mark below
        // belongs to that ring. An ASSERT that fails in this helper leaves the helper alone, not
        // the test that called it.
        setText(notation);
        ed->undoRing().compiledMark = -1;
        cProgFileHeader h;
        h.init(false);
        h.textOffset = headerSize;
        cFileStream s(program.c_str(), 'w');
        h.write(s);
        ASSERT_TRUE(ed->writeContent(s));
        s.close();
    }
    // The bare text saves the bytes the editor saves.
    void expectSavedAlike(cProgramText& alone, const char* name) {
        // The bare text is told the editor's own changed state, so a difference in the bytes can
        // come only from how the two store their lines.
        cFileStream a(saved.c_str(), 'w');
        ASSERT_TRUE(alone.writeStored(a, ed->changedSinceCompile())) << name;
        a.close();
        cFileStream e(savedByEditor.c_str(), 'w');
        ASSERT_TRUE(ed->writeContent(e)) << name;
        e.close();
        EXPECT_EQ(fileBytes(saved), fileBytes(savedByEditor)) << name;
    }
};

TEST_F(aloneFixture, AProgramTextWithoutAnEditorLoadsEditsAndSavesAsTheEditorDoes) {
    writeEditorProgram("x\n+{a\n+|b\n+}c\ny\nz\n+=q");

    // Starts as false, so the true expected below has to come from the file, whose text was marked
    // as changed by writeEditorProgram().
    cProgramText alone;
    bool changed = false;
    ASSERT_TRUE(loadProgramText(program, alone, changed));
    EXPECT_TRUE(changed);
    EXPECT_FALSE(alone.canUndo());
    EXPECT_EQ(linesOf(alone), (std::vector<std::string>{"x", "+{a", "+|b", "+}c", "y", "z", "+=q"}));

    // The editor opens the same file as it opens a module's text.
    ed = makeEditor(0);
    ASSERT_TRUE(readProgramText(program, ed.get(), false));

    // Each edit made on the text alone and, as a person or a caller makes it, on the editor.
    struct step {
        // One edit in two forms. The first returns whether the bare text accepted it; the second
        // does the same to the editor, through its text, by keys or by a command, and is judged by
        // the text it leaves.
        const char* name;
        std::function<bool(cProgramText&)> alone;
        std::function<void()> onEditor;
    };
    // The steps build on each other, so their line numbers hold only in this order. The block a,
    // b, c becomes a, new, b, c, then new, b, c; q gets r below it; Delete frees new, b and c of
    // their markers; b joins new; c and y are wrapped. The last step comments that block and takes
    // the comment back, which leaves the text as it was.
    const step steps[] = {
        {"a line put into a block takes its prefix", [](cProgramText& t) { return t.insertLine(2, "new", 3) != 0; },
         [&] { ed->text().insertLine(2, "new", 3); }},
        {"the block's first line removed hands its start on", [](cProgramText& t) { t.deleteLine(1); return true; },
         [&] { ed->text().deleteLine(1); }},
        {"a line after a one-line block makes it a block",
         [](cProgramText& t) { return t.insertLineAfter(6, "r", 1) != 0; },
         [&] { ed->text().insertLineAfter(6, "r", 1); }},
        {"Delete on a marker takes the level away",
         [](cProgramText& t) { return t.deleteChars(2, 1, 1) != 0; },
         [&] {
             // Column 1 is the second byte of the line's marker pair, so the key hits the marker
             // and not the text.
             ed->setCaret(2, 1);
             t.driver().key(*ed, vk::del);
         }},
        {"lines joined at the same depth", [](cProgramText& t) { return t.joinLines(1, 3, 0) != 0; },
         [&] {
             ed->setCaret(2, 0);
             t.driver().key(*ed, vk::back);
         }},
        {"a block around lines",
         [](cProgramText& t) {
             // Set to -1 beforehand, so the 2 has to be written by wrapLines() as the first line
             // of the new block.
             int32_t first = -1;
             return t.wrapLines(2, 3, 0, first) && first == 2;
         },
         [&] {
             ed->setCaret(2, 0);
             t.driver().key(*ed, vk::down, zShift);
             t.driver().key(*ed, vk::down, zShift);
             ed->blockCommand();
         }},
        {"a commented flag deleted brings the block back",
         [](cProgramText& t) { return t.toggleBlockComment(2, 0) && t.deleteChars(2, 0, 1) != 0; },
         [&] {
             // The backquote typed on the marker comments the block out; the caret then goes back
             // to column 0, where the commented flag stands, for Delete to remove it.
             ed->setCaret(2, 1);
             t.driver().type(*ed, "`");
             ed->setCaret(2, 0);
             t.driver().key(*ed, vk::del);
         }},
    };
    // Both texts are compared after each step, so the first step named in the output is the one to
    // look at: later steps go on from texts that may already differ.
    for (const step& s : steps) {
        EXPECT_TRUE(s.alone(alone)) << s.name;
        s.onEditor();
        EXPECT_EQ(markerRuleBroken(linesOf(alone)), "") << s.name;
        EXPECT_EQ(linesOf(alone), text()) << s.name;
    }
    EXPECT_EQ(linesOf(alone), (std::vector<std::string>{"x", "newb", "+{c", "+}y", "z", "+{q", "+}r"}));

    cFileStream a(saved.c_str(), 'w');
    ASSERT_TRUE(alone.writeStored(a, changed));
    a.close();
    cFileStream e(savedByEditor.c_str(), 'w');
    ASSERT_TRUE(ed->writeContent(e));
    e.close();
    // Two empty files would be equal as well, so the comparison below needs this check first.
    EXPECT_FALSE(fileBytes(saved).empty());
    EXPECT_EQ(fileBytes(saved), fileBytes(savedByEditor));
}

TEST_F(aloneFixture, LoadingWithoutAnEditorRepairsPrefixesAndRefusesFilesWithoutAText) {
    // Sections of tag 11, flags 0, then the compact form whose prefixes do not hold together.
    const std::pair<std::vector<uint8_t>, std::vector<std::string>> repaired[] = {
        {{0x0B, 0x00, 0x0F, 0x02, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61, 0x01, 0x00, 0x62}, {"+{a", "+}b"}},
        {{0x0B, 0x00, 0x0F, 0x01, 0x00, 0x02, 0x00, 0x15, 0x61}, {"a"}},
        {{0x0B, 0x00, 0x0F, 0x02, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61, 0x03, 0x00, 0x10, 0x13, 0x62},
         {"+{a", "+|+=b", "+}"}},
    };
    for (const auto& [section, lines] : repaired) {
        writeProgramFile(program, section);
        cProgramText alone;
        // Starts as true, the opposite of what is expected. A repair while loading counts neither
        // as a change since the last compile nor as a step to undo.
        bool changed = true;
        ASSERT_TRUE(loadProgramText(program, alone, changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(linesOf(alone), lines);
        EXPECT_TRUE(alone.prefixesSound());
        EXPECT_FALSE(alone.canUndo());
    }

    // The refused cases each depart from this section in one way: by a header flag, by having no
    // bytes at all, by another first byte or by another fourth byte. So each refusal has a single
    // cause.
    const std::vector<uint8_t> good = {0x0B, 0x00, 0x0F, 0x01, 0x00, 0x01, 0x00, 0x61};
    struct refusal {
        const char* name;
        std::vector<uint8_t> section;
        uint32_t flags;
    };
    const refusal refused[] = {
        {"a stand-alone document", good, headerStandalone},
        {"no section behind the header", {}, 0},
        {"not a text section", {0x0C, 0x00, 0x0F, 0x01, 0x00, 0x01, 0x00, 0x61}, 0},
        {"a text that ends early", {0x0B, 0x00, 0x0F, 0x02, 0x00, 0x01, 0x00, 0x61}, 0},
    };
    for (const refusal& r : refused) {
        writeProgramFile(program, r.section, r.flags);
        cProgramText alone;
        bool changed = false;
        EXPECT_FALSE(loadProgramText(program, alone, changed)) << r.name;
    }
    // This path is never written to, so here the file itself is absent.
    cProgramText alone;
    bool changed = false;
    EXPECT_FALSE(loadProgramText(tempFile("none"), alone, changed));
    // A plain text has no stored form.
    cProgramText plain(true);
    cFileStream w(saved.c_str(), 'w');
    EXPECT_FALSE(plain.writeStored(w, false));
    w.close();
}

TEST_F(aloneFixture, TheCaretsBlockCommandsOnABareTextMakeTheEditorsEdits) {
    enum command { enter, backspace, del, deleteSelection, block };
    // Columns count stored bytes, and a marker pair takes two. In "+{ab" column 0 is the flag, 1
    // the marker, 2 stands before the a and 3 between a and b. The selection's end is given only
    // for deleteSelection and stays -1 otherwise.
    struct caretEdit {
        const char* name;
        const char* before;
        command what;
        int32_t line, column;
        int32_t toLine = -1, toColumn = -1;  // the selection's end
    };
    const caretEdit cases[] = {
        {"Enter in a first line's text", "+{ab\n+}c", enter, 0, 3},
        {"Enter on a first line's marker", "x\n+{a\n+}b", enter, 1, 1},
        {"Enter on an inside marker splits the block", "+{a\n+|b\n+}c", enter, 1, 1},
        {"Enter on a last line's marker", "+{a\n+|b\n+}c", enter, 2, 1},
        {"Enter on an outer marker where the inner block starts", "+{a\n+|+=b\n+}c", enter, 1, 0},
        {"Enter on an outer marker below a deeper block", "+{x\n+|+=a\n+|+{b\n+|+}c\n+}d", enter, 2, 1},
        {"Enter refused on an outer marker", "+{a\n+|+{b\n+|+|+=c\n+|+}d\n+}e", enter, 2, 1},
        {"Backspace joins lines of equal depth", "+{a\n+|b\n+}c", backspace, 1, 2},
        {"Backspace on the markers is refused", "x\n+=a", backspace, 1, 1},
        {"Backspace takes an empty line above a deeper one away", "\n+=a", backspace, 1, 2},
        {"Delete at the end of a block's empty last line joins it above", "+{a\n+|b\n+}", del, 2, 2},
        {"Delete on a marker takes the level away", "x\n+{a\n+}b", del, 1, 1},
        {"Delete on a commented flag brings the block back", "-{a\n-}b", del, 0, 0},
        {"Delete in a block line's text", "+=ab", del, 0, 2},
        {"a selection of marker pairs only", "+{+{a\n+|+}b\n+}c", deleteSelection, 0, 0, 0, 4},
        {"a commented pair selected", "-{a\n-}b", deleteSelection, 0, 0, 0, 2},
        {"a selection from a first line's text into the block", "x\n+{a\n+|b\n+}c\ny", deleteSelection, 0, 0, 2, 3},
        {"a selection from a block's first text to below it", "x\n+{a\n+}b\ny", deleteSelection, 1, 2, 3, 0},
        {"Block in a plain line", "x\nyz", block, 1, 1},
        {"Block at a block line's text", "+{a\n+}b", block, 0, 3},
        {"Block on the markers encloses the block", "x\n+{a\n+}b\ny", block, 1, 1},
        {"Block between sibling blocks", "+=a\n\n+=b", block, 1, 0},
    };
    for (const caretEdit& c : cases) {
        setText(c.before);
        cProgramText alone;
        int32_t n = 0;
        // The same calls setText() makes on the editor, so both sides start from the same bytes.
        for (const cString& l : programLines(c.before)) alone.insertLineAsIs(n++, l.data(), int32_t(l.length()));

        // The commands on the bare text take the caret's place in these two and leave the new
        // place there, to be compared with the editor's caret below.
        int32_t line = c.line, column = c.column;
        ed->setCaret(c.line, c.column);
        int done = 0;
        switch (c.what) {
            case enter:
                t.driver().key(*ed, vk::ret);
                done = alone.splitLineAt(line, column);
                break;
            case backspace:
                t.driver().key(*ed, vk::back);
                done = alone.backspaceAt(line, column, line - 1);
                break;
            case del:
                t.driver().key(*ed, vk::del);
                done = alone.deleteAt(line, column);
                break;
            case deleteSelection: {
                while (ed->caretRow() < c.toLine) t.driver().key(*ed, vk::down, zShift);
                while (ed->caretColumn() > c.toColumn) t.driver().key(*ed, vk::left, zShift);
                while (ed->caretColumn() < c.toColumn) t.driver().key(*ed, vk::right, zShift);
                // selection() gives each column before its line. Reading the selection back before
                // Delete shows whether the keys above reached the intended place; those loops end
                // only at toLine and toColumn, so a new case must name a place the caret can
                // reach.
                int32_t c1 = 0, l1 = 0, c2 = 0, l2 = 0;
                ed->selection(c1, l1, c2, l2);
                EXPECT_EQ(std::vector<int32_t>({l1, c1, l2, c2}),
                          std::vector<int32_t>({c.line, c.column, c.toLine, c.toColumn}))
                    << c.name;
                t.driver().key(*ed, vk::del);
                // Where the selection ends on its first line. If it goes on to further lines, that
                // is one past the stored length, to take in the line end: for "+{a" with 3 bytes
                // it is 4. It is worked out before the bare text is changed.
                const int32_t to = c.line == c.toLine ? c.toColumn : alone.storedLength(c.line) + 1;
                int32_t caretColumn = -1;
                done = alone.deleteSelection(c.line, c.column, c.toLine, c.toColumn, c.column, to, caretColumn);
                line = ed->caretLine(), column = ed->caretColumn();
                break;
            }
            case block:
                ed->blockCommand();
                done = alone.openBlockAt(line, column);
                break;
        }
        EXPECT_EQ(linesOf(alone), text()) << c.name;
        EXPECT_EQ(markerRuleBroken(linesOf(alone)), "") << c.name;
        // A refused command has no new caret place to compare. The texts were compared above in
        // either case, so a refusal must leave both sides with the same lines.
        if (done) {
            EXPECT_EQ(line, ed->caretLine()) << c.name;
            EXPECT_EQ(column, ed->caretColumn()) << c.name;
        }

        expectSavedAlike(alone, c.name);
    }
}

// Gives the program editors a clipboard held in memory, so the tests leave the desktop's alone.
// The editor class holds only a pointer to it, which is taken back in TearDown() while the member
// still exists.
struct alonePasteFixture : aloneFixture {
    zClipboard clip{std::make_unique<zMemoryClipboardStore>()};
    void SetUp() override {
        aloneFixture::SetUp();
        cProgEditor::setClipboard(&clip);
    }
    void TearDown() override {
        cProgEditor::setClipboard(nullptr);
        aloneFixture::TearDown();
    }
};

TEST_F(alonePasteFixture, APasteOnABareTextMakesTheEditorsPaste) {
    struct pasteCase {
        const char* name;
        const char* before;
        int32_t line, column;
        std::string data;  // the private form, or plain text
        bool plain;
        const char* after;
    };
    // The literals are split after an escape because "\x14a" would be read as one hex number. The
    // folded case gives its length, 15, since its data holds zero bytes at which the string would
    // otherwise end. In the case with u and v, u joins q, v gets its own line, and the last line
    // break leaves an empty line that now carries the block's end.
    const pasteCase cases[] = {
        {"a block on a top-level line", "x\ny", 1, 0, std::string("\x10\x14" "a\nb\n\x15" "c"), false,
         "x\n+{a\n+|b\n+}c\ny"},
        {"a commented block into a block's text", "+{p\n+}q", 0, 3, std::string("\x11\x14" "a\n\x15" "b\n"),
         false, "+{p\n+|-{a\n+|-}b\n+|\n+}q"},
        {"a one-line block after text", "x", 0, 1, std::string("k\x10\x13" "m\nn"), false, "xk\n+=m\nn"},
        {"a folded block with a line after it", "x\ny", 0, 1,
         std::string("\x16\x02\x00\x00\x00\x10\x14" "a\nb\n\x15" "c\nz", 15), false, "x\n+{a\n+|b\n+}c\nz\ny"},
        {"lines ending in a line break inside a block", "+{p\n+}q", 1, 3, "u\nv\n", false,
         "+{p\n+|qu\n+|v\n+}"},
        {"plain text with a tab", "+{a\n+}b", 0, 3, "x\ty\r\nz", true, "+{ax y\n+|z\n+}b"},
    };
    for (const pasteCase& c : cases) {
        setText(c.before);
        // Emptied for each case, so that the editor finds only the format this case puts there and
        // nothing left from the one before.
        clip.empty();
        if (c.plain)
            clip.setText(c.data.c_str());
        else
            clip.setData(zClipboard::registerFormat("Cavorin-Editor"), c.data.data(), c.data.size());
        ed->setCaret(c.line, c.column);
        ed->paste();

        cProgramText alone;
        int32_t n = 0;
        for (const cString& l : programLines(c.before)) alone.insertLineAsIs(n++, l.data(), int32_t(l.length()));
        // The editor pasted from the clipboard; the bare text gets the same bytes directly and
        // moves line and column to where the caret belongs afterwards.
        int32_t line = c.line, column = c.column;
        cPasteOutcome out;
        const int done =
            c.plain ? alone.pastePlainText(line, column, c.data.c_str(), out)
                    : alone.pasteClipForm(line, column, reinterpret_cast<const uint8_t*>(c.data.data()),
                                          uint32_t(c.data.size()), out);
        EXPECT_TRUE(done) << c.name;
        EXPECT_FALSE(out.truncated) << c.name;
        // Compared with the written-out result as well as with the editor, since a mistake shared
        // by both sides would pass the second check alone.
        EXPECT_EQ(joinedLines(linesOf(alone)), c.after) << c.name;
        EXPECT_EQ(linesOf(alone), text()) << c.name;
        EXPECT_EQ(markerRuleBroken(linesOf(alone)), "") << c.name;
        EXPECT_EQ(line, ed->caretLine()) << c.name;
        EXPECT_EQ(column, ed->caretColumn()) << c.name;
        // The folds the text reports are the ones the editor added.
        EXPECT_EQ(int32_t(out.folds.size()), ed->foldList().blockCount()) << c.name;
        // With the counts equal, finding each reported head in the editor's list with the same
        // number of hidden lines shows that neither side has a fold the other lacks.
        for (const auto& [head, hidden] : out.folds) EXPECT_EQ(ed->foldList().hiddenCount(head), hidden) << c.name;

        // The editor saves its folds beside the text: the text's bytes alone are compared.
        ed->foldList().clear();
        expectSavedAlike(alone, c.name);
    }
}
