// The document options' foreground and background as the editor keeps them, in the form the
// colour table's fixed entries are set from.
#pragma once
#include <cstdint>

#include "docmodel/docOptions.h"

class storedOptionColors : public cDocOptions {
public:
    storedOptionColors(uint32_t fore, uint32_t back) : fore_(fore), back_(back) {}
    uint32_t foregroundColor() const override { return fore_; }
    uint32_t backgroundColor() const override { return back_; }

private:
    uint32_t fore_, back_;
};
