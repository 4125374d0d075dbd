// The settings record's stored form, field by field.
#include "docmodel/cDocSettings.h"

#include <algorithm>

#include "docmodel/storedLengths.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"

bool cDocSettings::read(cFileStream& s) {
    uint8_t t = 0;
    getU8(s, t);
    if (s.status() != 0) return false;
    if (t != tag) { s.setFailed(); return false; }
    cDocSettings r;
    getU16(s, r.flags);
    getI16(s, r.superscriptOffset);
    getI16(s, r.subscriptOffset);
    getF64(s, r.tabInterval);
    getF64(s, r.paperWidth);
    getF64(s, r.paperHeight);
    for (double& m : r.margins) getF64(s, m);
    getF64(s, r.headerSpace);
    getF64(s, r.footerSpace);
    if (s.status() != 0) return false;
    for (double v : {r.tabInterval, r.paperWidth, r.paperHeight, r.margins[0], r.margins[1], r.margins[2],
                     r.margins[3], r.headerSpace, r.footerSpace})
        if (!isStoredLength(v)) { s.setFailed(); return false; }
    // Default tab stops are never closer than a tenth of a millimetre: a damaged byte's
    // 1e-300 mm is raised to it (the page geometry holds the page sizes in range itself).
    if (r.tabInterval > 0) r.tabInterval = std::max(r.tabInterval, minStoredSpacing);
    *this = r;
    return true;
}

bool cDocSettings::write(cFileStream& s) const {
    putU8(s, tag);
    putU16(s, flags);
    putI16(s, superscriptOffset);
    putI16(s, subscriptOffset);
    putF64(s, tabInterval);
    putF64(s, paperWidth);
    putF64(s, paperHeight);
    for (double m : margins) putF64(s, m);
    putF64(s, headerSpace);
    putF64(s, footerSpace);
    return s.status() == 0;
}
