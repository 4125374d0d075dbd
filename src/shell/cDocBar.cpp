// The document format bar: entries, layout, the lists and spinner, setters and queries.
#include "shell/cDocBar.h"

#include <algorithm>

#include "platform/win/zSizer.h"
#include "shell/charMapLink.h"
#include "shell/commandIds.h"
#include "shell/sharedLists.h"

namespace {
// Builds the format bar from a table of buttons plus three lists and a size spinner, and mirrors
// the document's formatting in them. Setters remember the style, font and size entries, so
// unchanged values cost nothing and syncButtons can put them back into the lists. They are ignored
// while the bar is inactive; enableAll makes it active and disableAll forgets the entries. List
// choices and focus go back to the owner window.
struct docEntry {
    uint32_t command;
    uint32_t kind;
    int32_t width;
    int32_t alternate;
    const char* tip;
};

constexpr uint32_t push = cToolBar::kindPush, toggle = cToolBar::kindToggle, three = cToolBar::kindThreeState;
// The position in this table is the button index, and the setters below use it as a bare number: 4
// and 5 for superscript and subscript, 6 to 9 for alignment, 10 to 12 for tabs. Reordering rows
// breaks them; the order on screen is set by layoutOrder instead.
constexpr docEntry docEntries[cDocBar::buttonCount] = {
    {cmdBold, three, 22, 9831, "Bold"},         {cmdItalic, three, 21, 9832, "Italic"},
    {cmdUnderline, three, 21, 9833, "Underline"},    {cmdGreek, three, 21, 9834, "Greek"},
    {cmdSuperscript, three, 21, 9836, "Superscript"},  {cmdSubscript, three, 22, 9835, "Subscript"},
    {cmdAlignLeft, three, 17, 9837, "Left align"},   {cmdAlignCenter, three, 16, 9838, "Center"},
    {cmdAlignRight, three, 16, 9839, "Right align"},  {cmdJustify, three, 16, 9840, "Justify"},
    {cmdLeftTab, toggle, 14, 0, "Left tab"},       {cmdCenteredTab, toggle, 13, 0, "Centered tab"},
    {cmdRightTab, toggle, 13, 0, "Right tab"},      {cmdViewSpecialCharacters, toggle, 22, 0, "Special characters"},
    {cmdViewWholePage, toggle, 22, 0, "Whole page"},     {cmdInsertEquation, push, 22, 0, "Insert Equation"},
    {cmdCharacterMap, push, 22, 0, "Character Map"},    {cmdDocumentSpelling, push, 22, 0, "Document spelling"},
    {cmdWordSpelling, push, 21, 0, "Word spelling"},
};
constexpr int32_t buttonHeight = 18;
constexpr int32_t listTop = 2, listHeight = 21;
constexpr int32_t spinnerWidth = 11, spinnerHeight = 21;
// Entries in layout order; -1 marks a spacer of f pixels.
constexpr int32_t layoutOrder[] = {0, 1, 2, 3, -1, 5, 4, -1, 6, 7, 8, 9, -1, 10, 11, 12,
                                   -1, 13, -1, 14, -1, 15, -1, 16, -1, 17, 18};

void fill(cComboBoxBar* list, const std::vector<std::string>& names) {
    if (!list) return;
    // Redraw is off while the entries change, so the list does not repaint for each one.
    list->setRedraw(false);
    list->clear();
    for (const std::string& n : names) list->add(cString(n.c_str()));
    list->setRedraw(true);
}
}  // namespace

// ---- spinner halves ----

cUpButton::cUpButton(zWindow* parent, zListControl* list)
    : cContButton(parent, nullptr, bbsPush, {}, cmdSizeUp, -1, 500, 100), list_(list) {}

int32_t cUpButton::step() {
    if (!list_) return 0;
    const int32_t s = list_->selection();
    // Stops at the last entry; with nothing selected (-1) it does nothing.
    if (s >= 0 && s + 1 < list_->count()) list_->select(s + 1);
    return 0;
}

