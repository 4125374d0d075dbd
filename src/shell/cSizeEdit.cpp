// The two-decimal length field that keeps an untouched value exactly.
#include "shell/cSizeEdit.h"

#include <cstdio>

cSizeEdit::cSizeEdit(zFormDialog* dialog, int32_t id, double* value, const char* picture)
    : zEditLine(dialog, id, value, picture), value_(value) {}

void cSizeEdit::transferTo() {
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", *value_);
    shown_ = b;
    shownValue_ = *value_;
    setText(shown_);
}

void cSizeEdit::transferFrom() {
    // Typed back to the text shown: the exact value shown, not what an earlier store left.
    if (text() != shown_) zEditLine::transferFrom();
    else *value_ = shownValue_;
}
