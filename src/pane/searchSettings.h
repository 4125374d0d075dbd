// The application's one record of find and replace settings, shared by the program editors and
// the documents for one run and never saved.
#pragma once
#include <cstdint>

#include "platform/cString.h"

struct cSearchSettings {
    enum : int32_t { up = 104, down = 105 };

    cString findText;
    cString replaceWhat;
    cString replaceWith;
    int32_t findWholeWord = 0;
    int32_t findMatchCase = 0;
    int32_t findDirection = down;  // the id of the checked direction button
    int32_t replaceWholeWord = 0;
    int32_t replaceMatchCase = 1;
    int32_t replaceVerify = 1;
    // 1 when the Replace dialog was last closed with Replace All; cleared each time it opens.
    int32_t replaceAll = 0;
    int32_t replaceDirection = down;

    static bool isUp(int32_t direction) { return direction == up; }
};

// The record of this run of the application.
cSearchSettings& searchSettings();
