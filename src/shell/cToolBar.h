// The generic button bar of the main window: the bar object keeps every button's command, kind
// and state flags for the life of the application; the strip with the button windows exists only
// while the bar is switched on and is rebuilt from the flags. Also the bitmap buttons on it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bars/zBitmapButton.h"
#include "platform/bars/zMDIMarginFrame.h"
#include "platform/bars/zToolbar.h"
#include "platform/bars/zTooltip.h"

class zFormDialog;
class zMDIAppFrame;

// A bitmap button whose bitmap comes from `loadBitmap`.
class cBitmapButton : public zBitmapButton {
public:
    using zBitmapButton::zBitmapButton;
    // A button in place of a dialog's control, which it hides: the control's place, text and
    // enabled state. Its clicks reach the dialog as commands of the control's id. The caller
    // owns it.
    cBitmapButton(zFormDialog* dialog, int32_t controlId, uint32_t style, zBitmap* bitmap);
    // The bitmap resource with this id recoloured to the system's button colours; null when
    // there is no such resource. The caller owns it.
    static zBitmap* loadBitmap(int32_t bitmapId);
};

class cToolbarButton : public cBitmapButton {
public:
    cToolbarButton(zToolbar* strip, int32_t slotKey, zSize size, int32_t commandId, uint32_t style = bbsPush);
};

// Differs from the push button only in its toggle style.
class cToolbarButton2S : public cToolbarButton {
public:
    cToolbarButton2S(zToolbar* strip, int32_t slotKey, zSize size, int32_t commandId, uint32_t style = bbsToggle)
        : cToolbarButton(strip, slotKey, size, commandId, style) {}
};

// A toggle that can show a second (indeterminate) bitmap; it owns the bitmap not on it.
class cToolbarButton3S : public cToolbarButton2S {
public:
    cToolbarButton3S(zToolbar* strip, int32_t slotKey, zSize size, int32_t commandId, int32_t alternateBitmapId,
                     uint32_t style = bbsToggle);
    void showAlternateBitmap();
    void restoreBitmap();
    bool showsAlternate() const { return showingAlternate_; }

private:
    std::unique_ptr<zBitmap> off_;  // the bitmap not on the button
    bool showingAlternate_ = false;
};

// The strip: it hands the keyboard focus on like the bar.
class cTbar : public zToolbar {
public:
    cTbar(zWindow* bar, zSizer* sizer) : zToolbar(bar, sizer, stripStyle) {}
    int32_t onFocus(bool gained) override;
};

struct cTooltipText {
    int32_t id;
    const char* text;
};

class cToolBar : public zMDIMarginFrame {
public:
    enum : uint32_t { flagEnabled = 1, flagDown = 2, flagIndeterminate = 4 };
    enum : uint32_t { kindNone = 0, kindPush = 1, kindToggle = 2, kindThreeState = 3 };

    struct entry {
        uint32_t commandId = uint32_t(-1);
        uint32_t kind = kindNone;
        cToolbarButton* button = nullptr;  // owned by the strip while it exists
        int32_t flags = 0;
    };

    cToolBar(zMDIAppFrame* parent, int32_t height, int32_t entryCount);
    ~cToolBar() override;

    // Hooks and operations in the order the bars override them.
    virtual void destroyExtras() {}
    virtual void layOutButtons() {}
    virtual void addTooltips() {}
    virtual void syncButtons();
    virtual void disableAll();
    virtual void enableAll();
    virtual void hideBar();
    virtual void showBar();
    virtual void destroyStrip();
    virtual void createStrip();

    void addSpacer(int32_t slotKey, int32_t width);
    void addPushButton(int32_t entry, int32_t width, int32_t height, int32_t slotKey);
    void addToggleButton(int32_t entry, int32_t width, int32_t height, int32_t slotKey);
    void addThreeStateButton(int32_t entry, int32_t width, int32_t height, int32_t alternateBitmapId, int32_t slotKey);
    int32_t attachTooltips(const cTooltipText* table, int32_t count);

    void enableButton(int32_t entry, int32_t on);
    void setButtonDown(int32_t entry, int32_t down);
    void setIndeterminate(int32_t entry);
    void setButtonState(int32_t entry, int32_t state);
    void toggleButton(int32_t entry);
    void selectRadioButton(int32_t entry);
    void colorsChanged();

    int32_t onFocus(bool gained) override;

    int32_t entryCount() const { return int32_t(entries_.size()); }
    const entry& entryAt(int32_t i) const { return entries_[size_t(i)]; }
    int32_t flags(int32_t i) const { return valid(i) ? entries_[size_t(i)].flags : 0; }
    cToolbarButton* button(int32_t i) const { return valid(i) ? entries_[size_t(i)].button : nullptr; }
    bool stripCreated() const { return stripCreated_ != 0; }
    bool isBarVisible() const { return visible_ != 0; }
    int32_t barHeight() const { return height_; }
    cTbar* strip() const { return strip_.get(); }
    zTooltip* tooltips() const { return tooltips_.get(); }
    zWindow* ownerWindow() const { return parent(); }

    // The desktop's horizontal resolution the layouts use (640 when it reports 0); a test may
    // fix it (0 asks the screen again).
    int32_t screenWidth() const;
    void setScreenWidth(int32_t w) { screenWidth_ = w; }

protected:
    void setCommand(int32_t entry, uint32_t commandId) { entries_[size_t(entry)].commandId = commandId; }
    bool valid(int32_t i) const { return i >= 0 && i < entryCount(); }
    entry* at(int32_t i) { return valid(i) ? &entries_[size_t(i)] : nullptr; }
    static void setLocked(entry& e, bool on) {
        if (e.button) e.button->setLocked(on);
    }

private:
    void addButton(int32_t i, uint32_t kind, int32_t width, int32_t height, int32_t alternate, int32_t slotKey);
    void restoreIfIndeterminate(entry& e);

    int32_t stripCreated_ = 0;
    int32_t visible_ = 1;
    int32_t height_;
    std::vector<entry> entries_;
    std::unique_ptr<cTbar> strip_;
    std::unique_ptr<zTooltip> tooltips_;
    int32_t screenWidth_ = 0;
};