cDownButton::cDownButton(zWindow* parent, zListControl* list)
    : cContButton(parent, nullptr, bbsPush, {}, cmdSizeDown, -1, 500, 100), list_(list) {}

int32_t cDownButton::step() {
    if (!list_) return 0;
    const int32_t s = list_->selection();
    // Covers both the first entry and no selection (-1).
    if (s > 0) list_->select(s - 1);
    return 0;
}

// ---- the bar ----

cDocBar::cDocBar(zMDIAppFrame* mainWindow) : cToolBar(mainWindow, barHeight, buttonCount) {
    for (int32_t i = 0; i < entryCount(); ++i) setCommand(i, docEntries[i].command);
}

cDocBar::~cDocBar() {
    if (strip()) destroyStrip();
}

cDocBar::listWidths cDocBar::listWidthsFor(int32_t w) {
    // A screen exactly 800 wide still gets the narrow lists.
    return w > 800 ? listWidths{90, 170, 58} : listWidths{74, 136, 48};
}

// The holder window fills the slot and leaves listTop pixels free above the list. holders_ owns
// the holder; the list is a plain pointer that destroyExtras deletes.
cComboBoxBar* cDocBar::makeList(int32_t id, int32_t width, int32_t dropHeight, int32_t slotKey) {
    (void)dropHeight;  // the toolkit sizes the open list itself
    auto holder = std::make_unique<zWindow>(strip(), nullptr, wsChild);
    holder->setBackground(strip()->background());
    strip()->addSlot(slotKey, {width, listTop + listHeight}, holder.get());
    auto* list = new cComboBoxBar(holder.get(), id);
    list->move(0, listTop, width, listHeight);
    list->setHandler([this](zControl& c, int32_t code) {
        // Typing goes on in the document once a list closes; a choice tells the document.
        if (code == cbnCloseUp) zGiveFocusTo(ownerWindow());
        else if (code == cbnSelChange && ownerWindow()) ownerWindow()->onCommand({c.id(), &c, code});
    });
    holder->show(swShowNA);
    holders_.push_back(std::move(holder));
    return list;
}

void cDocBar::layOutButtons() {
    const int32_t w = screenWidth();
    const int32_t wCut = std::min(w, 800);
    const listWidths lw = listWidthsFor(w);
    listFont_ = std::make_unique<zFont>("Helv", -11);

    // Each slot or spacer takes the next key, in order from left to right.
    int32_t key = 0;
    styleList_ = makeList(styleListId, lw.style, 18 * styleNameCount, key++);
    addSpacer(key++, 2);
    fontList_ = makeList(fontListId, lw.font, 180, key++);
    addSpacer(key++, 2);
    sizeList_ = makeList(sizeListId, lw.size, 180, key++);

    auto spinner = std::make_unique<zWindow>(strip(), nullptr, wsChild);
    spinner->setBackground(strip()->background());
    strip()->addSlot(key++, {spinnerWidth, spinnerHeight}, spinner.get());
    // The spinner halves keep the size list's pointer, so that list has to be made before them.
    sizeUp_ = new cUpButton(spinner.get(), sizeList_);
    sizeUp_->move(0, 0, spinnerWidth, 11);
    sizeDown_ = new cDownButton(spinner.get(), sizeList_);
    // Two halves of 11 in a height of 21 share one row: the lower one starts at 10.
    sizeDown_->move(0, spinnerHeight - 11, spinnerWidth, 11);
    for (cContButton* b : {static_cast<cContButton*>(sizeUp_), static_cast<cContButton*>(sizeDown_)}) {
        // cContButton::onButtonUp hands the focus to this owner, so typing goes on in the document
        // after a click.
        b->setOwner(ownerWindow());
        b->setBackground(spinner->background());  // under the lower half's shorter picture
        b->disable();
        b->show(swShowNA);
    }
    spinner->show(swShowNA);
    holders_.push_back(std::move(spinner));

    fill(styleList_, styleNames());
    fillWithFontList(*fontList_);
    fillWithSizeList(*sizeList_);
    for (cComboBoxBar* l : {styleList_, fontList_, sizeList_}) l->show(swShowNA);

    // The spare width is shared by nine gaps: the one before the first button and the eight -1
    // marks in layoutOrder. On a 1024 screen e = 800 - 318 - 387 = 95, so f = 10 and the remaining
    // 5 pixels go in front. At 640, e is -5, f is 0 and no gaps are added.
    const int32_t e = wCut - (lw.style + lw.font + lw.size) - 387;
    const int32_t f = e / 9;
    if (f > 0) {
        addSpacer(key++, e - 9 * f);
        addSpacer(key++, f);
    }
    for (int32_t i : layoutOrder) {
        if (i < 0) {
            if (f > 0) addSpacer(key++, f);
            continue;
        }
        // The button keeps its table index wherever it stands, so subscript (5) comes before
        // superscript (4) on screen.
        const docEntry& d = docEntries[i];
        if (d.kind == three) addThreeStateButton(i, d.width, buttonHeight, d.alternate, key++);
        else if (d.kind == toggle) addToggleButton(i, d.width, buttonHeight, key++);
        else addPushButton(i, d.width, buttonHeight, key++);
    }
}

