// Edit lines: the program's and the user's changes, the picture and length checks, and the
// transfer of strings, unsigned integers and doubles.
#include "platform/dlg/zEditLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/dlg/zFormDialog.h"

namespace {
// For a text of blanks only, the first loop runs to the end and the result is empty, which both
// readers below take as 0.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && cChar::isSpace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && cChar::isSpace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}
}  // namespace

// The value is written only after the whole text has passed, so a refused text leaves the caller's
// variable alone. A sign or a blank between digits is refused.
bool readUnsignedText(const std::string& text, uint32_t& value) {
    const std::string t = trimmed(text);
    uint64_t v = 0;
    for (unsigned char c : t) {
        if (!cChar::isDigit(c)) return false;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is at most 4294967295 before the next step and times ten
        // plus nine still fits 64 bits. "4294967296" is refused at its last digit.
        if (v > 0xFFFFFFFFull) return false;
    }
    value = uint32_t(v);
    return true;
}

bool readRealText(const std::string& text, double& value) {
    const std::string t = trimmed(text);
    if (t.empty()) {
        value = 0;
        return true;
    }
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first byte it cannot use, so "1.5x" ends early and is refused. The
    // finite test turns away overflow such as "1e999" and also the words "inf" and "nan", which
    // strtod accepts.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

zEditLine::zEditLine(zFormDialog* dialog, int32_t id, cString* value, const char* picture, int32_t maxLength)
    : zControl(dialog, id), kind_(value ? binding::string : binding::none), value_(value),
      picture_(picture ? picture : ""), maxLength_(maxLength) {
    // Brings the raw constructor argument into range and cuts a template text that is too long.
    setMaxLength(maxLength);
    if (templateStyle() & ctlReadOnly) setReadOnly(true);
}

// The string constructor does the common setup with nothing bound; the cast selects it among the
// three pointer overloads. Then kind_ and value_ are set together, because kind_ alone tells which
// type the untyped pointer is cast back to.
zEditLine::zEditLine(zFormDialog* dialog, int32_t id, uint32_t* value, const char* picture, int32_t maxLength)
    : zEditLine(dialog, id, static_cast<cString*>(nullptr), picture, maxLength) {
    kind_ = value ? binding::unsignedInt : binding::none;
    value_ = value;
}

zEditLine::zEditLine(zFormDialog* dialog, int32_t id, double* value, const char* picture, int32_t maxLength)
    : zEditLine(dialog, id, static_cast<cString*>(nullptr), picture, maxLength) {
    kind_ = value ? binding::real : binding::none;
    value_ = value;
}

void zEditLine::setMaxLength(int32_t n) {
    // Zero, negative and larger values all become 256, so maxLength_ stays within 1 to 256.
    maxLength_ = n <= 0 || n > defaultMaxLength ? defaultMaxLength : n;
    // The base setText is used, so cutting the text here sends no notification.
    if (int32_t(text().size()) > maxLength_) zWindow::setText(text().substr(0, size_t(maxLength_)));
    if (zControlPeer* p = controlPeer()) p->setMaxLength(maxLength_);
}

void zEditLine::setText(const std::string& t) {
    // The enUpdate handler may destroy the field, so enChange is sent only if it still exists.
    // Neither the picture nor the read-only state is checked for the program's own text.
    zWindowGuard alive(this);
    zWindow::setText(int32_t(t.size()) > maxLength_ ? t.substr(0, size_t(maxLength_)) : t);
    notify(enUpdate);
    if (alive.alive()) notify(enChange);
}

void zEditLine::setReadOnly(bool on) {
    readOnly_ = on;
    if (zControlPeer* p = controlPeer()) p->setReadOnly(on);
}

void zEditLine::setTextColor(zColor c) {
    color_ = c;
    if (zControlPeer* p = controlPeer()) p->setTextColor(c);
}

bool zEditLine::admitted(const std::string& t) const {
    return int32_t(t.size()) <= maxLength_ && picture_.admits(t);
}

bool zEditLine::userEdited(const std::string& t) {
    if (readOnly_ || !admitted(t)) {
        // Refused: the field shows what it had.
        if (zWindowPeer* p = peer()) p->setText(text());
        return false;
    }
    // An edit that changes nothing is accepted without notifying.
    if (t == text()) return true;
    zWindowGuard alive(this);
    zWindow::setText(t);
    notify(enUpdate);
    if (alive.alive()) notify(enChange);
    return true;
}

void zEditLine::transferTo() {
    // Each bound kind goes through setText, so a transfer notifies like any program change and a
    // string over the maximum length is shown cut.
    switch (kind_) {
        case binding::none: return;
        case binding::string: setText(static_cast<cString*>(value_)->str()); return;
        case binding::unsignedInt: setText(std::to_string(*static_cast<uint32_t*>(value_))); return;
        case binding::real: {
            char buf[64];
            // %g gives six significant digits without trailing zeros: 2.5 shows as "2.5", 1234567
            // as "1.23457e+06". Such texts stay far below 64 bytes.
            std::snprintf(buf, sizeof buf, "%g", *static_cast<double*>(value_));
            setText(buf);
            return;
        }
    }
}

bool zEditLine::canTransferFrom() const {
    // Checked again because setText can put in a text the picture does not admit.
    if (!picture_.admits(text())) return false;
    // Scratch targets for the readers, so that checking never touches the bound variable.
    uint32_t u;
    double d;
    switch (kind_) {
        case binding::unsignedInt: return readUnsignedText(text(), u);
        case binding::real: return readRealText(text(), d);
        default: return true;
    }
}

// The readers' results are ignored here: a text that is no number leaves the variable unchanged,
// and canTransferFrom is what reports it. An empty text stores 0.
void zEditLine::transferFrom() {
    switch (kind_) {
        case binding::none: return;
        case binding::string: *static_cast<cString*>(value_) = cString(text()); return;
        case binding::unsignedInt: readUnsignedText(text(), *static_cast<uint32_t*>(value_)); return;
        case binding::real: readRealText(text(), *static_cast<double*>(value_)); return;
    }
}

int32_t zEditLine::onFocus(bool gained) {
    // No member is used after this call, as a handler may destroy the control.
    notify(gained ? enSetFocus : enKillFocus);
    return 0;
}
