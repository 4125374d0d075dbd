// The Format dialogs' shared pieces.
#include "docdialogs/formatDialogParts.h"

#include <charconv>

#include "platform/dlg/zButtons.h"

void clickTriStateBox(zCheckBox& box, bool startedMixed) {
    const int32_t now = box.check();
    if (startedMixed) box.setCheck(now == 2 ? 1 : now == 1 ? 0 : 2);
    else box.setCheck(now == 1 ? 0 : 1);
}

double mmToDisplayFactor(bool inches) { return inches ? 0.03937007874015748 : 0.1; }
double displayToMmFactor(bool inches) { return inches ? 25.4 : 10.0; }

std::string printTwoDecimals(double v) {
    char buf[64];
    // to_chars prints as printf does in the C locale, whatever the process locale.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    if (ec != std::errc()) return std::to_string(v);
    return std::string(buf, end);
}

double readLeadingReal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars refuses a leading '+', and reads "5." as 5 and ".5" as 0.5, as the C reader does.
    double v = 0;
    if (auto [p, ec] = std::from_chars(first, last, v, std::chars_format::fixed); ec != std::errc()) return 0;
    return v;
}

std::string trimBlanks(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    const size_t b = text.find_last_not_of(" \t");
    return text.substr(a, b - a + 1);
}
