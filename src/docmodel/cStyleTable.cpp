// Style table: copying, stored and RTF forms, style files and their remapping on load.
#include "docmodel/cStyleTable.h"

#include <filesystem>
#include <new>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Holds the document's styles and moves them between memory, streams, RTF and style files. Style 0
// is the base of the others: it stands in for an index out of range, and RTF output writes the
// other styles as differences from it. A style file holds a font table, a colour table and the
// styles, in that order. Loading one translates the styles' font and colour indexes into the
// document's own tables, and the document changes only after the whole file has been accepted.
constexpr uint8_t styleTableTag = 1;
const char* const styleNames[] = {"Normal", "MainTitle", "SubTitle", "Caption", "User1", "User2", "User3", "User4"};
}  // namespace

const char* styleName(int index) {
    return index >= 0 && index < int(sizeof styleNames / sizeof *styleNames) ? styleNames[index] : nullptr;
}

// Allocation may fail without a throw, which leaves styles_ null; the methods that use the array
// directly must check for that, while style() answers with the default.
cStyleTable::cStyleTable() : styles_(new (std::nothrow) cStyleAttr[size_t(styleCount)]) {}

const cStyleAttr& cStyleTable::style(int index) const {
    if (!styles_ || count_ <= 0) return default_;
    return index >= 0 && index < count_ ? styles_[index] : styles_[0];
}

// Copies into the existing array, up to this table's own count; where the other table has no such
// index, style() supplies its style 0. Nothing happens if either table lacks its array.
void cStyleTable::assign(const cStyleTable& other) {
    if (!styles_ || !other.styles_) return;
    for (int i = 0; i < count_; ++i) {
        const cStyleAttr& from = other.style(i);
        cStyleAttr& to = styles_[i];
        to.para.keep = from.para.keep;
        to.para.align = from.para.align;
        to.para.spaceBefore = from.para.spaceBefore;
        to.para.spaceAfter = from.para.spaceAfter;
        to.para.lineSpacing = from.para.lineSpacing;
        to.para.leftIndent = from.para.leftIndent;
        to.para.rightIndent = from.para.rightIndent;
        to.para.firstIndent = from.para.firstIndent;
        to.para.tabs.assign(from.para.tabs);
        to.chr = from.chr;
    }
}

template <class S>
bool cStyleTable::readTagged(S& s) {
    uint8_t tag = 0;
    int16_t n = -1;
    getU8(s, tag);
    getI16(s, n);
    if (s.status() != 0) return false;
    if (tag != styleTableTag || n < 0 || !styles_) { s.setFailed(); return false; }
    std::unique_ptr<cStyleAttr[]> fresh(new (std::nothrow) cStyleAttr[size_t(count_)]);
    if (!fresh) { s.setFailed(); return false; }
    // All n records are read even if the table holds fewer, so the stream ends up behind the whole
    // table: with count_ 8 and n 10, the last two are parsed and dropped. count_ itself stays.
    for (int i = 0; i < n; ++i) {
        cStyleAttr scratch;
        if (!scratch.read(s)) return false;
        if (i < count_) fresh[i] = scratch;
    }
    // Styles the file lacks become copies of the default style (fresh ones already are).
    styles_ = std::move(fresh);
    return true;
}

template <class S>
bool cStyleTable::writeTagged(S& s) const {
    putU8(s, styleTableTag);
    putI16(s, count_);
    // Going through style() writes default records if the array is missing, so the number of
    // records still matches the count.
    for (int i = 0; i < count_; ++i) style(i).write(s);
    return s.status() == 0;
}

bool cStyleTable::read(cFileStream& s) { return readTagged(s); }
bool cStyleTable::read(cTape& s) { return readTagged(s); }
bool cStyleTable::write(cFileStream& s) const { return writeTagged(s); }
bool cStyleTable::write(cTape& s) const { return writeTagged(s); }

