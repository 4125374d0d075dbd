// The setters of a paragraph's own attributes: a value equal to the style's is stored as the
// inherit marker, so that a later change of the style reaches the paragraph. Each answers
// whether the paragraph's own attribute changed.
#pragma once
#include <cstdint>

#include "docmodel/cParaAttr.h"

class cParaSpec;

bool paraSetSpaceBefore(cParaSpec& p, uint8_t value, const cStyleAttr& style);
bool paraSetSpaceAfter(cParaSpec& p, uint8_t value, const cStyleAttr& style);
bool paraSetLineSpacing(cParaSpec& p, uint8_t value, const cStyleAttr& style);
bool paraSetAlignment(cParaSpec& p, uint8_t value, const cStyleAttr& style);
bool paraSetFirstIndent(cParaSpec& p, float value, const cStyleAttr& style);
bool paraSetLeftIndent(cParaSpec& p, float value, const cStyleAttr& style);
bool paraSetRightIndent(cParaSpec& p, float value, const cStyleAttr& style);
bool paraSetTabs(cParaSpec& p, const cTabArray& value, const cStyleAttr& style);
// Bits 0-1 and 2-3 of the keep byte; the other bits stay.
bool paraSetKeepTogether(cParaSpec& p, uint8_t value, const cStyleAttr& style);
bool paraSetKeepWithNext(cParaSpec& p, uint8_t value, const cStyleAttr& style);
