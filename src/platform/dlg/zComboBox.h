// Combo boxes (drop-down list; drop-down with an edit field; the simple form with an always
// open list) and list boxes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cString.h"
#include "platform/dlg/zControl.h"
#include "platform/dlg/zListItems.h"
#include "platform/dlg/zPicture.h"

// The list part shared by combo and list boxes: items and the selected index (-1 none).
class zListControl : public zControl {
public:
    zListControl(zFormDialog* dialog, int32_t id, int32_t* index);
    zListControl(zWindow* parent, int32_t id, zControlClass kind, uint32_t style)
        : zControl(parent, id, kind, style), index_(nullptr) {}
    const zListItems& items() const { return items_; }
    int32_t count() const { return items_.count(); }
    int32_t add(const cString& text);
    int32_t insert(int32_t at, const cString& text);
    bool remove(int32_t at);
    void clear();
    cString itemText(int32_t i) const { return items_.text(i); }
    int32_t selection() const { return selection_; }
    // The program's choice (-1 clears): no notification. Out of range clears too.
    virtual void select(int32_t index);
    // While redraw is off, changes to the items stay in the model (filling a long list).
    void setRedraw(bool on);

    void bind(int32_t* index) { index_ = index; }
    void transferTo() override;
    void transferFrom() override;

protected:
    void pushItems();
    // A list filled before it was first shown gives its new peer the items and the selection.
    std::unique_ptr<zWindowPeer> makePeer() override;
    zListItems items_;
    int32_t selection_ = -1;
    int32_t* index_;
    bool redraw_ = true;
};

class zComboBoxStatic : public zListControl {
public:
    zComboBoxStatic(zFormDialog* dialog, int32_t id, int32_t* index = nullptr) : zListControl(dialog, id, index) {}
    // A drop-down list outside any dialog (see zControl).
    zComboBoxStatic(zWindow* parent, int32_t id, uint32_t style = 0)
        : zListControl(parent, id, zControlClass::comboStatic, style) {}
    cString selectedText() const { return items_.text(selection_); }
    // Opens or closes the list as the program asks; closing notifies close-up.
    void showDropDown(bool on);
    bool isDroppedDown() const { return dropped_; }
    bool userSelect(int32_t index) override;
    // The user opened the list (the toolkit shows it).
    void droppedDown() { dropped_ = true; }
    // The list closed (by the user or the toolkit).
    void closedUp();

private:
    bool dropped_ = false;
};

// A combo box with an edit field: its text can be any text the picture admits; choosing an
// item copies the item's text into the field.
class zComboBoxFull : public zListControl {
public:
    zComboBoxFull(zFormDialog* dialog, int32_t id, int32_t* index = nullptr, const char* picture = nullptr);
    zComboBoxFull(zFormDialog* dialog, int32_t id, cString* text, const char* picture = nullptr);

    const std::string& text() const { return zWindow::text(); }
    // The program's change of the field: notified (edit update, edit change). A focused field
    // has its new text all selected, as the program's choice below does.
    void setText(const std::string& text);
    // The program's choice: the field shows the item's text; no notification.
    void select(int32_t index) override;
    // Selects the first item that begins with the text ignoring case and shows its text;
    // answers its index, or -1 with nothing changed.
    int32_t selectPrefix(const std::string& text);
    void setPicture(const char* picture) { picture_ = zPicture(picture ? picture : ""); }
    const zPicture& picture() const { return picture_; }
    bool isSimple() const { return kind() == zControlClass::comboSimple; }

    bool userSelect(int32_t index) override;
    bool userEdited(const std::string& text) override;
    bool userDoubleClick(int32_t index);

    using zListControl::bind;
    // Bound to a text instead of an index.
    void bind(cString* text) { textValue_ = text; }
    void transferTo() override;
    bool canTransferFrom() const override;
    void transferFrom() override;
    int32_t onFocus(bool gained) override;

private:
    void showText(const std::string& text);
    void notifyEdited();
    cString* textValue_ = nullptr;
    zPicture picture_;
};

class zListBox : public zListControl {
public:
    zListBox(zFormDialog* dialog, int32_t id, int32_t* index = nullptr) : zListControl(dialog, id, index) {}
    bool userSelect(int32_t index) override;
    bool userDoubleClick(int32_t index);
};
