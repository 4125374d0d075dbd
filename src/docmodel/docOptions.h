// What a new document reads of the application: the document options' colours, the
// installed-font list, and the folders a "Default.sty" is looked for in.
#pragma once
#include <cstdint>

#include "platform/cString.h"

class cDocOptions {
public:
    virtual ~cDocOptions() = default;
    // 0x00BBGGRR.
    virtual uint32_t foregroundColor() const = 0;
    virtual uint32_t backgroundColor() const = 0;
};

struct cStyleFolders {
    cString userFolder;     // ends with '/'
    cString installFolder;  // ends with '/'
};
