// The stored forms, defaults and table marking of the graph records other than the trace.
#include "graph/graphRecords.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/storedLengths.h"
#include "platform/numberText.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

// A number held only as its text: 0 without one; an infinity stands as +-1e309 so that no
// non-finite number reaches a scale.
long double graphNumberOf(const cString& text) {
    long double v = 0;
    // A failed scan may have left something in v, so it is set back to 0.
    if (!scanNumberTextLong(text.data(), text.length(), &v)) v = 0;
    if (std::isnan(v)) v = 0;
    if (std::isinf(v)) v = v > 0 ? 1e309L : -1e309L;
    return v;
}


namespace {
// Widths, sizes and offsets are lengths in millimetres: one no page holds is damage, refused
// before drawing can convert it out of range.
template <class S> S& refuseUnlessStoredLengths(S& s, std::initializer_list<float> lengths) {
    // A bad length marks the stream as failed but is not replaced: the record keeps the value, and
    // callers must check the stream before using it.
    for (float v : lengths)
        if (!isStoredLength(v)) s.setFailed();
    return s;
}
}  // namespace

// Field order is the stored format and must stay the same as in writeFontSpec. No value is checked
// here.
template <class S> S& readFontSpec(S& s, cGraphFontSpec& spec) {
    getU8(s, spec.style);
    getI16(s, spec.fontIndex);
    getI8(s, spec.pointSize);
    return getI16(s, spec.colorIndex);
}
template <class S> S& writeFontSpec(S& s, const cGraphFontSpec& spec) {
    putU8(s, spec.style);
    putI16(s, spec.fontIndex);
    putI8(s, spec.pointSize);
    return putI16(s, spec.colorIndex);
}
// The templates are defined in this source file, so other files can link to them only for the
// stream types instantiated here.
template cTape& readFontSpec(cTape&, cGraphFontSpec&);
template cTape& writeFontSpec(cTape&, const cGraphFontSpec&);
template cFileStream& readFontSpec(cFileStream&, cGraphFontSpec&);
template cFileStream& writeFontSpec(cFileStream&, const cGraphFontSpec&);

// An index for which the table gives no entry marks nothing.
void markColorUsed(cColorTable& table, int16_t index) {
    if (cColorEntry* e = table.entry(index)) e->used = 1;
}
void markFontUsed(cFontTable& table, int16_t index) {
    if (cFontItem* f = table.item(index)) f->used = 1;
}

// An index whose colour stands at the same place in both tables is kept, even if the new table
// holds that colour twice: red at 2 and 5 leaves index 5 alone, whatever find would return. The
// range test makes sure a kept index really belongs to the new table.
void remapColorIndex(int16_t& index, const cColorTable& from, const cColorTable& to) {
    const cColorEntry& a = from.at(index);
    const cColorEntry& b = to.at(index);
    if (a.r == b.r && a.g == b.g && a.b == b.b && index >= 0 && index < to.count()) return;
    index = int16_t(to.find(a.r, a.g, a.b));
}
// Fonts are matched by fontNumber, not by position: number 7 at index 3 stays at 3 if the new
// table has 7 there, and otherwise moves to where findByFontNumber finds it.
void remapFontIndex(int16_t& index, const cFontTable& from, const cFontTable& to) {
    const int16_t number = from.at(index).fontNumber;
    if (index >= 0 && index < to.count() && to.at(index).fontNumber == number) return;
    index = int16_t(to.findByFontNumber(number));
}

// ---- line style ----

bool cGraphLineStyle::showsSomething() const {
    // Symbols count only for trace types below traceTypeBar, and fill only from there on. A bar
    // trace with nothing but the symbols flag therefore gets no legend entry, as its sample would
    // be blank.
    return (flags & lineStyleLine) || ((flags & lineStyleSymbols) && traceType < traceTypeBar) ||
           ((flags & lineStyleFill) && traceType >= traceTypeBar);
}

