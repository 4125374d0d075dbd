// Thousands of random edits with undo and redo. A plain vector-of-strings model follows
// every edit; every closed group is a snapshot that undo and redo must restore exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "util/text/textHelpers.h"

using namespace textTest;

namespace {
// The reference model of a stream without trimming, with or without line breaks.
struct Model {
    bool breaks;
    Lines t;

    static void pad(std::string& s, size_t c) {
        if (s.size() < c) s.resize(c, ' ');
    }
    // Needs l no greater than the line count; l equal to it appends a line first. A final newline
    // splits: "pq\n" at column 2 of "abxy" gives "abpq" and "xy".
    void insertText(size_t l, size_t c, const std::string& text) {
        if (l == t.size()) t.emplace_back();
        if (breaks && !text.empty() && text.back() == '\n') {
            std::string& line = t[l];
            // The tail is copied before the line is cut, and is empty when c lies at or past the
            // end.
            std::string tail = c < line.size() ? line.substr(c) : std::string();
            if (c < line.size()) line.resize(c);
            if (text.size() > 1) {  // a lone newline past the end pads nothing
                pad(line, c);
                line += text.substr(0, text.size() - 1);
            }
            t.insert(t.begin() + long(l) + 1, tail);
            return;
        }
        pad(t[l], c);
        t[l].insert(c, text);
    }
    // Past the end of the line or text this is an insertion, where a newline may split; inside a
    // line with breaks on, a newline changes nothing.
    void overwrite(size_t l, size_t c, char ch) {
        if (l >= t.size() || c >= t[l].size()) return insertText(l, c, std::string(1, ch));
        if (breaks && ch == '\n') return;
        t[l][c] = ch;
    }
    void join(size_t l, size_t c) {
        if (l + 1 >= t.size()) return;
        if (t[l].empty() && c == 0) {
            t.erase(t.begin() + long(l));
            return;
        }
        // An empty next line adds no padding: "ab" joined at column 4 stays "ab", but with "c"
        // following it becomes "ab  c".
        if (!t[l + 1].empty()) {
            pad(t[l], c);
            t[l] += t[l + 1];
        }
        t.erase(t.begin() + long(l) + 1);
    }
    // Running past the end consumes one line break and no bytes of the next line. Deleting 4 at
    // column 1 of "abc" before "de" gives "ade"; deleting 2 gives just "a". On the last line there
    // is nothing to join, so the line is removed if it became empty.
    void deleteChars(size_t l, size_t c, size_t n) {
        size_t len = t[l].size();
        bool last = l + 1 == t.size();
        if (last && len > 0 && c >= len) return;
        if (c < len) t[l].erase(c, std::min(n, len - c));
        if (c + n > len) {
            if (last) {
                if (t[l].empty()) t.pop_back();
            } else {
                join(l, c);
            }
        }
    }
    // The end is exclusive and must not precede the start, and both columns must lie within their
    // lines, since substr throws beyond the end. From 0,1 to 2,1 in "abc", "d", "efg" leaves
    // "afg".
    void deleteRange(size_t l1, size_t c1, size_t l2, size_t c2) {
        if (l1 == l2) {
            if (c1 < c2) t[l1].erase(c1, c2 - c1);
            return;
        }
        std::string joined = t[l1].substr(0, c1) + t[l2].substr(c2);
        t.erase(t.begin() + long(l1) + 1, t.begin() + long(l2) + 1);
        t[l1] = joined;
    }
};

std::string randomText(std::mt19937& rng, int maxLen, bool finalNewline) {
    static const char pool[] = "abcxyz  \xFF\x01";
    std::string s;
    int n = int(rng() % unsigned(maxLen + 1));
    for (int i = 0; i < n; ++i) s += pool[rng() % (sizeof pool - 1)];
    if (finalNewline) s += '\n';
    return s;
}

// states[at] is the current text, earlier entries are reachable by undo and later ones by redo, so
// there is one more state than there are groups.
struct History {
    std::vector<Lines> states;
    size_t at = 0;
    void restart(const Lines& now) {
        states = {now};
        at = 0;
    }
};

// What the last random edit was, for failure messages.
std::string lastEdit;

// One random edit on the stream (and on the model when given).
void randomEdit(std::mt19937& rng, cTextStream& s, Model* m) {
    int32_t count = s.lineCount();
    int32_t l = count ? int32_t(rng() % unsigned(count)) : 0;
    int32_t len = s.lineLength(l);
    // Columns reach two past the end of the line, so padding gets exercised too.
    int32_t c = int32_t(rng() % unsigned(len + 3));
    unsigned kind = rng() % 9;
    // This records the first draw; typing, line insertion and range deletion may pick another
    // position below.
    lastEdit = "kind " + std::to_string(kind) + " at " + std::to_string(l) + "," + std::to_string(c);
    switch (kind) {
    case 0: {  // typing
        char ch = "ab \xFF"[rng() % 4];
        int32_t line = rng() % 8 == 0 ? count : l;
        if (line == count) c = int32_t(rng() % 3);
        s.insertChar(line, c, ch);
        if (m) m->insertText(size_t(line), size_t(c), std::string(1, ch));
        break;
    }
    case 1: {
        std::string text = randomText(rng, 6, s.lineBreaks() && rng() % 3 == 0);
        if (text.size() < 2) text = "pq";
        s.insertChars(l, c, text.data(), int32_t(text.size()));
        // On an empty stream a final newline opens no second line, so the model gets the text
        // without it: "xy\n" leaves the single line "xy".
        if (m && l < count) m->insertText(size_t(l), size_t(c), text);
        else if (m) m->insertText(0, size_t(c), text.back() == '\n' && s.lineBreaks() ? text.substr(0, text.size() - 1) : text);
        break;
    }
    case 2: {
        if (!s.lineBreaks()) return;
        if (count == 0) return;
        s.insertChar(l, c, '\n');
        if (m) m->insertText(size_t(l), size_t(c), "\n");
        break;
    }
    case 3:
        if (count == 0) return;
        s.overwriteChar(l, c, "OP \xFF"[rng() % 4]);
        if (m) m->overwrite(size_t(l), size_t(c), s.charAt(l, c) ? s.charAt(l, c) : ' ');
        break;
    case 4: {
        if (count == 0) return;
        int32_t n = 1 + int32_t(rng() % 4);
        s.deleteChars(l, c, n);
        if (m) m->deleteChars(size_t(l), size_t(c), size_t(n));
        break;
    }
    case 5: {
        std::string text = randomText(rng, 8, false);
        int32_t at = int32_t(rng() % unsigned(count + 1));
        s.insertLine(at, text.data(), int32_t(text.size()));
        if (m) m->t.insert(m->t.begin() + at, text);
        break;
    }
    case 6:
        if (count == 0) return;
        s.deleteLine(l);
        if (m) m->t.erase(m->t.begin() + l);
        break;
    case 7: {
        if (count == 0) return;
        int32_t l2 = std::min(count - 1, l + int32_t(rng() % 3));
        // Both columns are drawn again within their lines, as the model's deleteRange requires; on
        // a single line they may also need swapping.
        int32_t c1 = int32_t(rng() % unsigned(len + 1));
        int32_t c2 = int32_t(rng() % unsigned(s.lineLength(l2) + 1));
        if (l2 == l && c2 < c1) std::swap(c1, c2);
        s.deleteRange(l, c1, l2, c2);
        if (m) m->deleteRange(size_t(l), size_t(c1), size_t(l2), size_t(c2));
        break;
    }
    case 8: {
        if (count == 0) return;
        int32_t from = int32_t(rng() % 3);
        int32_t before = s.lineCount();
        s.joinLines(l, c, from);
        // A changed line count is the sign that the join took place; otherwise the model stays as
        // it is. With "ab", column 4, from 1 and next line "xyz" the result is "ab  yz".
        if (m && before != s.lineCount()) {
            // Mirror the join: the next line from `from` follows at max(c, length).
            std::string next = m->t[size_t(l) + 1];
            std::string& line = m->t[size_t(l)];
            if (line.empty() && c == 0 && from == 0) {
                m->t.erase(m->t.begin() + l);
            } else {
                if (int32_t(next.size()) > from) {
                    Model::pad(line, size_t(c));
                    line += next.substr(size_t(from));
                }
                m->t.erase(m->t.begin() + l + 1);
            }
        }
        break;
    }
    }
}

// The model has no undo of its own, so it is reset from the snapshot after the comparison. A
// failed assertion returns only from here, which is why run asks for fatal failures afterwards.
void checkUndoRedo(std::mt19937& rng, cTextStream& s, History& h, Model* m) {
    if (rng() % 2 == 0) {
        if (s.canUndo()) {
            ASSERT_GT(h.at, 0u);
            s.undo();
            --h.at;
        }
    } else if (s.canRedo()) {
        ASSERT_LT(h.at + 1, h.states.size());
        s.redo();
        ++h.at;
    }
    ASSERT_EQ(linesOf(s), h.states[h.at]) << lastEdit << " " << logOf(s);
    if (m) m->t = h.states[h.at];
}

// A model goes only with trim and withFailures off: it never trims, and it applies each edit even
// where the stream ran out of memory.
void run(bool trim, bool breaks, bool withModel, bool withFailures, unsigned seed) {
    std::mt19937 rng(seed);
    struct Stream : cTextStream {
        using cTextStream::cTextStream;
        bool lost = false;
        void onUndoHistoryLost() override { lost = true; }
    } s(trim, breaks);
    Model model{breaks, {}};
    Model* m = withModel ? &model : nullptr;
    History h;
    h.restart({});
    for (int step = 0; step < 4000; ++step) {
        if (rng() % 5 == 0) {
            checkUndoRedo(rng, s, h, m);
            if (::testing::Test::HasFatalFailure()) return;
            continue;
        }
        int edits = 1 + int(rng() % 3);
        for (int i = 0; i < edits; ++i) {
            // The failure is armed for one edit and lifted right after it, so closing the group
            // and reading the lines back run with normal allocation.
            if (withFailures && rng() % 4 == 0) heapFailAfter(int64_t(rng() % 6));
            randomEdit(rng, s, m);
            heapFailAfter(-1);
            if (m) {
                ASSERT_EQ(linesOf(s), m->t) << "step " << step << ": " << lastEdit;
            }
        }
        int closed = s.opManager().closeGroup();
        Lines now = linesOf(s);
        // Loss is tested before the closed group, because the older snapshots can no longer be
        // reached: the current text becomes the only state.
        if (s.lost) {
            s.lost = false;
            h.restart(now);
            ASSERT_EQ(s.canUndo(), 0);
        } else if (closed) {
            // A new group discards whatever could be redone. With five states and at 2, three are
            // kept, the new one is added and at becomes 3.
            h.states.resize(h.at + 1);
            h.states.push_back(now);
            ++h.at;
        } else {
            ASSERT_EQ(now, h.states[h.at]) << "an edit changed the text without recording it, step " << step;
        }
        if (s.lineCount() > 60) {
            // Keep the text small so the edits keep meeting each other.
            s.clear();
            if (m) m->t.clear();
            h.restart({});
        }
    }
    // Undo everything that is left, then redo it all.
    while (s.canUndo()) {
        s.undo();
        ASSERT_GT(h.at, 0u);
        --h.at;
        ASSERT_EQ(linesOf(s), h.states[h.at]);
    }
    while (s.canRedo()) {
        s.redo();
        ++h.at;
        ASSERT_EQ(linesOf(s), h.states[h.at]);
    }
    // Redo must end on the newest snapshot; stopping earlier would mean that groups were lost on
    // the way.
    EXPECT_EQ(h.at + 1, h.states.size());
}
}  // namespace

// The fixed seed makes a failing run repeatable, since mt19937 yields the same sequence for the
// same seed.
TEST(randomEdits, LineBreaksAgainstTheModel) { run(false, true, true, false, 1); }
TEST(randomEdits, PlainBytesAgainstTheModel) { run(false, false, true, false, 2); }
TEST(randomEdits, TrimmedTextUndoesAndRedoesExactly) { run(true, true, false, false, 3); }
// Without a model the snapshots are the check: after a failed allocation the stream must either
// still undo exactly or report its history lost.
TEST(randomEdits, FailedAllocationsNeverLeaveAWrongUndo) {
    run(true, true, false, true, 4);
    run(false, true, false, true, 5);
    run(true, false, false, true, 6);
}
