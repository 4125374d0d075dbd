// Paragraph attribute records and styles: inheritance, comparison, stored and RTF forms.
#include "docmodel/cParaAttr.h"

#include <cmath>
#include <utility>

#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Resolves, compares and serialises paragraph attributes and the styles that pair them with
// character attributes. A field may hold an inherit marker, which inheritFrom() replaces with the
// base's value. The tagged forms for files and tapes share one template per direction, while the
// tape-only forms carry the same fields without tags. Readers fill a fresh record and assign it
// only after the last part has arrived, so a failed read leaves the target as it was. RTF output
// writes mainly differences from a base, and needsReset() tells when differences alone cannot
// express the change.
constexpr uint8_t paraTag = 6, styleTag = 4;

// A wrong tag marks the stream itself as failed, so callers see one kind of failure for bad data
// and for a failed read.
template <class S>
bool expectTag(S& s, uint8_t want) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (s.status() == 0 && tag != want) s.setFailed();
    return s.status() == 0;
}

template <class S>
bool readFixed(cParaAttr& into, S& s) {
    uint8_t b[cParaAttr::fixedSize];
    s.read(b, sizeof b);
    if (s.status() != 0) return false;
    into.loadFixed(b);
    // An indent that is no number (the inherit marker is a number) is a damaged record.
    if (!std::isfinite(into.leftIndent) || !std::isfinite(into.rightIndent) || !std::isfinite(into.firstIndent)) {
        s.setFailed();
        return false;
    }
    return true;
}

template <class S>
bool readPara(cParaAttr& rec, S& s) {
    cParaAttr fresh;
    if (!expectTag(s, paraTag) || !readFixed(fresh, s) || !fresh.tabs.read(s)) return false;
    rec = fresh;
    return true;
}

// Tag and fixed part go out in one write of 18 bytes; the tab record follows.
template <class S>
bool writePara(const cParaAttr& rec, S& s) {
    uint8_t b[1 + cParaAttr::fixedSize] = {paraTag};
    rec.storeFixed(b + 1);
    s.write(b, sizeof b);
    return rec.tabs.write(s);
}

template <class S>
bool readStyle(cStyleAttr& st, S& s) {
    cStyleAttr fresh;
    if (!expectTag(s, styleTag) || !fresh.para.read(s) || !readCharAttr(fresh.chr, s)) return false;
    st = fresh;
    return true;
}

template <class S>
bool writeStyle(const cStyleAttr& st, S& s) {
    putU8(s, styleTag);
    return st.para.write(s) && writeCharAttr(st.chr, s);
}
}  // namespace

// Five single bytes, then three 4-byte floats at 5, 9 and 13, which end at fixedSize, 17.
// loadFixed() must mirror these offsets, and changing them changes both the tagged and the
// untagged form.
void cParaAttr::storeFixed(uint8_t* p) const {
    p[0] = keep; p[1] = align; p[2] = spaceBefore; p[3] = spaceAfter; p[4] = lineSpacing;
    le::storeF32(p + 5, leftIndent);
    le::storeF32(p + 9, rightIndent);
    le::storeF32(p + 13, firstIndent);
}

void cParaAttr::loadFixed(const uint8_t* p) {
    keep = p[0]; align = p[1]; spaceBefore = p[2]; spaceAfter = p[3]; lineSpacing = p[4];
    leftIndent = le::loadF32(p + 5);
    rightIndent = le::loadF32(p + 9);
    firstIndent = le::loadF32(p + 13);
}

// Fills only the fields that hold a marker; a marker in the base is copied like any value, so the
// base should be resolved first if a fully resolved result is needed.
void cParaAttr::inheritFrom(const cParaAttr& base) {
    // Each two-bit pair is taken over on its own and bits 4 to 7 stay: keep 0xFF with base 0x05
    // becomes 0xFD after the first pair and 0xF5 after the second.
    for (int shift : {0, 2})
        if (((keep >> shift) & 3) == 3) keep = uint8_t((keep & ~(3 << shift)) | (base.keep & (3 << shift)));
    for (auto [mine, theirs] : {std::pair{&align, base.align}, {&spaceBefore, base.spaceBefore},
                                {&spaceAfter, base.spaceAfter}, {&lineSpacing, base.lineSpacing}})
        if (*mine == paraMarker::byteField) *mine = theirs;
    for (auto [mine, theirs] : {std::pair{&firstIndent, base.firstIndent}, {&leftIndent, base.leftIndent},
                                {&rightIndent, base.rightIndent}})
        if (paraMarker::isIndentInherited(*mine)) *mine = theirs;
    // Tab stops are inherited as a whole or not at all; own storage, whatever it holds, blocks the
    // base's stops.
    if (!tabs.hasStorage()) tabs.assign(base.tabs);
}

