// The application object: one instance, its idle list, loops through the toolkit peer, system
// colours, beeps and cursors.
#include "platform/core/zApp.h"

#include <clocale>

#include "platform/core/zAppPeer.h"
#include "platform/fileSizeSignal.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {
// Set by the constructor and cleared by the destructor, but only if it still points to the object
// being destroyed.
zApp* theApp = nullptr;

// The classic system colours, 0x00BBGGRR, by index.
constexpr zColor sysColors[] = {
    0xC0C0C0, 0x808000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,  // 0-7
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0,  // 8-15
    0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000,  // 16-23
    0xE1FFFF,                                                                          // 24
};
}  // namespace

zApp::zApp(const zAppOptions& options) : options_(options) {
    // Set before the peer is made, so instance() already answers while the toolkit side is being
    // built.
    theApp = this;
    peer_ = makeQtAppPeer(*this, options.test);
    // The toolkit set the locale from the environment; numbers and text stay in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_CTYPE, "C");
    ignoreFileSizeSignal();
    setMessagePumpService(this);
}

zApp::~zApp() {
    // The pump service goes first because pumping runs through the peer; theApp outlives the peer,
    // so instance() still answers during the peer's destruction.
    setMessagePumpService(nullptr);
    peer_.reset();
    if (theApp == this) theApp = nullptr;
}

zApp* zApp::instance() { return theApp; }

void zApp::setMainFrame(zWindow* frame) {
    mainFrame_ = frame;
    setMainFrameWindow(frame);
}

zSize zApp::screenSize() const { return peer_ ? peer_->screenSize() : zSize{800, 800}; }

zColor zApp::sysColor(int32_t index) const {
    // An index outside the table gives 0, which is black.
    if (index < 0 || index >= int32_t(std::size(sysColors))) return 0;
    // On screen the user's palette; tests keep the classic greys so pictures stay stable.
    zColor c;
    // A false answer means the palette has no role for this index, and the fixed table below
    // decides.
    if (!options_.test && peer_ && screenSysColor(index, c)) return c;
    // Blue is the high byte: index 24, 0xE1FFFF, is full red and green with blue 0xE1, a pale
    // yellow.
    return sysColors[index];
}

void zApp::beep(int32_t kind) {
    platformBeep(kind);
    if (peer_ && !options_.test) peer_->beep();
}

uint64_t zApp::freePageFileBytes() const { return platformFreeMemoryBytes(); }

// Without a peer there is no loop: this returns 0 at once, and the calls below do nothing or
// answer as if idle.
int32_t zApp::run() { return peer_ ? peer_->run() : 0; }
void zApp::postQuit(int32_t code) {
    if (peer_) peer_->postQuit(code);
}
bool zApp::quitPending() const { return peer_ && peer_->quitPending(); }
int32_t zApp::loopDepth() const { return peer_ ? peer_->loopDepth() : 0; }
pumpedMessage zApp::pumpOneMessage() { return peer_ ? peer_->pumpOneMessage() : pumpedMessage::none; }
bool zApp::pumping() const { return peer_ && peer_->pumpDepth() > 0; }

// Both pointers are kept as given, so the caller must set them back to null before the frame or
// the table is destroyed.
void zApp::setPumpAccelerators(zFrameWindow* frame, zAccelTable* table) {
    pumpFrame_ = frame;
    pumpTable_ = table;
}

bool zApp::translatePumpedKey(int32_t vk, uint32_t modifiers) {
    // Outside a pump the answer is false even with a table set, so the key goes its ordinary way.
    return pumpFrame_ && pumpTable_ && pumping() && pumpFrame_->translateAccelerator(vk, modifiers, pumpTable_);
}
void zApp::processEvents() {
    if (peer_) peer_->processEvents();
}
void zApp::sleepPainting(int32_t ms) {
    if (peer_) peer_->sleepPainting(ms);
}

void zApp::setCursorNow(int32_t id) {
    // Recorded even without a peer, so cursorNow() answers the last cursor asked for.
    cursorNow_ = id;
    if (peer_) peer_->setOverrideCursor(id);
}

int32_t zApp::sysEvent(uint32_t msg) { return mainFrame_ ? mainFrame_->onSysEvent(msg) : 0; }

std::unique_ptr<zWindowPeer> zApp::makeWindowPeer(zWindow& w, bool frame) {
    return peer_ ? peer_->makeWindowPeer(w, frame) : nullptr;
}

// Holds the peer's loop as an opaque handle: newLoop makes it, and deleteLoop must take it back.
struct zModalLoop::impl {
    void* loop = nullptr;
};

zModalLoop::zModalLoop() : impl_(std::make_unique<impl>()) {}

zModalLoop::~zModalLoop() {
    zApp* app = zApp::instance();
    // A loop that never ran has no handle, and the application or its peer may already be gone.
    if (impl_->loop && app && app->peer()) app->peer()->deleteLoop(impl_->loop);
}

int32_t zModalLoop::run() {
    zApp* app = zApp::instance();
    // A loop that is already running is not entered again; the inner call returns 0 at once, the
    // same value as end(0) gives.
    if (!app || !app->peer() || running_) return 0;
    // The handle is made at the first run and kept for later ones.
    if (!impl_->loop) impl_->loop = app->peer()->newLoop();
    // Set before the loop starts, because end() is called from inside runLoop and does nothing
    // while this is false.
    running_ = true;
    const int32_t code = app->peer()->runLoop(impl_->loop);
    running_ = false;
    return code;
}

void zModalLoop::end(int32_t code) {
    zApp* app = zApp::instance();
    // Ending a loop that is not running is ignored, and the code is not kept for a later run.
    if (running_ && app && app->peer()) app->peer()->endLoop(impl_->loop, code);
}