void cDocBar::addTooltips() {
    cTooltipText table[3 + buttonCount] = {
        {styleListId, "Paragraph style"}, {fontListId, "Font"}, {sizeListId, "Font size"}};
    for (int32_t i = 0; i < buttonCount; ++i) table[3 + i] = {int32_t(docEntries[i].command), docEntries[i].tip};
    attachTooltips(table, 3 + buttonCount);
}

// Handlers go first, so that nothing sent while the lists are deleted reaches the bar. Controls go
// before their parent windows in holders_, and the pointers are cleared because the other methods
// test them for null.
void cDocBar::destroyExtras() {
    for (cComboBoxBar* l : {styleList_, fontList_, sizeList_})
        if (l) l->setHandler(nullptr);
    listFont_.reset();
    delete styleList_;
    delete fontList_;
    delete sizeList_;
    delete sizeUp_;
    delete sizeDown_;
    styleList_ = fontList_ = sizeList_ = nullptr;
    sizeUp_ = nullptr;
    sizeDown_ = nullptr;
    holders_.clear();
}

void cDocBar::setListsEnabled(bool on) {
    for (cComboBoxBar* l : {styleList_, fontList_, sizeList_})
        if (l) l->enable(on);
    if (sizeUp_) sizeUp_->enable(on);
    if (sizeDown_) sizeDown_->enable(on);
}

void cDocBar::clearSelections() {
    for (cComboBoxBar* l : {styleList_, fontList_, sizeList_})
        if (l) l->select(-1);
}

// Puts the remembered entries into the lists; -1 shows no selection.
void cDocBar::syncButtons() {
    if (active_) {
        if (styleList_) styleList_->select(styleIndex_);
        if (fontList_) fontList_->select(fontIndex_);
        if (sizeList_) sizeList_->select(sizeEntry_);
        setListsEnabled(true);
    } else {
        clearSelections();
        setListsEnabled(false);
    }
    cToolBar::syncButtons();
}

void cDocBar::disableAll() {
    active_ = 0;
    // Forgetting the entries lets the first setter call after enableAll get through, even with the
    // same value as before.
    styleIndex_ = fontIndex_ = sizeEntry_ = -1;
    clearSelections();
    setListsEnabled(false);
    cToolBar::disableAll();
}

void cDocBar::enableAll() {
    active_ = 1;
    setListsEnabled(true);
    cToolBar::enableAll();
}

void cDocBar::setStyleIndex(int32_t index) {
    // Negative values all become -1, so that they compare equal to the remembered "none".
    if (index < 0) index = -1;
    if (!active_ || index == styleIndex_) return;
    styleIndex_ = index;
    if (styleList_) styleList_->select(index);
}

