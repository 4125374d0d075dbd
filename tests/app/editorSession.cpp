/*
 * Builds an editing session from a seed, plays it in the first program window and reports the
 * first rule that breaks as a message, or an empty string when none does. randomEditorSession
 * makes the plan as plain data; run loads its starting lines, passes the steps one by one to apply
 * and checks the editor after each, then finish tests undo, redo and saving. shrink calls run
 * again with shorter plans on the same window, so load has to wipe what the run before left in the
 * text, the history and the clipboard.
 */
#include "editorSession.h"
#include "screenCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "app/cMain.h"
#include "compiler/sourceNotation.h"
#include "editor/cEditor.h"
#include "editor/markerRule.h"
#include "pane/searchDialogs.h"
#include "platform/core/zEvents.h"
#include "platform/test/zTestApp.h"
#include "program/cProgram.h"

namespace {

// The words share the letters a and b, so a search for "a" also hits inside "ab" and "PRINT a".
// The empty word gives lines that hold nothing after their markers.
const char* const words[] = {"a", "ab", "x = 1", "ab ab", "PRINT a", "", "b"};
const char* const typed[] = {"x", "ab", " q", "a b"};
const char* const patterns[] = {"a", "ab", "b "};
const char* const replacements[] = {"", "Q", "ab"};

template <size_t n>
const char* pick(std::mt19937& rng, const char* const (&from)[n]) {
    return from[rng() % n];
}

// Lines at one depth inside `outer` (the enclosing levels, each "+|" or "-|"): plain lines,
// one-line blocks and blocks of several lines whose inside may nest one level more.
void addLines(std::mt19937& rng, std::vector<std::string>& out, const std::string& outer, int depth, int most) {
    // Between 1 and `most` entries; a block counts as one entry however many lines it adds.
    const int n = 1 + int(rng() % uint32_t(most));
    for (int i = 0; i < n; ++i) {
        const char flag = rng() % 4 == 0 ? '-' : '+';
        // Draws 0 and 3 both fall to the plain line, so about half the entries are plain. At depth
        // 2 no draw is made and only plain lines come out, which ends the recursion.
        switch (depth < 2 ? rng() % 4 : 0) {
            case 1:
                out.push_back(outer + flag + "=" + pick(rng, words));
                break;
            case 2: {
                out.push_back(outer + flag + "{" + pick(rng, words));
                // About one block in three gets no inside: its "{" line is followed directly by
                // its "}" line.
                if (rng() % 3 != 0) addLines(rng, out, outer + flag + "|", depth + 1, 2);
                out.push_back(outer + flag + "}" + pick(rng, words));
                break;
            }
            default:
                out.push_back(outer + pick(rng, words));
                break;
        }
    }
}

// Indexed by editorStep::what, so the order and the number of names must follow editorStep::kind.
const char* const kindNames[] = {"type", "Enter", "Backspace", "Delete", "Ctrl+Y", "Ctrl+[", "select then",
                                 "Ctrl+A then", "Ctrl+V", "Ctrl+F", "Replace All", "Ctrl+Z", "Ctrl+Shift+Z", "`"};

}  // namespace

editorSessionPlan randomEditorSession(uint32_t seed, int32_t steps) {
    std::mt19937 rng(seed);
    editorSessionPlan plan;
    addLines(rng, plan.start, "", 0, 5);
    // Weights of the kinds, in the order of editorStep::kind.
    const int weights[editorStep::kinds] = {3, 4, 3, 3, 1, 2, 2, 1, 1, 1, 1, 2, 1, 1};
    // The weights add up to 26, so Enter comes up in about 4 steps of 26. The C++ standard leaves
    // this distribution's algorithm open, so a seed is sure to repeat its session only with the
    // same standard library.
    std::discrete_distribution<int> kind(std::begin(weights), std::end(weights));
    for (int32_t i = 0; i < steps; ++i) {
        editorStep s;
        s.what = kind(rng);
        // Row, column and n are raw draws made without knowing the text; place and apply reduce
        // them when the step runs.
        s.row = int32_t(rng() % 64);
        // Often on the markers or just past a line's end; sometimes far past it.
        s.column = int32_t(rng() % 3 == 0 ? rng() % 40 : rng() % 8);
        s.n = int32_t(rng() % 1000);
        plan.steps.push_back(s);
    }
    return plan;
}

