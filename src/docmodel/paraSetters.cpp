// Paragraph attribute setters with inherit markers.
#include "docmodel/paraSetters.h"

#include "docmodel/cParaSpec.h"

namespace {
// Changes one attribute of a paragraph at a time, choosing between an own value and the marker
// that defers to the style. The public setters pick the field and its style counterpart and pass
// them to a helper for bytes, indents or bit pairs; tabs are handled on their own. Each helper
// first compares with the stored value, then with the style's, and answers false when nothing was
// written. With 6 stored and 12 in the style, setting 12 stores the marker and gives true; setting
// 12 again gives false.
bool setByte(uint8_t& own, uint8_t value, uint8_t styleValue) {
    if (own == value) return false;
    if (value == styleValue) {
        if (own == paraMarker::byteField) return false;
        own = paraMarker::byteField;
        return true;
    }
    own = value;
    return true;
}

bool setIndent(float& own, float value, float styleValue) {
    if (own == value) return false;
    if (value == styleValue) {
        if (paraMarker::isIndentInherited(own)) return false;
        own = paraMarker::indent;
        return true;
    }
    own = value;
    return true;
}

// A pair of the keep byte under mask; the marker is the pair with both bits set.
bool setKeepBits(uint8_t& keep, uint8_t value, uint8_t styleKeep, uint8_t mask) {
    const uint8_t own = keep & mask;
    value &= mask;
    if (own == value) return false;
    if (value == (styleKeep & mask)) {
        if (own == mask) return false;
        keep = uint8_t(keep | mask);
        return true;
    }
    // The pair is emptied before the new bits go in, or a marker would survive: keep 0x0F with
    // mask 12 and value 4 becomes 0x07.
    keep = uint8_t((keep & ~mask) | value);
    return true;
}
}  // namespace

bool paraSetSpaceBefore(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setByte(p.para.spaceBefore, v, s.para.spaceBefore); }
bool paraSetSpaceAfter(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setByte(p.para.spaceAfter, v, s.para.spaceAfter); }
bool paraSetLineSpacing(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setByte(p.para.lineSpacing, v, s.para.lineSpacing); }
bool paraSetAlignment(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setByte(p.para.align, v, s.para.align); }
bool paraSetFirstIndent(cParaSpec& p, float v, const cStyleAttr& s) { return setIndent(p.para.firstIndent, v, s.para.firstIndent); }
bool paraSetLeftIndent(cParaSpec& p, float v, const cStyleAttr& s) { return setIndent(p.para.leftIndent, v, s.para.leftIndent); }
bool paraSetRightIndent(cParaSpec& p, float v, const cStyleAttr& s) { return setIndent(p.para.rightIndent, v, s.para.rightIndent); }

bool paraSetTabs(cParaSpec& p, const cTabArray& v, const cStyleAttr& s) {
    cTabArray& own = p.para.tabs;
    if (!own.differs(v)) return false;
    if (!s.para.tabs.differs(v)) {
        // Tabs have no marker value: a list with neither entries nor storage already defers to the
        // style.
        if (own.count() == 0 && !own.hasStorage()) return false;
        own.clear();
        return true;
    }
    own.assign(v);
    return true;
}

bool paraSetKeepTogether(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setKeepBits(p.para.keep, v, s.para.keep, 3); }
// v must already sit in bits 2-3: 4 means on, while 1 would be masked to 0.
bool paraSetKeepWithNext(cParaSpec& p, uint8_t v, const cStyleAttr& s) { return setKeepBits(p.para.keep, v, s.para.keep, 12); }
