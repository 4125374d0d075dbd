// What the application object asks of the display toolkit (the Qt side in qt/ implements it).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/zGeometry.h"
#include "platform/messagePump.h"

class zApp;
class zWindow;
class zWindowPeer;

class zAppPeer {
public:
    virtual ~zAppPeer() = default;
    virtual int32_t run() = 0;
    virtual void postQuit(int32_t code) = 0;
    virtual bool quitPending() const = 0;
    virtual int32_t loopDepth() const = 0;
    virtual pumpedMessage pumpOneMessage() = 0;
    // How many one-message pumps are running.
    virtual int32_t pumpDepth() const { return 0; }
    virtual void processEvents() = 0;
    virtual void sleepPainting(int32_t ms) = 0;
    virtual zSize screenSize() const = 0;
    // The part of the screen a maximised window covers (the screen less the desktop's panels).
    virtual zRect workArea() const {
        const zSize s = screenSize();
        return {0, 0, s.width, s.height};
    }
    virtual void beep() = 0;
    virtual void setOverrideCursor(int32_t id) = 0;
    virtual std::unique_ptr<zWindowPeer> makeWindowPeer(zWindow& w, bool frame) = 0;
    // A modal loop's runner.
    virtual void* newLoop() = 0;
    virtual int32_t runLoop(void* loop) = 0;
    virtual void endLoop(void* loop, int32_t code) = 0;
    virtual void deleteLoop(void* loop) = 0;
};

// A system colour (by its classic index) from the toolkit's palette on screen; false for an
// index the palette has no role for, or without a display toolkit.
bool screenSysColor(int32_t index, zColor& out);

// The Qt side, when a QApplication exists; null otherwise. Installs the screen forms of the
// services unless `test`.
std::unique_ptr<zAppPeer> makeQtAppPeer(zApp& app, bool test);