template <class S> S& cGraphLineStyle::read(S& s) {
    getU8(s, flags);
    getU8(s, traceType);
    getU8(s, lineStyle);
    getU8(s, symbolStyle);
    getU8(s, fillStyle);
    getF32(s, lineWidth);
    getF32(s, symbolSize);
    getI16(s, lineColor);
    getI16(s, symbolColor);
    getI16(s, fillColor);
    // The check comes after the last field, so a refused record has still been read to its end.
    return refuseUnlessStoredLengths(s, {lineWidth, symbolSize});
}
// Must put the fields in the order read takes them; a change to one needs the same change in the
// other, or stored documents shift by the difference.
template <class S> S& cGraphLineStyle::write(S& s) const {
    putU8(s, flags);
    putU8(s, traceType);
    putU8(s, lineStyle);
    putU8(s, symbolStyle);
    putU8(s, fillStyle);
    putF32(s, lineWidth);
    putF32(s, symbolSize);
    putI16(s, lineColor);
    putI16(s, symbolColor);
    return putI16(s, fillColor);
}
GRAPH_RECORD_FORMS(cGraphLineStyle)

void cGraphLineStyle::markUsedColors(cColorTable& colors) const {
    // All three colours are marked whatever the flags say, so a colour of a hidden line, symbol or
    // fill counts as used too.
    markColorUsed(colors, lineColor);
    markColorUsed(colors, symbolColor);
    markColorUsed(colors, fillColor);
}
// Needs both tables: the old one tells which colour an index meant, the new one where that colour
// is now.
void cGraphLineStyle::remapColors(const cColorTable& from, const cColorTable& to) {
    remapColorIndex(lineColor, from, to);
    remapColorIndex(symbolColor, from, to);
    remapColorIndex(fillColor, from, to);
}

// ---- frame ----

void cGraphFrame::setDefaults() {
    flags = 0;
    border = borderThin;
    backgroundColor = 1;
    // Bold, font index 0, 10 points, colour index 0; the label font below is plain and 8 points.
    titleFont = {fontSpecBold, 0, 10, 0};
    labelFont = {0, 0, 8, 0};
    // Widths and tick sizes are in millimetres, so lines keep their thickness on displays of
    // different resolution.
    axisWidth = 0.25f;
    majorGridWidth = 0.1f;
    minorGridWidth = 0.1f;
    majorTickWidth = 0.25f;
    minorTickWidth = 0.25f;
    majorTickSize = 1.0f;
    minorTickSize = 0.5f;
    axisColor = 0;
    majorGridColor = 2;
    minorGridColor = 2;
    majorGridStyle = 0;
    minorGridStyle = 0;
}

template <class S> S& cGraphFrame::read(S& s) {
    getU8(s, flags);
    getU8(s, border);
    getI16(s, backgroundColor);
    readFontSpec(s, titleFont);
    readFontSpec(s, labelFont);
    // The order of this list is the stored order. It holds pointers so that the loop fills the
    // fields themselves; write lists the values in the same order.
    for (float* f : {&axisWidth, &majorGridWidth, &minorGridWidth, &majorTickWidth, &minorTickWidth, &majorTickSize,
                     &minorTickSize})
        getF32(s, *f);
    getI16(s, axisColor);
    getI16(s, majorGridColor);
    getI16(s, minorGridColor);
    getU8(s, majorGridStyle);
    getU8(s, minorGridStyle);
    // The seven lengths are tested together once the record is complete. Colour indices and grid
    // styles are taken as they come.
    return refuseUnlessStoredLengths(
        s, {axisWidth, majorGridWidth, minorGridWidth, majorTickWidth, minorTickWidth, majorTickSize, minorTickSize});
}
template <class S> S& cGraphFrame::write(S& s) const {
    putU8(s, flags);
    putU8(s, border);
    putI16(s, backgroundColor);
    writeFontSpec(s, titleFont);
    writeFontSpec(s, labelFont);
    for (float f : {axisWidth, majorGridWidth, minorGridWidth, majorTickWidth, minorTickWidth, majorTickSize,
                    minorTickSize})
        putF32(s, f);
    putI16(s, axisColor);
    putI16(s, majorGridColor);
    putI16(s, minorGridColor);
    putU8(s, majorGridStyle);
    return putU8(s, minorGridStyle);
}
GRAPH_RECORD_FORMS(cGraphFrame)

