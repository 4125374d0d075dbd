// The dictionary record: the name of the speller's personal dictionary (empty: the speller's own).
#pragma once
#include <string>

#include "shell/optionRecord.h"

class cDictionaryOptions : public cOptionRecord {
public:
    const char* sectionName() const override { return "dictionary"; }
    void loadLine(const char* line) override { name = line ? line : ""; }
    cString saveLine() const override { return cString(name); }

    std::string name;
};
