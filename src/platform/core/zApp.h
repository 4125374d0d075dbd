// The application object: the message loop with its idle rounds and deferred quit, the
// one-message pump of long computations, system events, beeps, cursors and the screen.
// One instance, built after the toolkit's application object (see zToolkit.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/zGeometry.h"
#include "platform/core/zIdleList.h"
#include "platform/messagePump.h"

class zAccelTable;
class zFrameWindow;
class zWindow;
class zWindowPeer;
class zAppPeer;

struct zAppOptions {
    // Scripted: boxes and popups stay with their scripted forms, system colours and beeps with
    // their fixed forms (a test application asks for this); the screen forms are installed
    // otherwise. The program never asks which it got.
    bool test = false;
    std::string cmdLine;
};

class zApp : public messagePumpService {
public:
    explicit zApp(const zAppOptions& options = {});
    ~zApp() override;
    zApp(const zApp&) = delete;
    zApp& operator=(const zApp&) = delete;

    // The one instance; null before it is built.
    static zApp* instance();
    const std::string& cmdLine() const { return options_.cmdLine; }
    zWindow* mainFrame() const { return mainFrame_; }
    void setMainFrame(zWindow* frame);
    zIdleList& idle() { return idle_; }
    zSize screenSize() const;
    // System colours by index (button face 15, shadow 16, highlight 20, window 5, ...).
    zColor sysColor(int32_t index) const;
    // Beeps are logged with their kind (see platform/system.h) and sounded on screen.
    void beep(int32_t kind = 0);
    uint64_t freePageFileBytes() const;

    // Runs the main loop until postQuit; returns the quit code.
    int32_t run();
    // Ends the outermost loop: a quit asked for inside a modal loop or a nested run waits until
    // that has returned.
    void postQuit(int32_t code = 0);
    bool quitPending() const;
    // How many loops are running (main loop 1, each modal loop one more).
    int32_t loopDepth() const;
    // Handles pending events with at most one key or mouse event among them.
    pumpedMessage pumpOneMessage() override;
    // True while a one-message pump runs.
    bool pumping() const;
    // Inside a pump every key meets this table first, as keys aimed at the frame do (its
    // commands go to the frame), wherever the key was aimed. Neither is owned; null: none.
    void setPumpAccelerators(zFrameWindow* frame, zAccelTable* table);
    zAccelTable* pumpAccelerators() const { return pumpTable_; }
    // A key that arrived during a pump: true when the pump's table took it.
    bool translatePumpedKey(int32_t vk, uint32_t modifiers);
    // Handles pending events without starting an idle round.
    void processEvents();
    // Waits `ms` milliseconds handling paint events only.
    void sleepPainting(int32_t ms);

    // The current cursor, shown now; the wait cursor overrides every window's own.
    void setCursorNow(int32_t id);
    int32_t cursorNow() const { return cursorNow_; }

    // Sends a system event (17, 21, 27, 29, 30) to the main frame; returns its answer.
    int32_t sysEvent(uint32_t msg);

    // A peer for a plain window; null without a display toolkit.
    std::unique_ptr<zWindowPeer> makeWindowPeer(zWindow& w, bool frame);
    zAppPeer* peer() const { return peer_.get(); }

private:
    zAppOptions options_;
    zIdleList idle_;
    zWindow* mainFrame_ = nullptr;
    int32_t cursorNow_ = 32512;
    zFrameWindow* pumpFrame_ = nullptr;
    zAccelTable* pumpTable_ = nullptr;
    std::unique_ptr<zAppPeer> peer_;
};

// A modal loop: `run` returns the code given to `end`. Idle rounds run inside it.
class zModalLoop {
public:
    zModalLoop();
    ~zModalLoop();
    int32_t run();
    void end(int32_t code);
    bool isRunning() const { return running_; }

private:
    struct impl;
    std::unique_ptr<impl> impl_;
    bool running_ = false;
};
