// Character attribute records: resolution against a style, reduction, comparison, stored forms.
#include "docmodel/cCharAttr.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "docmodel/cParaAttr.h"
#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace rtf {
// Moves character attributes between their forms: inherit markers against a style's values,
// records against change masks, and records against bytes or RTF words. Resolution and reduction
// are opposites, one filling markers from the style and the other putting them back. The stored
// forms share store and load, so the byte order is fixed in one place. The RTF writer emits only
// differences from a base record, and charAttrNeedsReset spots the changes which that scheme
// cannot express.
long long twips(double mm) {
    const double t = std::floor(mm * 1440.0 / 25.4 + 0.5);
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(t)) return 0;
    // The limits are tested while the value is still a double, so infinities and huge lengths are
    // clamped before the cast.
    return t < double(INT32_MIN) ? INT32_MIN : t > double(INT32_MAX) ? INT32_MAX : (long long)t;
}
}  // namespace rtf

namespace {
constexpr uint8_t charTag = 7;
constexpr int pairShifts[3] = {biu::underlineShift, biu::italicShift, biu::boldShift};

template <class S>
bool readTagged(cCharAttr& rec, S& s) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (s.status() != 0) return false;
    // A foreign tag fails the stream as well as the call, so the caller sees the error in status
    // too.
    if (tag != charTag) { s.setFailed(); return false; }
    uint8_t b[cCharAttr::storedSize];
    s.read(b, sizeof b);
    if (s.status() != 0) return false;
    rec = cCharAttr::load(b);
    return true;
}

template <class S>
bool writeTagged(const cCharAttr& rec, S& s) {
    // Tag and record go out in a single write of six bytes, with the tag in b[0] and the record
    // from b[1].
    uint8_t b[1 + cCharAttr::storedSize] = {charTag};
    rec.store(b + 1);
    s.write(b, sizeof b);
    return s.status() == 0;
}
}  // namespace

// Takes one bit at a time: a combined mask such as 6 matches neither test and falls through to the
// underline shift.
int biu::shiftOfMaskBit(uint16_t bit) {
    return bit == chgBold ? boldShift : bit == chgItalic ? italicShift : underlineShift;
}

void cCharAttr::store(uint8_t* p) const {
    // The sign of vpos survives the unsigned byte: -1 is stored as 255, and load casts it back to
    // -1.
    p[0] = font; p[1] = size; p[2] = color; p[3] = uint8_t(vpos); p[4] = biu;
}

cCharAttr cCharAttr::load(const uint8_t* p) {
    cCharAttr r;
    r.font = p[0]; r.size = p[1]; r.color = p[2]; r.vpos = int8_t(p[3]); r.biu = p[4];
    return r;
}

// Clamps before narrowing, since a bare cast to int8_t would wrap 300 to 44.
int8_t clampVpos(int v) { return int8_t(v < -111 ? -111 : v > 112 ? 112 : v); }

// Fills only fields that hold their marker. Where the style's own field is a marker too, the
// record still inherits afterwards. The result is 0 in every case.
int resolveCharAttr(cCharAttr& rec, const cStyleAttr& style) {
    const cCharAttr& s = style.chr;
    if (rec.font == charMarker::font) rec.font = s.font;
    if (rec.size == charMarker::size) rec.size = s.size;
    if (rec.color == charMarker::color) rec.color = s.color;
    if (rec.vpos == charMarker::vpos) rec.vpos = s.vpos;
    // Each pair is resolved on its own and bits 6-7 stay as they were: 0xFF against a style byte
    // of 0x19 (underline on, italic off, bold on) becomes 0xD9.
    for (int shift : pairShifts)
        if (biu::pairOf(rec.biu, shift) == biu::inherit) rec.biu = biu::withPair(rec.biu, shift, biu::pairOf(s.biu, shift));
    return 0;
}

// Resolving the reduced record against the same style restores a record that had no markers.
// Reducing twice changes nothing further.
void reduceCharAttrToStyle(cCharAttr& rec, const cStyleAttr& style) {
    const cCharAttr& s = style.chr;
    if (rec.font == s.font) rec.font = charMarker::font;
    if (rec.size == s.size) rec.size = charMarker::size;
    if (rec.color == s.color) rec.color = charMarker::color;
    if (rec.vpos == s.vpos) rec.vpos = charMarker::vpos;
    for (int shift : pairShifts)
        if (biu::pairOf(rec.biu, shift) == biu::pairOf(s.biu, shift)) rec.biu = biu::withPair(rec.biu, shift, biu::inherit);
}

