// Paragraph records and the upkeep of their laid-out line starts.
#include "docmodel/cParaSpec.h"

#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
constexpr uint8_t headerTag = 5;
constexpr int16_t sectionEnd = -1;

template <bool tagged, class S>
bool readHeader(cParaSpec& spec, S& s, int16_t& length) {
    uint8_t tag = headerTag;
    int16_t n = 0;
    if (tagged) getU8(s, tag);
    getI16(s, n);
    if (s.status() != 0) return false;
    if (tag != headerTag || n < sectionEnd) { s.setFailed(); return false; }
    if (n == sectionEnd) { length = n; return true; }
    uint8_t style = 0;
    cParaAttr para;
    cCharAttr chr;
    getU8(s, style);
    if (s.status() != 0) return false;
    if constexpr (tagged) {
        if (!para.read(s) || !readCharAttr(chr, s)) return false;
    } else {
        if (!para.readTape(s) || !readCharAttrTape(chr, s)) return false;
    }
    spec.style = style;
    spec.para = para;
    spec.chr = chr;
    length = n;
    return true;
}

template <bool tagged, class S>
bool writeHeader(const cParaSpec& spec, S& s, int16_t length) {
    if (tagged) putU8(s, headerTag);
    putI16(s, length < 0 ? sectionEnd : length);
    if (length < 0) return s.status() == 0;
    putU8(s, spec.style);
    if constexpr (tagged) return spec.para.write(s) && writeCharAttr(spec.chr, s);
    else return spec.para.writeTape(s) && writeCharAttrTape(spec.chr, s);
}
}  // namespace

bool cParaSpec::read(cFileStream& s, int16_t& length) { return readHeader<true>(*this, s, length); }
bool cParaSpec::read(cTape& s, int16_t& length) { return readHeader<true>(*this, s, length); }
bool cParaSpec::write(cFileStream& s, int16_t length) const { return writeHeader<true>(*this, s, length); }
bool cParaSpec::write(cTape& s, int16_t length) const { return writeHeader<true>(*this, s, length); }
bool cParaSpec::readTape(cTape& t, int16_t& length) { return readHeader<false>(*this, t, length); }
bool cParaSpec::writeTape(cTape& t, int16_t length) const { return writeHeader<false>(*this, t, length); }

cParaSpec::cParaSpec(const cParaSpec& source) : style(source.style), para(source.para), chr(source.chr) {}

cParaSpec::~cParaSpec() { freeLines(); }

void cParaSpec::freeLines() {
    while (lines) {
        cDocLine* next = lines->next;
        delete lines;
        lines = next;
    }
}

void paraShiftLineStarts(cParaSpec& spec, int32_t offset, int32_t delta) {
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = l->start + delta < offset ? offset : l->start + delta;
}

void paraResetLineStartsAfter(cParaSpec& spec, int32_t offset) {
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = 0;
}