void cDocBar::setFontIndex(int32_t index) {
    if (index < 0) index = -1;
    if (!active_ || index == fontIndex_) return;
    fontIndex_ = index;
    if (fontList_) fontList_->select(index);
    // Reached only when the font entry really changes, so the character map is not refreshed
    // needlessly.
    if (cCharMapView* map = charMapView()) map->refresh();
}

void cDocBar::setPointSize(int32_t points) {
    // The list entry is compared, not the points, and pointSize() converts that entry back.
    const int32_t entry = points < 0 ? -1 : pointSizeToIndex(points);
    if (!active_ || entry == sizeEntry_) return;
    sizeEntry_ = entry;
    if (sizeList_) sizeList_->select(entry);
}

int32_t cDocBar::pointSize() const { return sizeEntry_ < 0 ? -1 : sizeIndexToPoints(sizeEntry_); }

void cDocBar::setSuperscriptState(int32_t state) {
    setButtonState(4, state);
    // Superscript and subscript exclude each other, but only state 1 releases the other button.
    if (state == 1) setButtonDown(5, 0);
}

void cDocBar::setSubscriptState(int32_t state) {
    setButtonState(5, state);
    if (state == 1) setButtonDown(4, 0);
}

// Values 0 to 3 pick buttons 6 to 9, a negative one marks all four indeterminate, and larger ones
// are ignored. For 2, the four are released and enabled, then button 8 is selected.
void cDocBar::setAlignment(int32_t a) {
    if (a > 3) return;
    if (a >= 0) {
        if (!(flags(6 + a) & flagDown))
            for (int32_t i = 6; i <= 9; ++i) {
                setButtonDown(i, 0);
                enableButton(i, 1);
            }
        selectRadioButton(6 + a);
        return;
    }
    // The four become indeterminate together, so the first one answers for all.
    if (flags(6) & flagIndeterminate) return;
    for (int32_t i = 6; i <= 9; ++i) {
        enableButton(i, 1);
        setIndeterminate(i);
    }
}

// Kinds 0 to 2 pick buttons 10 to 12; unlike the alignment there is no indeterminate state, and
// other values change nothing.
void cDocBar::setTabKind(int32_t k) {
    if (k < 0 || k > 2) return;
    if (!(flags(10 + k) & flagDown))
        for (int32_t i = 10; i <= 12; ++i) {
            setButtonDown(i, 0);
            enableButton(i, 1);
        }
    selectRadioButton(10 + k);
}

// Answers 1 once per change: the new selection is stored in the caller's variable, so asking again
// gives 0.
int32_t cDocBar::selectionChanged(cComboBoxBar* list, int32_t& remembered) {
    if (!list || list->selection() == remembered) return 0;
    remembered = list->selection();
    return 1;
}

void cDocBar::refillFontList() {
    if (!fontList_) return;
    fontList_->clear();
    fillWithFontList(*fontList_);
}

void cDocBar::dropDown(cComboBoxBar* list) {
    if (!list) return;
    list->showDropDown(true);
    list->setFocus();
}

void cDocBar::stepSpinner(bool up) {
    // Calls the step directly, without a press, so no repeat timer starts.
    if (up && sizeUp_) sizeUp_->step();
    if (!up && sizeDown_) sizeDown_->step();
    zGiveFocusTo(ownerWindow());
}

int32_t cDocBar::onCommand(const zCommandEvt& e) {
    switch (e.id) {
        case cmdFold: dropDown(fontList_); return 1;
        case cmdStyleList: dropDown(styleList_); return 1;
        case cmdSizeList: dropDown(sizeList_); return 1;
        case cmdSizeUp:
        case cmdSizeDown:
            // A mouse press has already stepped the list in cContButton::onButtonDown; stepping
            // for its command as well would move two entries. Only the keyboard accelerator is
            // served here.
            if (!e.control && e.notification == notifyAccelerator) stepSpinner(e.id == cmdSizeUp);
            return 0;
        default: return 0;
    }
}
