// Loading and saving the five option records together.
#include "shell/optionRecords.h"

void cOptionRecords::load(const cCavInfo& info) {
    desktop.load(info);
    document.load(info);
    editor.load(info);
    dictionary.load(info);
    eqEditor.load(info);
}

bool cOptionRecords::save(cCavInfo& info) const {
    const cOptionRecord* all[] = {&desktop, &document, &editor, &dictionary, &eqEditor};
    // The check covers every record before anything is written, since an unloaded one would put
    // its defaults over the user's stored line.
    for (const cOptionRecord* r : all)
        if (!r->loaded()) return false;
    // This order is the order of the sections.
    const cOptionLine* lines[] = {&desktop, &document, &editor, &dictionary, &eqEditor};
    saveIniAtExit(info, lines, 5);
    return true;
}