// Bits are only added, so one mask can gather differences over many record pairs; the caller must
// clear it first. Bits 6-7 of biu are not compared, so records unequal under == may add nothing.
void accumulateCharAttrChanges(uint16_t& mask, const cCharAttr& a, const cCharAttr& b) {
    if (a.font != b.font) mask |= chgFont;
    if (a.size != b.size) mask |= chgSize;
    if (biu::pairOf(a.biu, biu::boldShift) != biu::pairOf(b.biu, biu::boldShift)) mask |= chgBold;
    if (biu::pairOf(a.biu, biu::italicShift) != biu::pairOf(b.biu, biu::italicShift)) mask |= chgItalic;
    if (biu::pairOf(a.biu, biu::underlineShift) != biu::pairOf(b.biu, biu::underlineShift)) mask |= chgUnderline;
    if (a.color != b.color) mask |= chgColor;
    if (a.vpos != b.vpos) mask |= chgVpos;
}

// True when a field goes back to its base value, for instance size 12 to 10 over a base of 10:
// writeCharAttrRtf writes no word for a field equal to base. The style pairs are left out, as they
// have off words of their own.
bool charAttrNeedsReset(const cCharAttr& rec, const cCharAttr& current, const cCharAttr& base) {
    return (rec.font != current.font && rec.font == base.font) || (rec.size != current.size && rec.size == base.size) ||
           (rec.color != current.color && rec.color == base.color) || (rec.vpos != current.vpos && rec.vpos == base.vpos);
}

bool readCharAttr(cCharAttr& rec, cFileStream& s) { return readTagged(rec, s); }
bool writeCharAttr(const cCharAttr& rec, cFileStream& s) { return writeTagged(rec, s); }
bool readCharAttr(cCharAttr& rec, cTape& s) { return readTagged(rec, s); }
bool writeCharAttr(const cCharAttr& rec, cTape& s) { return writeTagged(rec, s); }

bool readCharAttrTape(cCharAttr& rec, cTape& t) {
    uint8_t b[cCharAttr::storedSize];
    if (t.status() != 0) return false;
    t.read(b, sizeof b);
    if (t.status() != 0) return false;
    rec = cCharAttr::load(b);
    return true;
}

bool writeCharAttrTape(const cCharAttr& rec, cTape& t) {
    uint8_t b[cCharAttr::storedSize];
    rec.store(b);
    t.write(b, sizeof b);
    return t.status() == 0;
}

bool writeCharAttrRtf(const cCharAttr& rec, cTape& out, const cCharAttr& base) {
    if (rec.font != base.font) rtf::word(out, "\\f", rec.font);
    // RTF gives font sizes in half points, so size 12 is written as \fs24.
    if (rec.size != base.size) rtf::word(out, "\\fs", 2 * rec.size);
    // Index 0 is RTF colour 1, because the colour table is written with an empty entry in front.
    if (rec.color != base.color) rtf::word(out, "\\cf", rec.color + 1);
    if (rec.vpos != base.vpos) {
        if (rec.vpos > 0) rtf::text(out, "\\sub");
        else if (rec.vpos < 0) rtf::text(out, "\\super");
    }
    static const struct { int shift; const char* on; const char* off; } pairs[] = {
        {biu::boldShift, "\\b", "\\b0"}, {biu::italicShift, "\\i", "\\i0"}, {biu::underlineShift, "\\ul", "\\ul0"}};
    for (const auto& p : pairs) {
        uint8_t n = biu::pairOf(rec.biu, p.shift), b = biu::pairOf(base.biu, p.shift);
        if (n == b) continue;
        // With inherit on one side, the explicit side decides: on or off over an inheriting base
        // writes its own word, while inherit over a base of on writes the off word, and over off
        // the on word.
        if (b != biu::on && n != biu::off) rtf::text(out, p.on);
        else if (b != biu::off && n != biu::on) rtf::text(out, p.off);
    }
    return out.status() == 0;
}
