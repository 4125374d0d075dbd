// Pieces the Format dialogs share: the three-state boxes of mixed attributes, and the units in
// which lengths are shown.
#pragma once
#include <cstdint>
#include <string>

class zCheckBox;

// A click on a three-state box whose program moves it: a box that showed a mixed value when the
// dialog opened cycles on, off, indeterminate; any other alternates between on and off.
void clickTriStateBox(zCheckBox& box, bool startedMixed);

// Millimetres to display units and back: centimetres, or inches with the inch flag.
double mmToDisplayFactor(bool inches);
double displayToMmFactor(bool inches);

// "%.2f" in the C locale, whatever the process locale says.
std::string printTwoDecimals(double v);
// Reads the leading number of a text in the C locale (blanks first allowed); 0 when none.
double readLeadingReal(const std::string& text);
// The text without blanks at either end.
std::string trimBlanks(const std::string& text);
