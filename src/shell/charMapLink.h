// The open Character Map dialog as the bars and the program windows see it: told to show the
// active font again, or to work on another document.
#pragma once

class cCharMapTarget;

class cCharMapView {
public:
    virtual ~cCharMapView() = default;
    // Sets the caption to the active editor's font and redraws (nothing when closed).
    virtual void refresh() = 0;
    // Works on the document editor from now on (null: none).
    virtual void setEditor(cCharMapTarget* editor) {}
};

// The Character Map while it is open; null when none.
cCharMapView* charMapView();
void setCharMapView(cCharMapView* view);