bool cStyleTable::writeRtf(cTape& out) const {
    rtf::text(out, "{\\stylesheet{");
    const cStyleAttr& normal = style(0);
    // Normal is compared with the default style, whose fields are markers; those it leaves
    // inherited are equal there and write no word.
    normal.writeRtf(out, default_);
    rtf::text(out, "\\snext0 Normal;}\n");
    for (int i = 1; i < count_; ++i) {
        // A field the style inherits is Normal's: it writes no word rather than its marker.
        cStyleAttr st = style(i);
        st.para.inheritFrom(normal.para);
        resolveCharAttr(st.chr, normal);
        rtf::word(out, "{\\s", i);
        st.writeRtf(out, normal);
        // Styles 1 to 3 are followed by Normal, later ones by themselves: style 2 writes \snext0,
        // style 5 \snext5.
        rtf::word(out, "\\sbasedon0\\snext", i <= 3 ? 0 : i);
        if (const char* name = styleName(i)) {
            rtf::text(out, " ");
            rtf::text(out, name);
            rtf::text(out, ";");
        }
        rtf::text(out, "}");
        // A line feed after every fourth of the styles 1 to 7.
        if (i % 4 == 0 && i + 1 < count_) rtf::text(out, "\n");
    }
    rtf::text(out, "}\n");
    return out.status() == 0;
}

bool cStyleTable::writeToFile(const char* path, const cFontTable& fonts, const cColorTable& colors) const {
    cFileStream f(path, 'w');
    if (!f.isOpen()) return false;
    fonts.write(f);
    colors.write(f);
    write(f);
    bool ok = f.status() == 0;
    // close() stands first so that it runs even after a failed write, and its own failure also
    // counts.
    ok = f.close() && ok;
    // Only a file of our own making is removed: a device or other special target stays.
    std::error_code ec;
    if (!ok && std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return ok;
}

bool cStyleTable::loadFromFile(const char* path, cFontTable& docFonts, cColorTable& docColors,
                               cInstalledFontList& installed) {
    cFileStream f(path, 'r');
    if (!f.isOpen()) return false;
    cFontTable fonts;
    cColorTable colors;
    cStyleTable styles;
    fonts.read(f);
    colors.read(f);
    styles.read(f);
    // The file holds the three records and nothing after them.
    uint8_t extra = 0;
    bool ok = f.status() == 0;
    if (ok) {
        f.read(&extra, 1);
        // Reading one more byte has to fail; if it succeeds, the file has trailing data and is
        // refused.
        ok = f.status() != 0;
    }
    f.close();
    if (!ok || !styles.styles_) return false;

    // Must precede the lookups below, since findMatching() compares bound entries by number and
    // unbound ones by name.
    fonts.bindToInstalledFonts(installed);
    // New entries go into copies, which replace the document's tables only after every style has
    // been translated.
    cFontTable newFonts = docFonts;
    cColorTable newColors = docColors;
    for (int i = 0; i < styles.count_; ++i) {
        cCharAttr& chr = styles.styles_[i].chr;
        // Inherit markers stay markers: the style keeps following its base.
        if (chr.font != charMarker::font) {
            const cFontItem& item = fonts.at(chr.font);
            int found = newFonts.findMatching(item);
            if (found < 0) found = newFonts.findOrAdd(item.name, item.fontNumber);
            // The index must stay clear of the inherit marker and fit a byte: -1, when no entry
            // could be added, becomes 0, and anything above 223 becomes 223.
            chr.font = uint8_t(found < 0 ? 0 : found > 223 ? 223 : found);
        }
        if (chr.color != charMarker::color) {
            const cColorEntry& c = colors.at(chr.color);
            // Only red, green and blue decide a match; the spare byte is passed on just when the
            // colour has to be added.
            int found = newColors.find(c.r, c.g, c.b);
            if (found < 0) {
                const uint8_t rgbs[4] = {c.r, c.g, c.b, c.spare};
                found = newColors.findOrAdd(rgbs);
            }
            chr.color = uint8_t(found < 0 ? 0 : found > 223 ? 223 : found);
        }
    }
    docFonts = newFonts;
    docColors = newColors;
    // Done before the array is handed over, so the loaded styles arrive with no inherited indents.
    styles.settleInheritedIndents();
    styles_ = std::move(styles.styles_);
    return true;
}

// Style 0 has to be settled first, because the others copy its indents: an inherited left indent
// there becomes 0, and style 3, if it inherits too, then also gets 0. Other inherited fields keep
// their markers.
void cStyleTable::settleInheritedIndents() {
    if (!styles_) return;
    for (int i = 0; i < count_; ++i)
        for (auto indent : {&cParaAttr::leftIndent, &cParaAttr::rightIndent, &cParaAttr::firstIndent})
            if (paraMarker::isIndentInherited(styles_[i].para.*indent))
                styles_[i].para.*indent = i == 0 ? 0.0f : styles_[0].para.*indent;
}
