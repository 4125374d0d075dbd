// The double combo box.
#include "shell/cDoubleComboBox.h"

#include <cstdlib>
#include <locale>
#include <sstream>

namespace {
// Keeps a caller's double and the field's text in step: a user change is parsed into the double,
// then reported, and transferTo formats the double back.
const char defaultPicture[] = "9999999999999'.'9999999999999";
}  // namespace

cDoubleComboBox::cDoubleComboBox(zFormDialog* dialog, int32_t id, double* value, const char* picture)
    : zComboBoxFull(dialog, id, &text_, picture ? picture : defaultPicture), value_(value) {
    setHandler([this](zControl&, int32_t code) {
        if (code == cbnEditUpdate || code == cbnSelChange) accepted();
    });
}

void cDoubleComboBox::accepted() {
    text_ = cString(text());
    if (value_) *value_ = std::strtod(text_.c_str(), nullptr);
    if (changed_) changed_();
}

void cDoubleComboBox::transferTo() {
    if (value_) {
        std::ostringstream out;
        // The classic locale always writes a point, and the stream's default precision turns
        // 1234.5678 into 1234.57.
        out.imbue(std::locale::classic());
        out << *value_;
        text_ = cString(out.str());
    }
    zComboBoxFull::transferTo();
}
