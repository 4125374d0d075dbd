// The open Character Map dialog as the bars see it: told to show the active font again.
#pragma once

class cCharMapView {
public:
    virtual ~cCharMapView() = default;
    // Sets the caption to the active editor's font and redraws (nothing when closed).
    virtual void refresh() = 0;
};

// The Character Map while it is open; null when none.
cCharMapView* charMapView();
void setCharMapView(cCharMapView* view);
