// What the service and object tests share: the real equation service bound to three faces
// and made the application's, a document on a 96 dpi screen whose font entries name those
// faces, and equation tapes from the short notation.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "equation/cEqEditor.h"
#include "equation/cEquation.h"
#include "equation/testing/eqTestKit.h"
#include "platform/font/zFont.h"
#include "platform/test/imageDisplay.h"
#include "shell/sharedLists.h"
#include "util/cTape.h"

struct eqServiceBench {
    cEqEditor service;
    cInstalledFontList installed;
    cDocInfo doc;
    ImageDisplay screen{800, 300};

    eqServiceBench() {
        const std::vector<std::string> faces{"Times New Roman", "Arial", "Symbol"};
        installed.build(faces, {});
        service.rebindFonts(installed);
        service.setScreenDisplay(&screen);
        setEquationService(&service);
        eqBindFonts(doc, faces);
        doc.screenDisplay = &screen;
        doc.hScale = doc.vScale = doc.layoutScale = 96 / 25.4;
        doc.requestedSize = 12;
        screen.pushFont(zFont::stockDeviceDefault());
    }
    ~eqServiceBench() { setEquationService(nullptr); }

    // One row of the notation.
    static cTape tapeOf(const std::string& row, int baseSize = 12, bool inherit = true) {
        cEqModel m;
        eqParse("{[1,1]{" + row + "}}", m);
        m.baseSize = int16_t(baseSize);
        m.optionFlags = uint8_t(inherit ? 3 : 1);
        m.inheritBaseSize = inherit;
        cTape t;
        writeEquationTape(t, m);
        return t;
    }
    static std::vector<uint8_t> bytes(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }
};

// The first column and row with ink in the area, and the last; false when there is none.
inline bool eqInkBounds(const ImageDisplay& d, zRect area, zRect& ink, zColor paper = 0xFFFFFF) {
    bool any = false;
    for (int y = std::max(0, area.top); y < std::min(d.height(), area.bottom); ++y)
        for (int x = std::max(0, area.left); x < std::min(d.width(), area.right); ++x)
            if ((d.at(x, y) & 0xFFFFFF) != (paper & 0xFFFFFF)) {
                if (!any) ink = {x, y, x + 1, y + 1}, any = true;
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
            }
    return any;
}
