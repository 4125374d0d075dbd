// Box and popup scripts: answers in order of expectation, every question logged, and anything
// unexpected reported as a failure and answered as if closed.
#include "platform/test/zTestScript.h"

#include <cstdio>

#include "platform/core/zApp.h"

// A zTestScript installs itself as the box and popup service, so the program's questions arrive at
// show and track. Each takes the front expectation of its queue, may run idle rounds in a nested
// loop, settles an answer and logs it. A mismatch is passed to zTestHooks::unexpected, yet an
// answer is still returned and the caller goes on.
std::function<void(const std::string&)> zTestHooks::onUnexpected;

void zTestHooks::unexpected(const std::string& what) {
    if (onUnexpected) onUnexpected(what);
    else std::fprintf(stderr, "unexpected in test: %s\n", what.c_str());
}

zTestScript::zTestScript() : previousPopups_(popupService()) {
    setMessageBoxService(this);
    setPopupService(this);
}

zTestScript::~zTestScript() {
    // A service is withdrawn only while this script is still the installed one, so a script
    // installed later stays in place.
    if (&messageBoxes() == this) setMessageBoxService(nullptr);
    if (popupService() == this) setPopupService(previousPopups_);
}

// Adding to the end of a deque leaves references to its elements valid, so an expectation can
// still be filled in after further calls; it is gone once show pops it.
zBoxExpectation& zTestScript::box() { return boxExpect_.emplace_back(); }
zPopupExpectation& zTestScript::popup() { return popupExpect_.emplace_back(); }

void zTestScript::clear() {
    boxExpect_.clear();
    popupExpect_.clear();
    boxes_.clear();
    popups_.clear();
    answerAll_ = 0;
}

namespace {
// Keeps a box's loop open for a number of idle rounds run inside it.
struct roundsInsideLoop {
    zModalLoop loop;
    int32_t left;
    int32_t tick() {
        if (--left == 0) {
            // With `left` starting at 3, the third round gets here. The handler must leave the
            // idle list before the loop ends, because the object lives on the stack of
            // runRoundsInside.
            zApp::instance()->idle().remove<&roundsInsideLoop::tick>(this);
            loop.end(0);
        }
        return 0;
    }
};

void runRoundsInside(int32_t rounds) {
    if (rounds <= 0 || !zApp::instance()) return;
    roundsInsideLoop r{{}, rounds};
    zApp::instance()->idle().add<&roundsInsideLoop::tick>(&r);
    r.loop.run();
}
}  // namespace

int32_t zTestScript::show(const std::string& text, const std::string& caption, uint32_t style, const void* owner) {
    int32_t answer;
    if (!boxExpect_.empty()) {
        // Copied and popped before the rounds run: a box opened from inside them must find the
        // next expectation at the front.
        const zBoxExpectation e = boxExpect_.front();
        boxExpect_.pop_front();
        if (text.find(e.text_) == std::string::npos || (e.hasCaption_ && caption != e.caption_))
            zTestHooks::unexpected("message box \"" + text + "\" (caption \"" + caption + "\") where one with \"" +
                                   e.text_ + "\" was expected");
        answer = e.answer_;
        runRoundsInside(e.rounds_);
    } else if (answerAll_) {
        // Reached only with an empty queue, so explicit expectations win over the blanket answer.
        answer = answerAll_;
    } else {
        zTestHooks::unexpected("unexpected message box \"" + text + "\" (caption \"" + caption + "\")");
        answer = closeAnswer(style);
    }
    // Logged after the rounds, so a box opened inside them stands before this one in the log.
    boxes_.push_back({text, caption, style, style & mbIconMask, style & mbButtonMask, owner, answer});
    return answer;
}

int32_t zTestScript::track(const zMenu& menu, zWindow*, int32_t x, int32_t y, uint32_t) {
    zPopupLogEntry log;
    log.x = x;
    log.y = y;
    for (int32_t i = 0; i < menu.count(); ++i)
        if (!menu.item(i).isSeparator() && !menu.item(i).popup) log.ids.push_back(menu.item(i).id);
    if (popupExpect_.empty()) {
        zTestHooks::unexpected("unexpected popup menu");
    } else {
        const zPopupExpectation e = popupExpect_.front();
        popupExpect_.pop_front();
        log.answer = e.id_;
        runRoundsInside(e.rounds_);
        if (log.answer && !menu.hasItem(log.answer))
            zTestHooks::unexpected("popup menu has no item " + std::to_string(log.answer));
        // A greyed item cannot be chosen: the attempt is logged and returned as 0, like a
        // dismissal.
        if (menu.isGreyed(log.answer)) log.answer = 0;
    }
    popups_.push_back(log);
    return log.answer;
}
