#include "support/runHarness.h"

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "platform/clock.h"

int cScriptedDialogs::messageBox(int kind, const cString& caption, const cString& text) {
    boxes.push_back({kind, caption.str(), text.str()});
    if (boxAnswers.empty()) return 1;
    int a = boxAnswers.front();
    boxAnswers.pop_front();
    return a;
}

bool cScriptedDialogs::inputDialog(const cString& prompt, const cString&, cString* answer) {
    boxes.push_back({-1, "", prompt.str()});
    if (inputAnswers.empty()) return false;
    *answer = cString(inputAnswers.front().c_str());
    inputAnswers.pop_front();
    return true;
}

cString cScriptedDialogs::fileDialog(bool, const cString&, const cString&, const cString*, int) {
    if (fileAnswers.empty()) return cString();
    cString a(fileAnswers.front().c_str());
    fileAnswers.pop_front();
    return a;
}

int cScriptedDialogs::popupMenu(int, int, const cString*, int) {
    if (menuAnswers.empty()) return -1;
    int a = menuAnswers.front();
    menuAnswers.pop_front();
    return a;
}

cRunHarness::cRunHarness() : input(&inputLines) {
    executor_.emplace(&draft, &report, &input, &dialogs);
    setClockSource([this] {
        int64_t t = now_;
        now_ += step_;
        return t;
    });
}

cRunHarness::~cRunHarness() {
    setClockSource(nullptr);
    if (module_ && executor_->module == module_) executor_->unwindToMain();
    delete module_;
}

void cRunHarness::buildExecutor(bool plainPaths) {
    if (module_ && executor_->module == module_) executor_->unwindToMain();
    executor_.emplace(&draft, &report, &input, &dialogs, plainPaths);
}

void cRunHarness::start(cExModule* module, const char* folder) {
    delete module_;
    module_ = module;
    finished_ = false;
    status_ = 0;
    yields.clear();
    input.inputRewind();
    if (module) module->reset(false);
    executor_->start(module, cString(folder));
}

void cRunHarness::setInput(std::vector<std::string> lines) {
    inputLines.lines = std::move(lines);
    input.inputRewind();
}

cRunHarness::Yield cRunHarness::step() {
    int32_t r = executor_->execute(&status_);
    Yield y{r, status_, executor_->currentFrame ? executor_->currentFrame->line : -1};
    yields.push_back(y);
    if (r < 0 || (r == execYield && status_ == runFinished)) finished_ = true;
    return y;
}

int32_t cRunHarness::run(int maxCalls) {
    int32_t last = 0;
    for (int i = 0; i < maxCalls && !finished_; ++i) last = step().result;
    return last;
}
