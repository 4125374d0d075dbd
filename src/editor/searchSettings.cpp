// The application's search settings record.
#include "editor/searchSettings.h"

cSearchSettings& searchSettings() {
    static cSearchSettings settings;
    return settings;
}