// Prints the raw numbers of the plan, not the caret position that place makes of them.
std::string describeSession(const editorSessionPlan& plan) {
    std::string s = "start:\n";
    for (const std::string& l : plan.start) s += "  " + l + "\n";
    for (const editorStep& step : plan.steps)
        s += "  " + std::string(kindNames[step.what]) + " at (" + std::to_string(step.row) + "," +
             std::to_string(step.column) + ") n=" + std::to_string(step.n) + "\n";
    return s;
}

editorSessionRunner::editorSessionRunner(zTestApp& t, cMain& main, std::string folder)
    : t_(t), main_(main), folder_(std::move(folder)) {}

// Looked up anew at each call, and it needs at least one open program window.
cEditor& editorSessionRunner::editor() { return *main_.programs()[0]->programEditor(); }

void editorSessionRunner::key(int32_t vk, uint32_t modifiers) { t_.driver().key(editor(), vk, modifiers); }

int32_t editorSessionRunner::command(int32_t id) { return main_.onCommand(zCommandEvt{id, nullptr, notifyMenu}); }

// Gives the lines in the same notation as editorSessionPlan::start, so the two can be compared
// directly. Lines hidden by a fold are included.
std::vector<std::string> editorSessionRunner::text() {
    cEditor& e = editor();
    std::vector<std::string> lines;
    for (int32_t i = 0; i < e.lineCount(); ++i) {
        int32_t n = 0;
        const char* p = e.lineText(i, &n);
        lines.push_back(markerNotation(p, n));
    }
    return lines;
}

void editorSessionRunner::load(const std::vector<std::string>& lines) {
    cEditor& e = editor();
    e.setFocus();
    e.clearText();
    for (size_t i = 0; i < lines.size(); ++i) {
        const cString raw = rawProgramLine(lines[i]);
        e.insertLineAsIs(int32_t(i), raw.data(), int32_t(raw.length()));
    }
    // The history is emptied only after the lines are in. Otherwise Undo in finish would go on
    // past the starting text and take out the loaded lines.
    e.undoRing().reset();
    e.text().opManager().clear();
    e.syncScrollRange();
    e.setCaret(0, 0);
    // Select all and copy need the finished text. They give paste steps a known clipboard instead
    // of what an earlier run left there.
    key('A', zCtrl);
    key('C', zCtrl);
    e.clearSelection();
}

void editorSessionRunner::place(const editorStep& s) {
    cEditor& e = editor();
    const int32_t rows = e.visibleRows();
    // Row `rows`, one below the last visible line, is allowed on purpose and counts as length 0.
    // The + 1 also keeps the divisor above zero when no row is visible.
    const int32_t row = s.row % (rows + 1);
    const int32_t length = row < rows ? e.text().lineLength(e.foldList().visibleToReal(row)) : 0;
    e.clearSelection();
    // Columns run from 0 to two past the line's end: with length 5, a drawn 39 becomes 39 % 8 = 7.
    e.setCaret(row, s.column % (length + 3));
}

