// A program's text: lines whose block-marker prefixes (two characters per enclosing block) stay
// well formed through every edit, its compact stored form with the prefixes rebuilt and repaired
// on reading, and the block edits (a block around lines, one level taken away, a block commented
// out and back). It needs no window: the program editor is a view over it, and answers through
// cProgramTextView for what only a view has.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/cEditorText.h"

class cFileStream;

// What the rules ask of the view a program text is shown in.
class cProgramTextView {
public:
    // Whether a folded block starts at the line; folded blocks are not merged by a line's removal.
    virtual bool foldedAt(int32_t line) = 0;
    // Whether the line is a folded block's head: no block opens on it.
    virtual bool foldHeadAt(int32_t line) = 0;
    // A Delete on a commented block's flag brings the block back: the view toggles it as one
    // step of its history, at its caret where such a Delete is made.
    virtual void toggleCommentAsStep(int32_t line, int32_t column) = 0;
    // An edit refused for a reason the user is told.
    virtual void tellRefused(const std::string& reason) = 0;
    // The prefixes of the lines changed beyond the edited line: shown anew.
    virtual void blocksChanged() = 0;

protected:
    ~cProgramTextView() = default;
};

// What a paste leaves for its view: the folded blocks it brought (head line, hidden lines),
// whether a line was cut at the length limit, and whether its last piece ended a line.
struct cPasteOutcome {
    std::vector<std::pair<int32_t, int32_t>> folds;
    bool truncated = false;
    bool endedWithBreak = false;
};

class cProgramText final : public cEditorText {
public:
    // A program holds at most as many lines as the compact form and the 16-bit line
    // instructions can count.
    static constexpr int32_t lineLimit = 32767;

    // plainText: a plain text (the input file) with no marker rules, the line store's limits
    // and no stored form of its own.
    explicit cProgramText(bool plainText = false) : plainText_(plainText) {
        if (!plainText_) setLineCountLimit(lineLimit);
    }

    void setProgramView(cProgramTextView* view) { programView_ = view; }
    bool plainText() const { return plainText_; }

    // The marker prefix of a line (0 in a plain text).
    int32_t prefixLength(int32_t line) override;
    // The stream's own length, whatever a view shows.
    int32_t storedLength(int32_t line) { return cTextStream::lineLength(line); }
    uint8_t byteAt(int32_t line, int32_t column) { return uint8_t(charAt(line, column)); }
    // The first `length` characters of a line (its whole prefix when negative).
    std::string prefixOf(int32_t line, int32_t length = -1);
    bool setMarkerByte(int32_t line, int32_t column, uint8_t code);
    // A line put in or taken out as it stands (its markers taken as they come), with the view's
    // bookkeeping: for text that is already well formed.
    int insertLineAsIs(int32_t line, const char* text, int32_t n) { return cEditorText::insertLine(line, text, n); }
    void deleteLineAsIs(int32_t line) { cEditorText::deleteLine(line); }

    // ---- edits under the marker rules
    int insertLine(int32_t line, const char* text, int32_t n) override;
    int insertLineAfter(int32_t line, const char* text, int32_t n) override;
    // Removes a line, handing its block event on or merging the sibling blocks it separates.
    void deleteLine(int32_t line) override;
    int deleteChars(int32_t line, int32_t column, int32_t n) override;
    int joinLines(int32_t line, int32_t column, int32_t fromColumn) override;

    // ---- blocks
    // Lines first to last (at the depth `level`, or one deeper right beside it) become one block
    // at that level, with separating lines where a neighbour would otherwise merge with it. The
    // first line of the new block is given back.
    bool wrapLines(int32_t first, int32_t last, int32_t level, int32_t& firstOut);
    // The lines of the block whose marker column holds the line: up to its first line, down
    // to its last (none further when the line closes it).
    void blockLines(int32_t line, int32_t marker, int32_t& first, int32_t& last);
    bool removeBlockLevel(int32_t line, int32_t column);
    bool toggleBlockComment(int32_t line, int32_t column);

    // ---- the caret's edits at a place: the text decides what the edit is and gives back where
    // the caret goes (line and column); a view passes its caret, then places it and repaints.
    // Enter: on the markers it opens a line above the block or splits the block in front of the
    // line; after them it splits the line, the new one taking the prefix.
    int splitLineAt(int32_t& line, int32_t& column);
    // A selection's deletion, lines l1 to l2 from column c1 to c2; `from` and `to` are the
    // columns its first line shows selected. Whole marker pairs only: the covered levels go and
    // caretColumn is where the caret stands (left alone otherwise).
    int deleteSelection(int32_t l1, int32_t c1, int32_t l2, int32_t c2, int32_t from, int32_t to,
                        int32_t& caretColumn);
    // Delete: on the markers it takes a level away or brings a commented block back; at the end
    // of a block's empty last line it takes the line away as Backspace does (deleteJoinsAbove).
    int deleteAt(int32_t& line, int32_t& column);
    bool deleteJoinsAbove(int32_t line, int32_t column);
    // The Block command without a selection: a one-line block at the place, or on the markers
    // a new block around the block there; refused on a folded head.
    int openBlockAt(int32_t& line, int32_t& column);

    // ---- paste at a place (on a line of the text, at or after its prefix); line and column
    // become the caret's, on the line's prefix when the paste ended a line, and a line that would
    // pass the length limit is cut there. 0 when an insertion failed: what went in stays.
    // The program editor's private clipboard form, already checked whole: text whose lines open
    // blocks by a flag and a first-line or one-line marker and close them by a last-line marker,
    // the blocks rebuilt below the place's level; a fold record in front of a line makes it a
    // folded head.
    static constexpr uint8_t clipFoldRecord = 22;  // then the hidden lines, 4 bytes little-endian
    int pasteClipForm(int32_t& line, int32_t& column, const uint8_t* data, uint32_t n, cPasteOutcome& out);
    // Plain text: its lines at the place's level, control characters as blanks.
    int pastePlainText(int32_t& line, int32_t& column, const char* text, cPasteOutcome& out);

    // ---- compact stored form
    int read(cFileStream& fs) override;
    int write(cFileStream& fs) override;
    // The stored section of a text without a view (a view adds its folds to it): the text
    // replaced by the section's, and whether it was changed since it was compiled; written back
    // with the owner's word on that.
    bool readStored(cFileStream& fs, bool& changedSinceCompile);
    bool writeStored(cFileStream& fs, bool changedSinceCompile);
    // Whether every prefix is well formed and every block closed; repair makes it so.
    bool prefixesSound();
    void repairPrefixes();

private:
    enum : uint8_t { sectionFoldsFollow = 1, sectionChangedSinceCompile = 2 };

    int insertPrefixed(int32_t at, std::string prefix, const char* text, int32_t n);
    bool insertPastedPiece(int32_t line, int32_t& column, std::string piece, bool withBreak, cPasteOutcome& out);
    int deleteTextAfterPrefix(int32_t line, int32_t p);
    bool readCompact(cFileStream& fs);
    bool writeCompact(cFileStream& fs);

    bool plainText_;
    // A selection spanning lines is being deleted: it may merge folded blocks too.
    bool deletingSelection_ = false;
    cProgramTextView* programView_ = nullptr;
};
