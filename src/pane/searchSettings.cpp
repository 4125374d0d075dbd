// The application's search settings record.
#include "pane/searchSettings.h"

cSearchSettings& searchSettings() {
    static cSearchSettings settings;
    return settings;
}
