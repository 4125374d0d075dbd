// The number a new numbered item of each kind takes when it is inserted at a paragraph
// position: one more than the nearest earlier item of its kind, 1 without one.
#pragma once
#include <cstdint>

class cDocEditor;

int32_t nextFigureNumber(cDocEditor& editor, int32_t para, int32_t pos);
int32_t nextTableNumber(cDocEditor& editor, int32_t para, int32_t pos);
int32_t nextReferenceNumber(cDocEditor& editor, int32_t para, int32_t pos);
int32_t nextEquationNumber(cDocEditor& editor, int32_t para, int32_t pos);
