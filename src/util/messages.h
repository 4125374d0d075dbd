// Modal messages with one icon and button set per kind, and the standard out-of-range text.
// Every box has an owner: the given window, else the main frame (none when there is none).
#pragma once
#include <cstdint>

#include "platform/cString.h"
#include "platform/messageBox.h"

// The button the user pressed: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No.
class cMessage {
public:
    int32_t answer = 0;
};

// Each fills the message with the answer and returns it as well.
int32_t showMessage(cMessage& m, const char* text, const char* caption, uint32_t style, const void* owner = nullptr);
int32_t showInformation(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t showWarning(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t showError(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t askYesNo(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t askYesNoCancel(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t askOkCancel(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);
int32_t askRetryCancel(cMessage& m, const char* text, const char* caption, const void* owner = nullptr);

// For callers that only need the answer.
int32_t showInformation(const char* text, const char* caption, const void* owner = nullptr);
int32_t showWarning(const char* text, const char* caption, const void* owner = nullptr);
int32_t showError(const char* text, const char* caption, const void* owner = nullptr);
int32_t askYesNo(const char* text, const char* caption, const void* owner = nullptr);
int32_t askYesNoCancel(const char* text, const char* caption, const void* owner = nullptr);
int32_t askOkCancel(const char* text, const char* caption, const void* owner = nullptr);
int32_t askRetryCancel(const char* text, const char* caption, const void* owner = nullptr);

class cOutRangeString : public cString {
public:
    // "<name> is out of range!\nShould be inside [<low>..<high>]", bounds with two decimals;
    // a null or empty name reads "Value".
    static cOutRangeString cOutRangeStringReal(const char* name, double low, double high);
};

// The out-of-range text in a warning box under the caption.
int32_t warnOutOfRangeReal(cMessage& m, const char* name, const char* caption, double low, double high,
                           const void* owner = nullptr);