void cGraphFrame::markUsedFontsAndColors(cFontTable& fonts, cColorTable& colors) const {
    markFontUsed(fonts, titleFont.fontIndex);
    markFontUsed(fonts, labelFont.fontIndex);
    // The indices are copied here, as marking changes the table and not the record.
    for (int16_t c : {backgroundColor, axisColor, majorGridColor, minorGridColor}) markColorUsed(colors, c);
}
void cGraphFrame::remapFonts(const cFontTable& from, const cFontTable& to) {
    remapFontIndex(titleFont.fontIndex, from, to);
    remapFontIndex(labelFont.fontIndex, from, to);
}
void cGraphFrame::remapColors(const cColorTable& from, const cColorTable& to) {
    // Pointers, because remapColorIndex rewrites the index in place.
    for (int16_t* c : {&backgroundColor, &axisColor, &majorGridColor, &minorGridColor}) remapColorIndex(*c, from, to);
}

// ---- titles ----

template <class S> S& cGraphTitles::read(S& s) {
    getU8(s, flags);
    // The order left, bottom, right, top is both the stored order and the order of the show bits
    // that cGraph::drawTitles tests.
    for (cString* t : {&left, &bottom, &right, &top}) s.readString(*t);
    return s;
}
template <class S> S& cGraphTitles::write(S& s) const {
    putU8(s, flags);
    for (const cString* t : {&left, &bottom, &right, &top}) s.writeString(*t);
    return s;
}
GRAPH_RECORD_FORMS(cGraphTitles)

// ---- scale ----

void cGraphScale::readNumbers() {
    // The texts are what is stored; these numbers are derived from them, so this must run again
    // after a text changes.
    from = graphNumberOf(fromText);
    to = graphNumberOf(toText);
    step = graphNumberOf(stepText);
}

// Loads the texts and leaves from, to and step as they were. Call readNumbers afterwards, before
// the scale is used.
template <class S> S& cGraphScale::read(S& s) {
    getU8(s, flags);
    s.readString(fromText);
    s.readString(toText);
    s.readString(stepText);
    return getU8(s, subDivisions);
}
template <class S> S& cGraphScale::write(S& s) const {
    putU8(s, flags);
    s.writeString(fromText);
    s.writeString(toText);
    s.writeString(stepText);
    return putU8(s, subDivisions);
}
GRAPH_RECORD_FORMS(cGraphScale)

// ---- tick label and axis ----

void cGraphLabel::setDefaults() {
    flags = labelShown;
    format = 0;
    precision = 2;
    // Text and number are set together, so a default label needs no conversion.
    factorText = "1";
    factor = 1.0L;
}

template <class S> S& cGraphLabel::read(S& s) {
    getU8(s, flags);
    getU8(s, format);
    getU8(s, precision);
    // The factor's number is not set here; cGraphAxis::readAt derives it from this text.
    return s.readString(factorText);
}
template <class S> S& cGraphLabel::write(S& s) const {
    putU8(s, flags);
    putU8(s, format);
    putU8(s, precision);
    return s.writeString(factorText);
}
GRAPH_RECORD_FORMS(cGraphLabel)

uint32_t cGraphAxis::tapeSize() const { return uint32_t(atText.length() + label.factorText.length() + 15); }

// The label's fields follow the axis's own without a marker between them.
template <class S> S& cGraphAxis::read(S& s) {
    getU8(s, flags);
    s.readString(atText);
    getU8(s, ticks);
    return label.read(s);
}
template <class S> S& cGraphAxis::write(S& s) const {
    putU8(s, flags);
    s.writeString(atText);
    putU8(s, ticks);
    return label.write(s);
}
GRAPH_RECORD_FORMS(cGraphAxis)

