// The generic button bar: entry flags first, then the button windows when the strip exists.
#include "shell/cToolBar.h"

#include <algorithm>

#include "platform/core/zApp.h"
#include "platform/dlg/buttonRecolor.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/win/zSizer.h"
#include "shell/buttonArt.h"

namespace {
// Keeps each button's state as flags in an entry that outlives its window, so commands can be
// enabled or pressed while no strip exists. createStrip builds the windows through the derived
// bar's layOutButtons and then copies the flags onto them; destroyStrip removes the windows and
// leaves the flags. The state methods change the flags first or alongside the window, and touch a
// window just when there is one. Down and indeterminate exclude each other: setting one clears the
// other.
constexpr int32_t colorBtnFace = 15, colorBtnText = 18;

// The window with the id inside w (lists sit in holders on the strip).
zWindow* findChild(zWindow* w, int32_t id) {
    for (zWindow* c : w->children()) {
        if (c->id() == id) return c;
        // The search goes depth first: a child's whole subtree is searched before its next
        // sibling, and the first match wins.
        if (zWindow* inner = findChild(c, id)) return inner;
    }
    return nullptr;
}

zColor sysColor(int32_t index, zColor fallback) {
    const zApp* app = zApp::instance();
    return app ? app->sysColor(index) : fallback;
}
}  // namespace

// ---- buttons ----

zBitmap* cBitmapButton::loadBitmap(int32_t bitmapId) {
    // The unique_ptr frees the bitmap when loading fails; on success ownership passes to the
    // caller through release.
    auto b = std::make_unique<zBitmap>();
    if (!zResourceBitmaps::load(bitmapId, *b)) return nullptr;
    recolorButtonBitmap(*b);
    return b.release();
}

// The button takes over from a control already in the dialog: it copies its text, place and
// disabled state, then hides it. With no such control the button stays as the base constructor
// made it.
cBitmapButton::cBitmapButton(zFormDialog* dialog, int32_t controlId, uint32_t style, zBitmap* bitmap)
    : zBitmapButton(dialog, nullptr, style, controlId, bitmap) {
    zControl* place = dialog ? dialog->control(controlId) : nullptr;
    if (!place) return;
    setText(place->text());
    move(place->geometry());
    if (!place->isEnabled()) disable();
    place->hide();
    show(swShowNA);
}

// The command id doubles as the bitmap id, so a new command needs a button bitmap with the same
// number.
cToolbarButton::cToolbarButton(zToolbar* strip, int32_t slotKey, zSize size, int32_t commandId, uint32_t style)
    : cBitmapButton(strip, slotKey, size, commandId, loadBitmap(commandId), style) {}

cToolbarButton3S::cToolbarButton3S(zToolbar* strip, int32_t slotKey, zSize size, int32_t commandId,
                                   int32_t alternateBitmapId, uint32_t style)
    : cToolbarButton2S(strip, slotKey, size, commandId, style), off_(loadBitmap(alternateBitmapId)) {}

void cToolbarButton3S::showAlternateBitmap() {
    if (showingAlternate_) return;
    // setBitmap takes the new bitmap and hands back the previous one, so off_ holds whichever of
    // the two is not on show. The showingAlternate_ test prevents a second swap, which would bring
    // the normal picture back.
    off_.reset(setBitmap(off_.release()));
    showingAlternate_ = true;
}

void cToolbarButton3S::restoreBitmap() {
    if (!showingAlternate_) return;
    off_.reset(setBitmap(off_.release()));
    showingAlternate_ = false;
}

// The strip's parent is the bar and the bar's parent is the main window, so focus skips both and
// goes to the main window.
int32_t cTbar::onFocus(bool gained) {
    if (gained && parent()) zGiveFocusTo(parent()->parent());
    return 1;
}

// ---- the bar ----

cToolBar::cToolBar(zMDIAppFrame* parent, int32_t height, int32_t entryCount)
    : zMDIMarginFrame(parent, top, height), height_(height), entries_(size_t(std::max<int32_t>(0, entryCount))) {
    setBackground(sysColor(colorBtnFace, zRgb(192, 192, 192)));
    registerButtonBitmaps();
}

cToolBar::~cToolBar() {
    // The derived bar's extras are gone with its part of the object: only the base's strip here.
    tooltips_.reset();
    if (strip_) {
        // Buttons are deleted before the strip they sit on, and the pointers are cleared so that
        // none is left dangling in an entry.
        for (entry& e : entries_) {
            delete e.button;
            e.button = nullptr;
        }
        strip_.reset();
    }
}

