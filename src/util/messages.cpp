/*
 * Shows modal messages through the shared message box service. Every kind of box is a thin
 * function that fixes the style and ends in showMessage, which fills in missing texts and the
 * owner and stores the answer. The out-of-range warning first composes its text, then takes the
 * same path.
 */
#include "util/messages.h"

#include <cstdio>
#include <string>

int32_t showMessage(cMessage& m, const char* text, const char* caption, uint32_t style, const void* owner) {
    const void* window = owner ? owner : mainFrameWindow();
    // Only the low 16 bits of the style are passed on.
    m.answer = messageBoxes().show(text ? text : "", caption ? caption : "", style & 0xFFFF, window);
    return m.answer;
}

// Defines two overloads per kind: one leaves the answer in the caller's message, the other uses a
// temporary and only returns it.
#define CAV_MESSAGE_KIND(fn, style)                                                         \
    int32_t fn(cMessage& m, const char* text, const char* caption, const void* owner) {     \
        return showMessage(m, text, caption, style, owner);                                 \
    }                                                                                       \
    int32_t fn(const char* text, const char* caption, const void* owner) {                  \
        cMessage m;                                                                         \
        return showMessage(m, text, caption, style, owner);                                 \
    }
CAV_MESSAGE_KIND(showInformation, mbOk | mbIconInformation)
CAV_MESSAGE_KIND(showWarning, mbOk | mbIconExclamation)
CAV_MESSAGE_KIND(showError, mbOk | mbIconStop)
CAV_MESSAGE_KIND(askYesNo, mbYesNo | mbIconQuestion)
CAV_MESSAGE_KIND(askYesNoCancel, mbYesNoCancel | mbIconQuestion)
CAV_MESSAGE_KIND(askOkCancel, mbOkCancel | mbIconQuestion)
CAV_MESSAGE_KIND(askRetryCancel, mbRetryCancel | mbIconStop)
#undef CAV_MESSAGE_KIND

cOutRangeString cOutRangeString::cOutRangeStringReal(const char* name, double low, double high) {
    cOutRangeString s;
    s.append(name && *name ? name : "Value");
    s.append(" is out of range!\nShould be inside ");
    // This first pass only measures: 0 and 10 give "[0.00..10.00]", 13 characters. Large doubles
    // print hundreds of digits, so no small fixed buffer would do.
    int n = std::snprintf(nullptr, 0, "[%.2f..%.2f]", low, high);
    std::string bounds(size_t(n > 0 ? n : 0), '\0');
    // The extra byte is the string's own terminator, where snprintf puts its NUL.
    std::snprintf(bounds.data(), bounds.size() + 1, "[%.2f..%.2f]", low, high);
    s.append(bounds.c_str(), bounds.size());
    return s;
}

int32_t warnOutOfRangeReal(cMessage& m, const char* name, const char* caption, double low, double high,
                           const void* owner) {
    cOutRangeString text = cOutRangeString::cOutRangeStringReal(name, low, high);
    return showWarning(m, text.c_str(), caption, owner);
}
