// The equation dialog's remembered choices: two font names, three choices and two check boxes.
#pragma once
#include <cstdint>
#include <string>

#include "shell/optionRecord.h"

class cEqEditorOptions : public cOptionRecord {
public:
    const char* sectionName() const override { return "eqeditor"; }
    // Taken only when both names are followed by their commas; otherwise nothing changes.
    void loadLine(const char* line) override;
    // The flags are stored complemented and masked with 3.
    cString saveLine() const override;

    std::string firstName;
    std::string secondName;
    int32_t choiceA = -1;
    int32_t choiceB = -1;
    int32_t sizeChoice = -1;
    int32_t flags = -1;  // bit 0 and bit 1: the dialog's two check boxes
};
