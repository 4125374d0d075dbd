// The open Character Map as the bars see it.
#include "shell/charMapLink.h"

namespace {
cCharMapView* openView = nullptr;
}

cCharMapView* charMapView() { return openView; }
void setCharMapView(cCharMapView* view) { openView = view; }