uint32_t cGraphAxes::tapeSize() const {
    // The 18 is made of three single bytes (the flags here, the scale's flags and its
    // subDivisions) and 5 for each of the three scale texts beyond its length. The 15 in
    // cGraphAxis::tapeSize splits the same way: five bytes and two texts. A field added to a
    // record must be added to these sums.
    return uint32_t(scale.fromText.length() + scale.toText.length() + scale.stepText.length()) + first.tapeSize() +
           second.tapeSize() + 18;
}

void cGraphAxis::readAt() {
    // Converts the label's factor as well, since the label has no conversion of its own.
    at = graphNumberOf(atText);
    label.factor = graphNumberOf(label.factorText);
}

// One call after a read brings the scale, both axis positions and both label factors in line with
// their texts.
void cGraphAxes::readNumbers() {
    scale.readNumbers();
    first.readAt();
    second.readAt();
}

// Reads the texts of all parts but converts none; readNumbers has to follow.
template <class S> S& cGraphAxes::read(S& s) {
    getU8(s, flags);
    scale.read(s);
    first.read(s);
    return second.read(s);
}
template <class S> S& cGraphAxes::write(S& s) const {
    putU8(s, flags);
    scale.write(s);
    first.write(s);
    return second.write(s);
}
GRAPH_RECORD_FORMS(cGraphAxes)

// ---- legend ----

void cGraphLegend::setDefaults() {
    // By default the entries stand one below another inside the plot.
    flags = legendShown | legendVertical | legendInside;
    vertPos = 0;
    // Position codes run from 0 to 2, left to right and top to bottom, with 1 the middle, so the
    // default is the top right corner.
    horzPos = 2;
    horzOffset = 0;
    vertOffset = 0;
    border = borderThin;
    borderColor = 0;
    backgroundColor = 1;
    font = {0, 1, 8, 0};
}

double cGraphLegend::borderWidth() const {
    // Widths in millimetres, which measure and drawLegend scale to the display. Any other code,
    // borderNone included, gives 0, and both then leave the border out.
    switch (border) {
    case borderThin: return 0.1;
    case borderMedium: return 0.5;
    case borderThick: return 1.0;
    default: return 0;
    }
}

// Loads the settings but not the size or the shift, which are not stored: measure has to work them
// out before the legend is laid out.
template <class S> S& cGraphLegend::read(S& s) {
    getU8(s, flags);
    getU8(s, vertPos);
    getU8(s, horzPos);
    getF32(s, horzOffset);
    getF32(s, vertOffset);
    getU8(s, border);
    getI16(s, borderColor);
    getI16(s, backgroundColor);
    readFontSpec(s, font);
    // Only the two offsets are lengths. Position and border codes are not checked; measure simply
    // applies no shift for a position other than 0 or 2.
    return refuseUnlessStoredLengths(s, {horzOffset, vertOffset});
}
// Leaves out width, height, xOffset and yOffset, as they depend on the display and not on the
// document.
template <class S> S& cGraphLegend::write(S& s) const {
    putU8(s, flags);
    putU8(s, vertPos);
    putU8(s, horzPos);
    putF32(s, horzOffset);
    putF32(s, vertOffset);
    putU8(s, border);
    putI16(s, borderColor);
    putI16(s, backgroundColor);
    return writeFontSpec(s, font);
}
GRAPH_RECORD_FORMS(cGraphLegend)

void cGraphLegend::markUsedFontsAndColors(cFontTable& fonts, cColorTable& colors) const {
    // The font and colours are marked even when the legend is not shown.
    markFontUsed(fonts, font.fontIndex);
    markColorUsed(colors, borderColor);
    markColorUsed(colors, backgroundColor);
}
void cGraphLegend::remapFonts(const cFontTable& from, const cFontTable& to) { remapFontIndex(font.fontIndex, from, to); }
void cGraphLegend::remapColors(const cColorTable& from, const cColorTable& to) {
    remapColorIndex(borderColor, from, to);
    remapColorIndex(backgroundColor, from, to);
}
