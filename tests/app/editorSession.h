// Seeded random sessions in a program window's editor, worked as a person works it: the caret
// put somewhere (a row and a column, also on the markers and past a line's end), then keys and
// the Edit and Search commands. After every step the marker prefixes keep their rule and the
// pane shows what a full repaint shows; at the end Undo goes back to the starting text, Redo
// forward to the end, and the saved program, opened again, holds the same lines. A failing
// session shrinks to its shortest failing steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class cEditor;
class cMain;
class zTestApp;

struct editorStep {
    enum kind : int32_t {
        type, enter, backspace, del, deleteLine, block, selectThen, selectAllThen, paste, fold, replaceAll, undo,
        redo, backquote, kinds
    };
    int32_t what = type;
    // Where the caret goes first: taken modulo the rows and columns the text has when the step
    // runs, so that any part of a session's steps is a session too.
    int32_t row = 0, column = 0;
    int32_t n = 0;  // the step's choice: count, text, direction, follow-up
};

struct editorSessionPlan {
    std::vector<std::string> start;  // the starting lines in the block notation
    std::vector<editorStep> steps;
};

editorSessionPlan randomEditorSession(uint32_t seed, int32_t steps);
std::string describeSession(const editorSessionPlan& plan);

class editorSessionRunner {
public:
    editorSessionRunner(zTestApp& t, cMain& main, std::string folder);
    // Empty when every rule held; else what broke and at which step.
    std::string run(const editorSessionPlan& plan);
    // The plan with as few steps as still fail (steps dropped while the session keeps failing).
    editorSessionPlan shrink(editorSessionPlan plan);
    cEditor& editor();
    // The text as if just opened: no history, no folds; the clipboard holds the whole of it.
    void load(const std::vector<std::string>& lines);

private:
    std::vector<std::string> text();
    void place(const editorStep& s);
    void apply(const editorStep& s);
    void key(int32_t vk, uint32_t modifiers = 0);
    int32_t command(int32_t id);
    std::string finish(const std::vector<std::string>& start);

    zTestApp& t_;
    cMain& main_;
    std::string folder_;
};
