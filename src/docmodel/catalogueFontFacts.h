// Font facts for the RTF font table from the platform's font catalogue.
#pragma once
#include "docmodel/cFontTable.h"

class cCatalogueFontFacts : public cFontFactsSource {
public:
    bool fontFacts(const cString& name, uint8_t& pitchAndFamily, uint8_t& charset) const override;
};