// Compares raw values, so an inherit marker differs from the value it would resolve to.
int cParaAttr::differs(const cParaAttr& o) const {
    return keep != o.keep || align != o.align || spaceBefore != o.spaceBefore || spaceAfter != o.spaceAfter ||
           lineSpacing != o.lineSpacing || leftIndent != o.leftIndent || rightIndent != o.rightIndent ||
           firstIndent != o.firstIndent || tabs.differs(o.tabs);
}

// True when a change from cur to this record cannot be made by writeRtf() words alone. A field
// that returns to the base value gets no word there: with base 0, current 6 and own value 0, the 6
// would stay in force. An own value of 12 needs no reset, as it is written out. The keep flags
// have no word for off, so switching one off also needs a reset.
bool cParaAttr::needsReset(const cParaAttr& cur, const cParaAttr& base) const {
    if ((cur.keepTogether() && !keepTogether()) || (cur.keepWithNext() && !keepWithNext())) return true;
    auto resets = [](auto mine, auto current, auto b) { return mine != current && mine == b; };
    return resets(align, cur.align, base.align) || resets(spaceBefore, cur.spaceBefore, base.spaceBefore) ||
           resets(spaceAfter, cur.spaceAfter, base.spaceAfter) || resets(lineSpacing, cur.lineSpacing, base.lineSpacing) ||
           resets(leftIndent, cur.leftIndent, base.leftIndent) || resets(rightIndent, cur.rightIndent, base.rightIndent) ||
           resets(firstIndent, cur.firstIndent, base.firstIndent) || tabs.differs(cur.tabs);
}

bool cParaAttr::read(cFileStream& s) { return readPara(*this, s); }
bool cParaAttr::read(cTape& s) { return readPara(*this, s); }
bool cParaAttr::write(cFileStream& s) const { return writePara(*this, s); }
bool cParaAttr::write(cTape& s) const { return writePara(*this, s); }

bool cParaAttr::readTape(cTape& t) {
    cParaAttr fresh;
    if (!readFixed(fresh, t) || !fresh.tabs.readTape(t)) return false;
    *this = fresh;
    return true;
}

bool cParaAttr::writeTape(cTape& t) const {
    uint8_t b[fixedSize];
    storeFixed(b);
    t.write(b, sizeof b);
    return tabs.writeTape(t);
}

// The keep words are written whenever the flags are on, without regard to base; the other fields
// only where they differ from it. A marker that differs from base would be written as a number,
// 255 as 5100, so inherited fields must be resolved beforehand or be markers in base too.
bool cParaAttr::writeRtf(cTape& out, const cParaAttr& base) const {
    if (keepTogether()) rtf::text(out, "\\keep");
    if (keepWithNext()) rtf::text(out, "\\keepn");
    static const char* const alignWords[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    // The upper bound keeps the marker 255 and other unknown values from indexing past the four
    // words.
    if (align != base.align && align <= 3) rtf::text(out, alignWords[align]);
    // RTF measures spacing in twips, 20 to the point: a stored 6 becomes \sb120.
    if (spaceBefore != base.spaceBefore) rtf::word(out, "\\sb", spaceBefore * 20);
    if (spaceAfter != base.spaceAfter) rtf::word(out, "\\sa", spaceAfter * 20);
    if (lineSpacing != base.lineSpacing) rtf::word(out, "\\sl", lineSpacing * 20);
    if (firstIndent != base.firstIndent) rtf::word(out, "\\fi", rtf::twips(firstIndent));
    if (leftIndent != base.leftIndent) rtf::word(out, "\\li", rtf::twips(leftIndent));
    if (rightIndent != base.rightIndent) rtf::word(out, "\\ri", rtf::twips(rightIndent));
    if (tabs.differs(base.tabs)) tabs.writeRtf(out);
    return out.status() == 0;
}

bool cStyleAttr::read(cFileStream& s) { return readStyle(*this, s); }
bool cStyleAttr::read(cTape& s) { return readStyle(*this, s); }
bool cStyleAttr::write(cFileStream& s) const { return writeStyle(*this, s); }
bool cStyleAttr::write(cTape& s) const { return writeStyle(*this, s); }

bool cStyleAttr::readTape(cTape& t) {
    cStyleAttr fresh;
    if (!fresh.para.readTape(t) || !readCharAttrTape(fresh.chr, t)) return false;
    *this = fresh;
    return true;
}

bool cStyleAttr::writeTape(cTape& t) const { return para.writeTape(t) && writeCharAttrTape(chr, t); }

// Paragraph words come first, and the character words are skipped if writing those failed.
bool cStyleAttr::writeRtf(cTape& out, const cStyleAttr& base) const {
    return para.writeRtf(out, base.para) && writeCharAttrRtf(chr, out, base.chr);
}