// An explicit width wins over the application's screen size; 640 is the fallback when neither
// gives a positive number.
int32_t cToolBar::screenWidth() const {
    if (screenWidth_ > 0) return screenWidth_;
    const zApp* app = zApp::instance();
    const int32_t w = app ? app->screenSize().width : 0;
    return w > 0 ? w : 640;
}

int32_t cToolBar::onFocus(bool gained) {
    if (gained) zGiveFocusTo(parent());
    return 1;
}

// The steps depend on each other: buttons need the strip, tooltips need both the tooltip object
// and the buttons, and syncButtons needs the buttons to carry the stored flags over. A hidden bar
// is built at full height and collapsed at the end.
void cToolBar::createStrip() {
    if (strip_) return;
    stripCreated_ = 0;
    if (height() == 0) setSize(0, height_);
    strip_ = std::make_unique<cTbar>(this, new zGravSizer(gravTop, {0, height_}));
    strip_->show(swShowNA);
    layoutSizers();
    tooltips_ = std::make_unique<zTooltip>(parent());
    layOutButtons();
    addTooltips();
    syncButtons();
    if (!visible_) setSize(0, 0);
    stripCreated_ = 1;
}

// Tooltips and the derived bar's extras go while the strip still exists. Entries keep their flags
// and commands, so the next createStrip restores the same state.
void cToolBar::destroyStrip() {
    tooltips_.reset();
    destroyExtras();
    if (strip_) {
        for (entry& e : entries_) {
            delete e.button;
            e.button = nullptr;
        }
        strip_.reset();
    }
    if (visible_) setSize(0, 0);
    stripCreated_ = 0;
}

// The flag is recorded even without a strip, and createStrip honours it later.
void cToolBar::hideBar() {
    if (strip_ && visible_) setSize(0, 0);
    visible_ = 0;
}

void cToolBar::showBar() {
    if (strip_ && !visible_) setSize(0, height_);
    if (strip_) strip_->show(swShowNA);
    visible_ = 1;
}

void cToolBar::addSpacer(int32_t slotKey, int32_t width) {
    if (strip_) strip_->addSpacer(slotKey, width);
}

void cToolBar::addButton(int32_t i, uint32_t kind, int32_t width, int32_t height, int32_t alternate, int32_t slotKey) {
    entry* e = at(i);
    if (!e) return;
    // The kind is stored even when there is no strip, because setIndeterminate refuses entries
    // that are not three-state. Adding an entry again replaces its earlier button.
    e->kind = kind;
    if (!strip_) return;
    const zSize size{width, height};
    const auto id = int32_t(e->commandId);
    delete e->button;
    switch (kind) {
        case kindToggle: e->button = new cToolbarButton2S(strip_.get(), slotKey, size, id); break;
        case kindThreeState: e->button = new cToolbarButton3S(strip_.get(), slotKey, size, id, alternate); break;
        default: e->button = new cToolbarButton(strip_.get(), slotKey, size, id); break;
    }
}

void cToolBar::addPushButton(int32_t i, int32_t w, int32_t h, int32_t key) { addButton(i, kindPush, w, h, 0, key); }
void cToolBar::addToggleButton(int32_t i, int32_t w, int32_t h, int32_t key) { addButton(i, kindToggle, w, h, 0, key); }
void cToolBar::addThreeStateButton(int32_t i, int32_t w, int32_t h, int32_t alternate, int32_t key) {
    addButton(i, kindThreeState, w, h, alternate, key);
}

// Call this after the buttons exist, since ids are looked up among the strip's windows. The result
// is 0 without a strip or tooltip object, otherwise the table's count.
int32_t cToolBar::attachTooltips(const cTooltipText* table, int32_t count) {
    if (!strip_ || !tooltips_) return 0;
    for (int32_t k = 0; k < count; ++k) tooltips_->add(findChild(strip_.get(), table[k].id), table[k].text);
    return count;
}

// Call this before changing the flags: it reads the indeterminate flag to decide and leaves
// clearing it to the caller.
void cToolBar::restoreIfIndeterminate(entry& e) {
    if (strip_ && e.kind == kindThreeState && (e.flags & flagIndeterminate) && e.button)
        static_cast<cToolbarButton3S*>(e.button)->restoreBitmap();
}

void cToolBar::enableButton(int32_t i, int32_t on) {
    entry* e = at(i);
    if (!e) return;
    if (on) e->flags |= flagEnabled;
    else e->flags &= ~int32_t(flagEnabled);
    // The flag and the lock are set whether or not a window exists; the window is touched just
    // when its state differs.
    setLocked(*e, !on);
    if (strip_ && e->button && e->button->isEnabled() != bool(on)) e->button->enable(on != 0);
}

