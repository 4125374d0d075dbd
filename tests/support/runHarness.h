// A headless run of compiled code: a fake Draft and Report that record what a program writes,
// input lines for the program's input file, scripted answers for boxes and dialogs, a clock the
// test controls, and a driver that calls the loop as the program window does.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "values/numeric/inputReader.h"

class cExModule;

class cFakeDocument : public cRunDocument {
public:
    std::string text;        // every byte appended, in order
    bool busy = false;
    int clears = 0;
    void appendProgramText(const char* t, size_t n) override { text.append(t, n); }
    bool isBusy() const override { return busy; }
    void clearDocument() override { ++clears; text.clear(); }
};

class cScriptedDialogs : public cRunDialogs {
public:
    struct Box { int kind; std::string caption, text; };
    std::vector<Box> boxes;            // every box shown
    std::deque<int> boxAnswers;        // answers in order; 1 (OK) when empty
    std::deque<std::string> inputAnswers;   // INPUT dialog answers; an empty queue cancels
    std::deque<std::string> fileAnswers;    // file dialogs; "" cancels
    std::deque<int> menuAnswers;            // pop-up menu choices; -1 dismisses
    int beeps = 0;
    int pumps = 0;
    bool interruptAnswer = true;

    int messageBox(int kind, const cString& caption, const cString& text) override;
    bool inputDialog(const cString& prompt, const cString& defaultText, cString* answer) override;
    cString fileDialog(bool save, const cString& caption, const cString& initialName, const cString* filters,
                       int filterCount) override;
    int popupMenu(int x, int y, const cString* entries, int count) override;
    void pumpOneMessage() override { ++pumps; }
    bool confirmInterrupt() override { return interruptAnswer; }
    void beep() override { ++beeps; }
};

class cFakeInputLines : public cInputLines {
public:
    std::vector<std::string> lines;
    int32_t lineCount() const override { return int32_t(lines.size()); }
    const char* lineText(int32_t line, int32_t* length) const override {
        *length = int32_t(lines[size_t(line)].size());
        return lines[size_t(line)].c_str();
    }
};

class cRunHarness {
public:
    // One call of the loop: its result and the status word it left.
    struct Yield { int32_t result; int32_t status; int32_t line; };

    cRunHarness();
    ~cRunHarness();
    cRunHarness(const cRunHarness&) = delete;
    cRunHarness& operator=(const cRunHarness&) = delete;

    // Takes the module (the harness destroys it) and starts a run.
    void start(cExModule* module, const char* folder = "/tmp/");
    void setInput(std::vector<std::string> lines);
    // The clock: its value, and how far it moves at every read.
    void setClock(int64_t now, int64_t stepPerRead = 0) { now_ = now; step_ = stepPerRead; }
    int64_t clock() const { return now_; }

    // One call of cExecutor::execute with the harness's status word.
    Yield step();
    // Calls the loop as the run driver does until the run ends (finished, or stopped) or the
    // call limit is reached; returns the last result (0 for a normal end).
    int32_t run(int maxCalls = 1000000);
    bool finished() const { return finished_; }
    int32_t status() const { return status_; }

    cExecutor& executor() { return *executor_; }
    // A new executor in place of the harness's own, built plain (every operation by its handler's
    // general path) or not; before start.
    void buildExecutor(bool plainPaths);
    cExModule* module() { return module_; }
    std::vector<Yield> yields;      // every call's outcome, in order
    cFakeDocument draft, report;
    cScriptedDialogs dialogs;
    cFakeInputLines inputLines;
    cInputReader input;

private:
    int64_t now_ = 1000;
    int64_t step_ = 0;
    int32_t status_ = 0;
    bool finished_ = false;
    cExModule* module_ = nullptr;
    std::optional<cExecutor> executor_;
};
