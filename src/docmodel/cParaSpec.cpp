// Paragraph records and the upkeep of their laid-out line starts.
#include "docmodel/cParaSpec.h"

#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Reads and writes paragraph headers, converts a line's record between its full and compact forms,
// and maintains the chain of laid-out lines. One template per direction serves both the tagged and
// the untagged header, chosen at compile time. The full record owns its line chain and frees it on
// destruction; conversions carry over only style and attributes. After a text edit, the two
// functions at the end move line starts or mark them stale with 0.
constexpr uint8_t headerTag = 5;
constexpr int16_t sectionEnd = -1;

template <bool tagged, class S>
bool readHeader(cParaSpec& spec, S& s, int16_t& length) {
    // Preset to the expected value, so the check below also passes for the untagged form, which
    // reads no tag.
    uint8_t tag = headerTag;
    int16_t n = 0;
    if (tagged) getU8(s, tag);
    getI16(s, n);
    if (s.status() != 0) return false;
    if (tag != headerTag || n < sectionEnd) { s.setFailed(); return false; }
    // A section end has no further fields: the call succeeds with length -1 and leaves spec alone.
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
    // Reached only after every part was read, so a failure leaves both spec and length unchanged.
    spec.style = style;
    spec.para = para;
    spec.chr = chr;
    length = n;
    return true;
}

template <bool tagged, class S>
bool writeHeader(const cParaSpec& spec, S& s, int16_t length) {
    if (tagged) putU8(s, headerTag);
    // Any negative length is written as the section end.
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

// The line chain is not copied; two records pointing to one chain would both free it.
cParaSpec::cParaSpec(const cParaSpec& source) : style(source.style), para(source.para), chr(source.chr) {}
cParaSpec::cParaSpec(const cParaAttrSpec& source) : style(source.style), para(source.para), chr(source.chr) {}
cParaAttrSpec::cParaAttrSpec(const cParaSpec& source) : style(source.style), para(source.para), chr(source.chr) {}

// Because these operators are noexcept, a new expression checks their result for null and then
// skips the constructor.
void* cDocLine::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cDocLine::operator delete(void* block) noexcept { globalFree(block); }
void* cParaSpec::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cParaSpec::operator delete(void* block) noexcept { globalFree(block); }
void* cParaAttrSpec::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cParaAttrSpec::operator delete(void* block) noexcept { globalFree(block); }

namespace {
// Builds the other form of the line's record; the old one stays when any part of the copy
// cannot be allocated (a short tab copy counts as failed).
template <class To, class From>
bool swapRecord(cEditLine& line) {
    auto* from = dynamic_cast<From*>(line.info);
    // Without a source record the call succeeds only if the line already has the wanted form, so
    // repeating a conversion does no harm.
    if (!from) return dynamic_cast<To*>(line.info) != nullptr;
    To* to = new To(*from);
    if (!to) return false;
    if (to->para.tabs.count() != from->para.tabs.count()) {
        delete to;
        return false;
    }
    // Deleted only once the replacement is complete; for a full record this also frees its
    // laid-out lines.
    delete line.info;
    line.info = to;
    return true;
}
}  // namespace

bool compactParaInfo(cEditLine& line) { return swapRecord<cParaAttrSpec, cParaSpec>(line); }
bool expandParaInfo(cEditLine& line) { return swapRecord<cParaSpec, cParaAttrSpec>(line); }

cParaSpec::~cParaSpec() { freeLines(); }

void cParaSpec::freeLines() {
    while (lines) {
        // The link must be read before its line is deleted. The loop ends with lines null, so the
        // destructor may follow an explicit call.
        cDocLine* next = lines->next;
        delete lines;
        lines = next;
    }
}

void paraShiftLineStarts(cParaSpec& spec, int32_t offset, int32_t delta) {
    // A line that began inside removed bytes has no start left: were it moved to the edit, the
    // layout could take it for the line that now begins there and keep its old measure.
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = l->start + delta < offset ? 0 : l->start + delta;
}

void paraResetLineStartsAfter(cParaSpec& spec, int32_t offset) {
    for (cDocLine* l = spec.lines; l; l = l->next)
        if (l->start > offset) l->start = 0;
}