void cToolBar::setButtonDown(int32_t i, int32_t down) {
    entry* e = at(i);
    if (!e) return;
    restoreIfIndeterminate(*e);
    if (down) {
        if (e->flags & flagDown) return;
        e->flags = (e->flags & ~int32_t(flagIndeterminate)) | flagDown;
        if (strip_ && e->button && !e->button->isPressed()) e->button->setPressed(true);
    } else {
        // An indeterminate entry counts as something to release, so passing 0 clears it although
        // its down flag is not set.
        if (!(e->flags & (flagDown | flagIndeterminate))) return;
        e->flags &= ~int32_t(flagDown | flagIndeterminate);
        if (strip_ && e->button && e->button->isPressed()) e->button->setPressed(false);
    }
}

void cToolBar::setIndeterminate(int32_t i) {
    entry* e = at(i);
    // Other kinds are refused because the cast below is valid just for three-state buttons.
    if (!e || e->kind != kindThreeState || (e->flags & flagIndeterminate)) return;
    e->flags = (e->flags & ~int32_t(flagDown)) | flagIndeterminate;
    if (strip_ && e->button) {
        static_cast<cToolbarButton3S*>(e->button)->showAlternateBitmap();
        if (e->button->isPressed()) e->button->setPressed(false);
    }
}

// Negative means indeterminate, 0 up and positive down. With -1 a plain toggle button keeps its
// state.
void cToolBar::setButtonState(int32_t i, int32_t state) {
    if (state < 0) setIndeterminate(i);
    else setButtonDown(i, state);
}

void cToolBar::toggleButton(int32_t i) {
    // Indeterminate counts as not down, so toggling it presses the button.
    if (valid(i)) setButtonDown(i, (entries_[size_t(i)].flags & flagDown) ? 0 : 1);
}

// The chosen entry is pressed, then locked with its enabled flag cleared, but its window is not
// disabled here as enableButton would do. Other entries are untouched, so the caller releases the
// previous choice and enables it again.
void cToolBar::selectRadioButton(int32_t i) {
    entry* e = at(i);
    if (!e) return;
    restoreIfIndeterminate(*e);
    if (!(e->flags & flagDown)) {
        e->flags = (e->flags & ~int32_t(flagIndeterminate)) | flagDown;
        if (strip_ && e->button && !e->button->isPressed()) e->button->setPressed(true);
    }
    e->flags &= ~int32_t(flagEnabled);
    setLocked(*e, true);
}

// Meant for newly built buttons: flags are the source and windows follow. Entries without a window
// are skipped.
void cToolBar::syncButtons() {
    for (entry& e : entries_) {
        if (!e.button) continue;
        if (e.kind == kindThreeState && (e.flags & flagIndeterminate))
            static_cast<cToolbarButton3S*>(e.button)->showAlternateBitmap();
        else
            e.button->setPressed((e.flags & flagDown) != 0);
        e.button->enable((e.flags & flagEnabled) != 0);
        setLocked(e, !(e.flags & flagEnabled));
    }
}

// Buttons are released as well as disabled, so a later enableAll brings back none of the pressed
// states.
void cToolBar::disableAll() {
    for (entry& e : entries_) {
        restoreIfIndeterminate(e);
        if (e.flags & (flagDown | flagIndeterminate)) {
            e.flags &= ~int32_t(flagDown | flagIndeterminate);
            if (e.button) e.button->setPressed(false);
        }
        if (e.flags & flagEnabled) {
            e.flags &= ~int32_t(flagEnabled);
            setLocked(e, true);
        }
        // The window is tested apart from the flag because the two can differ: after
        // selectRadioButton the flag is clear while the window may still be enabled.
        if (e.button && e.button->isEnabled()) e.button->disable();
    }
}

void cToolBar::enableAll() {
    for (entry& e : entries_) {
        if (!(e.flags & flagEnabled)) {
            e.flags |= flagEnabled;
            setLocked(e, false);
        }
        if (e.button && !e.button->isEnabled()) e.button->enable();
    }
}

void cToolBar::colorsChanged() {
    const zColor face = sysColor(colorBtnFace, zRgb(192, 192, 192));
    setBackground(face);
    if (strip_) strip_->setColors(face, sysColor(colorBtnText, 0));
    // The new tooltip object starts empty, so the texts must be added again at once.
    tooltips_ = std::make_unique<zTooltip>(parent());
    addTooltips();
}
