// A length field of the size dialogs: shown with two decimals, and while its text is still the
// one shown the value behind it is left exactly as it was (the text holds only a rounded copy).
#pragma once
#include <string>

#include "platform/dlg/zEditLine.h"

class cSizeEdit : public zEditLine {
public:
    cSizeEdit(zFormDialog* dialog, int32_t id, double* value, const char* picture = "##.##");
    void transferTo() override;
    void transferFrom() override;

private:
    double* value_;
    std::string shown_;
    double shownValue_ = 0;
};