void editorSessionRunner::apply(const editorStep& s) {
    cEditor& e = editor();
    // Acts on the selection the caller has just made. Select-all steps pass 0 to 3 and so never
    // reach the typed "z"; selectThen passes 0 to 4.
    auto deleteCutCopyOrBlock = [&](int32_t follow) {
        switch (follow) {
            case 0: key(vk::del); break;
            case 1: key('X', zCtrl); break;
            case 2: key('C', zCtrl); break;
            case 3: key(vk::oem4, zCtrl); break;
            default: t_.driver().type(e, "z"); break;
        }
    };
    switch (s.what) {
        case editorStep::type:
            place(s);
            t_.driver().type(e, typed[size_t(s.n) % std::size(typed)]);
            break;
        case editorStep::enter:
            place(s);
            key(vk::ret);
            break;
        case editorStep::backspace:
        case editorStep::del:
            place(s);
            for (int32_t i = 0; i <= s.n % 2; ++i) key(s.what == editorStep::del ? vk::del : vk::back);
            break;
        case editorStep::deleteLine:
            place(s);
            key('Y', zCtrl);
            break;
        case editorStep::block:
            place(s);
            key(vk::oem4, zCtrl);
            break;
        case editorStep::selectThen:
            place(s);
            // One number holds three independent choices. With n = 20: 20 % 3 = 2 gives three
            // presses, (20 / 3) % 2 = 0 means down, and (20 / 6) % 5 = 3 follows with Ctrl+[.
            for (int32_t i = 0; i <= s.n % 3; ++i) key((s.n / 3) % 2 ? vk::right : vk::down, zShift);
            deleteCutCopyOrBlock((s.n / 6) % 5);
            break;
        case editorStep::selectAllThen:
            place(s);
            key('A', zCtrl);
            deleteCutCopyOrBlock(s.n % 4);
            break;
        case editorStep::paste:
            place(s);
            key('V', zCtrl);
            break;
        case editorStep::fold:
            place(s);
            key('F', zCtrl);
            break;
        case editorStep::replaceAll: {
            place(s);
            const bool up = s.n % 2 != 0;
            // The answers must be queued before the key that opens the dialog. With n = 9 the
            // search goes up and replaces "ab" with "Q": 9 % 2 = 1, (9 / 2) % 3 = 1, (9 / 6) % 3 =
            // 1.
            t_.script()
                .dialog(replaceDialogId)
                .set(idReplaceWhat, patterns[size_t(s.n / 2) % std::size(patterns)])
                .set(idReplaceWith, replacements[size_t(s.n / 6) % std::size(replacements)])
                .check(idWholeWord, 0)
                .check(idMatchCase, 0)
                .check(idVerify, 0)
                .check(up ? idUp : idDown, 1)
                .check(up ? idDown : idUp, 0)
                .click(idReplaceAll);
            key(vk::f2, zShift);
            t_.driver().drain();
            // The focus goes back to the editor when the dialog closes on a display; not offscreen.
            e.setFocus();
            break;
        }
        case editorStep::undo:
        case editorStep::redo:
            // A person presses Undo where the caret happens to be, or after moving it.
            if (s.n % 2) place(s);
            // One or two presses: n = 3 moves the caret first and then presses twice, n = 4
            // presses once where the caret is.
            for (int32_t i = 0; i <= (s.n / 2) % 2; ++i) key('Z', s.what == editorStep::undo ? zCtrl : zCtrl | zShift);
            break;
        default:
            place(s);
            t_.driver().type(e, "`");
            break;
    }
}

std::string editorSessionRunner::run(const editorSessionPlan& plan) {
    t_.script().answerAll(idOk);  // the editor's warnings and "not found" boxes
    // A start that already breaks the marker rule is reported as such, before the editor is
    // touched, so it can't be taken for an editing failure.
    if (const std::string broken = markerRuleBroken(plan.start); !broken.empty()) return "the start: " + broken;
    load(plan.start);
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        apply(plan.steps[i]);
        // Answers still queued mean that no dialog took them. They are cleared so that the next
        // run doesn't meet them.
        if (t_.script().dialogs().pendingDialogs() != 0) {
            t_.script().dialogs().clear();
            return "after step " + std::to_string(i + 1) + ": the Replace dialog did not open";
        }
        // Checked before the next step because place divides by visibleRows() + 1, which would be
        // zero at -1.
        if (editor().visibleRows() < 0 || editor().visibleRows() > editor().lineCount())
            return "after step " + std::to_string(i + 1) + " (" + kindNames[plan.steps[i].what] +
                   "): the folded blocks hide more lines than the text holds";
        const std::string broken = markerRuleBroken(text());
        if (!broken.empty())
            return "after step " + std::to_string(i + 1) + " (" + kindNames[plan.steps[i].what] + "): " + broken +
                   "\n" + joinedLines(text());
        // fold.a is the fold's line and fold.b the number of lines it hides; the pair must still
        // match a block after the edit.
        for (int32_t f = 0; f < editor().foldList().blockCount(); ++f) {
            const cFoldPair fold = editor().foldList().block(f);
            if (!foldFitsABlock(text(), fold.a, fold.b))
                return "after step " + std::to_string(i + 1) + " (" + kindNames[plan.steps[i].what] +
                       "): the fold at line " + std::to_string(fold.a) + " hiding " + std::to_string(fold.b) +
                       " lines is not a block's\n" + joinedLines(text());
        }
        // What the pane shows equals a full repaint of it, pixels and caret.
        const screenDifference diff = compareWithFreshPaint(editor(), "editorSession");
        if (!diff.noSurface && !diff.same())
            return "after step " + std::to_string(i + 1) + " (" + kindNames[plan.steps[i].what] +
                   "): the editor differs from a full repaint: " + diff.describe();
    }
    std::string failure = finish(plan.start);
    t_.script().answerAll(0);
    return failure;
}

