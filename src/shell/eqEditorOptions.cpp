// The equation dialog's record line.
#include "shell/eqEditorOptions.h"

#include "shell/optionLineReader.h"

// Reads and writes the line of two comma-ended names and four numbers. Both names go through
// locals first, so a bad second name leaves firstName unchanged too.
void cEqEditorOptions::loadLine(const char* line) {
    std::string s(line);
    cOptionLineReader r(s);
    std::string first, second;
    char separator = 0;
    if (!r.readName(first, optionNameMax, separator) || separator != ',') return;
    if (!r.readName(second, optionNameMax, separator) || separator != ',') return;
    firstName = first;
    secondName = second;
    r.readInt(choiceA);
    r.readInt(choiceB);
    r.readInt(sizeChoice);
    int32_t stored = ~flags & 3;
    // Reverses saveLine's complement: stored 1 gives flags 2, and the initial -1 is saved as 0 and
    // returns as 3.
    if (r.readInt(stored)) flags = ~stored & 3;
}

cString cEqEditorOptions::saveLine() const {
    std::string s = firstName + "," + secondName + ",";
    for (int32_t v : {choiceA, choiceB, sizeChoice, ~flags & 3}) s += " " + std::to_string(v);
    return cString(std::move(s));
}
