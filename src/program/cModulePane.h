// The list part of the Modules dialog: one row per module (name and file), an empty row after
// the last where a new module is typed in, and, in a sub-module's list, a first row ".." that
// leads one level up.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "pane/cPane.h"

class cModuleList;
class zFont;

// Events the pane sends to the dialog.
enum : int32_t {
    paneSelectionChanged = 0, paneListShown = 1, paneNameEnter = 2, paneFileEnter = 3, paneNameEscape = 4,
    paneFileEscape = 5, paneKeyMoved = 6,
};

class cModulePane : public cPane {
public:
    using eventHandler = std::function<void(int32_t code)>;
    // `shown`: the window's current-list reference; `programList`: the program's own list, the
    // only one that may be edited and the one that carries requests to `request`.
    cModulePane(zWindow* dialog, const zRect& where, cModuleList** shown, cModuleList* programList,
                eventHandler events, std::function<void()> request);
    ~cModulePane() override;

    cModuleList* list() const { return *shown_; }
    bool showsProgramList() const { return *shown_ == programList_; }
    int32_t rowOf(int32_t index) const { return showsProgramList() ? index : index + 1; }
    int32_t indexOf(int32_t row) const { return showsProgramList() ? row : row - 1; }
    int32_t rowCount() const;
    int32_t selection() const { return selection_; }
    int32_t rowHeight() const { return rowHeight_; }

    int32_t columnSplit = 100;
    bool hasFocus = false;

    void repaintRow(int32_t index, bool notify);
    void refresh();
    void ensureVisible();
    void select(int32_t index);
    void selectFirst();
    void selectLast();
    void selectPrevious();
    void selectNext();
    void insertModule();
    void removeModule();
    void moveModuleUp();
    void moveModuleDown();
    // Shows the list of the selected module, or (on the ".." row) the list one level up.
    void openSelected();

    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
    int32_t onMouseDown(const zMouseEvt& e) override;
    int32_t onKeyDown(const zKeyEvt& e) override;
    int32_t onFocus(bool gained) override;

private:
    void afterEdit();
    void sendRequest(int32_t code, int32_t index);

    cModuleList** shown_;
    cModuleList* programList_;
    eventHandler events_;
    std::function<void()> request_;
    std::unique_ptr<zFont> normal_, bold_;
    int32_t rowHeight_ = 16;
    int32_t selection_ = 0;
};