std::string editorSessionRunner::finish(const std::vector<std::string>& start) {
    cEditor& e = editor();
    // Taken before any Undo, as the target for Redo and for the reopened file.
    const std::vector<std::string> end = text();
    // Undo and Redo refuse inside folded blocks: unfold them all first (folding is no edit).
    for (int32_t round = 0; e.foldList().blockCount() > 0; ++round) {
        if (round > 100) return "a folded block could not be unfolded";
        const int32_t head = e.foldList().block(0).a;
        e.clearSelection();
        // The caret goes two columns before the end of the prefix: a prefix length of 4 gives
        // column 2, and one below 2 gives column 0.
        e.setCaret(e.foldList().realToVisible(head), std::max(e.prefixLength(head) - 2, 0));
        key('F', zCtrl);
    }
    // An upper limit, so that a history which never runs out ends in a message instead of an
    // endless loop. A wrapIndex of 5 allows 30 presses.
    const int32_t presses = 4 * int32_t(e.undoRing().wrapIndex) + 10;
    for (int32_t i = 0; i < presses && e.text().canUndo(); ++i) key('Z', zCtrl);
    if (e.text().canUndo()) return "Undo never reached the start";
    if (text() != start) return "Undo to the start gave\n" + joinedLines(text());
    // Steps the session itself undid stay redoable: Redo stops where the session ended.
    for (int32_t i = 0; i < presses && e.text().canRedo() && text() != end; ++i) key('Z', zCtrl | zShift);
    if (text() != end) return "Redo to the end gave\n" + joinedLines(text()) + "\ninstead of\n" + joinedLines(end);

    // Saved, and opened again from a copy in a window of its own: the same lines.
    const std::string saved = folder_ + "session.cav", copy = folder_ + "reopened.cav";
    // A leftover session.cav would let the exists check pass though nothing was saved, and
    // copy_file fails when its target exists.
    std::filesystem::remove(saved);
    std::filesystem::remove(copy);
    // The save command names no window, so the session's own must be active or another program
    // would be saved.
    if (main_.activeProgram() != main_.programs()[0]) return "the session's window is not the active one";
    t_.script().dialogs().fileSave().answer(saved);
    command(cmdSaveAs);
    if (!std::filesystem::exists(saved)) return "Save As wrote nothing";
    std::filesystem::copy_file(saved, copy);
    const size_t windows = main_.programs().size();
    if (main_.openProgramWindow(copy, false, true) != 1 || main_.programs().size() != windows + 1)
        return "the saved program did not open";
    cProgram* reopened = main_.programs().back();
    cEditor& r = *reopened->programEditor();
    // The lines are copied out because `r` can't be used once the window closes. They are compared
    // after the close, so a mismatch doesn't leave the extra window open for the next run.
    std::vector<std::string> back;
    for (int32_t i = 0; i < r.lineCount(); ++i) {
        int32_t n = 0;
        const char* p = r.lineText(i, &n);
        back.push_back(markerNotation(p, n));
    }
    command(cmdClose);
    t_.driver().idle(2);
    if (main_.programs().size() != windows) return "the opened copy did not close";
    if (back != end) return "saved and opened again:\n" + joinedLines(back) + "\ninstead of\n" + joinedLines(end);
    return {};
}

editorSessionPlan editorSessionRunner::shrink(editorSessionPlan plan) {
    // Drop runs of steps, long runs first, while the session keeps failing.
    for (size_t chunk = std::max<size_t>(plan.steps.size() / 2, 1); chunk >= 1; chunk /= 2) {
        for (size_t at = 0; at < plan.steps.size();) {
            editorSessionPlan tried = plan;
            tried.steps.erase(tried.steps.begin() + ptrdiff_t(at),
                              tried.steps.begin() + ptrdiff_t(std::min(at + chunk, tried.steps.size())));
            // Any failure counts, even one that differs from the first. After a successful drop
            // `at` stays, because the following steps have moved into that place.
            if (!run(tried).empty())
                plan = tried;
            else
                at += chunk;
        }
        if (chunk == 1) break;
    }
    return plan;
}
