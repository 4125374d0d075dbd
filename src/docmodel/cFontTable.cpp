// Font table: search, reuse and growth, binding to installed fonts, stored and RTF forms.
#include "docmodel/cFontTable.h"

#include <new>

#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "util/installedFontList.h"

namespace {
// Keeps a document's fonts in a growing array of names, each with a used mark and the position of
// its installed font, or -1. The tagged form stores names alone, so after reading it
// bindToInstalledFonts has to run before the numbers mean anything; the tape form carries the
// numbers as well. Readers fill a separate table and move it in only once the whole input is read,
// so a failed read leaves the old one intact.
constexpr uint8_t fontTag = 2;
constexpr int growStep = 5;
const cString unknownName("???");
}  // namespace

cFontTable& cFontTable::operator=(const cFontTable& o) {
    if (this == &o) return *this;
    clear();
    limit_ = o.limit_;
    // clear has set the capacity to 0, so this reserves exactly the other table's count. If memory
    // is short, the table stays empty.
    if (o.count_ && grow(o.count_)) {
        for (int i = 0; i < o.count_; ++i) items_[i] = o.items_[i];
        count_ = o.count_;
    }
    return *this;
}

void cFontTable::clear() {
    items_.reset();
    capacity_ = 0;
    count_ = 0;
}

bool cFontTable::grow(int n) {
    // n is the number of entries to add, not the new total, which must fit 16 bits: 32765 plus 5
    // is refused.
    if (n < 0 || capacity_ + n >= 32768) return false;
    std::unique_ptr<cFontItem[]> fresh(new (std::nothrow) cFontItem[size_t(capacity_ + n)]);
    // The old entries are untouched up to here, so a failure loses nothing.
    if (!fresh) return false;
    for (int i = 0; i < count_; ++i) {
        fresh[i].used = items_[i].used ? 1 : 0;
        fresh[i].fontNumber = items_[i].fontNumber;
        fresh[i].name = items_[i].name;
    }
    items_ = std::move(fresh);
    capacity_ = int16_t(capacity_ + n);
    return true;
}

int cFontTable::findByFontNumber(int16_t number) const {
    for (int i = 0; i < count_; ++i)
        if (items_[i].fontNumber == number) return i;
    return -1;
}

int cFontTable::findMatching(const cFontItem& item) const {
    // A bound font is matched by number alone, whatever its name. An unbound one is matched by
    // name, and only among unbound entries.
    if (item.fontNumber >= 0) return findByFontNumber(item.fontNumber);
    for (int i = 0; i < count_; ++i)
        if (items_[i].fontNumber < 0 && items_[i].name == item.name) return i;
    return -1;
}

int cFontTable::findOrAdd(const cString& name, int16_t number) {
    for (int i = 0; i < count_; ++i)
        if (items_[i].name == name) {
            // The entry keeps its index and takes the new number, so references to it stay valid.
            items_[i].fontNumber = number;
            return i;
        }
    for (int i = 0; i < count_; ++i)
        if (!items_[i].used) {
            // An unused entry is overwritten and its index goes to the new font. Entries just read
            // carry used 0, so until they are marked, a new name can take their place.
            items_[i] = {1, number, name};
            return i;
        }
    if (count_ >= limit_) return -1;
    if (count_ >= capacity_ && !grow(growStep)) return -1;
    items_[count_] = {1, number, name};
    return count_++;
}

// Adds without searching, so a name may occur twice; findOrAdd is the call that reuses entries.
int cFontTable::append(const cString& name, int16_t number) {
    if (count_ >= limit_) return -1;
    if (count_ >= capacity_ && !grow(growStep)) return -1;
    items_[count_] = {1, number, name};
    return count_++;
}

void cFontTable::bindToInstalledFonts(cInstalledFontList& list) {
    // -2 equals no position, so the first entry is never taken for a repeat.
    int previous = -2;
    for (int i = 0; i < count_; ++i) {
        if (items_[i].name.isNull()) continue;
        int found = list.findPrefix(items_[i].name.str());
        // Neighbouring entries that lead to the same installed font do not share it: if two in a
        // row are found at 7, the first gets 7 and the second -1. Only the entry just before
        // counts, so 7, 3, 7 are all bound.
        items_[i].fontNumber = int16_t(found < 0 || found == previous ? -1 : found);
        previous = found;
    }
}

// The stored name survives an uninstalled font; only a nameless entry is written as "???".
const cString& cFontTable::storedName(const cFontItem& it) const {
    return it.name.isNull() ? unknownName : it.name;
}

template <class S>
bool cFontTable::readTagged(S& s) {
    uint8_t tag = 0;
    int16_t n = -1;
    getU8(s, tag);
    getI16(s, n);
    if (s.status() != 0) return false;
    if (tag != fontTag || n < 0) { s.setFailed(); return false; }
    cFontTable fresh;
    // The limit has to be copied because the move at the end replaces it too.
    fresh.limit_ = limit_;
    int keep = n < limit_ ? n : limit_;
    if (keep && !fresh.grow(keep)) { s.setFailed(); return false; }
    for (int i = 0; i < n; ++i) {
        cString name;
        s.readString(name);
        if (s.status() != 0) return false;
        // Names beyond the limit are still read but dropped, which leaves the stream at the end of
        // the table. Those kept start unused and unbound.
        if (i < keep) fresh.items_[fresh.count_++] = {0, -1, name};
    }
    *this = std::move(fresh);
    return true;
}

template <class S>
bool cFontTable::writeTagged(S& s) const {
    putU8(s, fontTag);
    putI16(s, count_);
    for (int i = 0; i < count_; ++i) s.writeString(storedName(items_[i]));
    return s.status() == 0;
}

bool cFontTable::read(cFileStream& s) { return readTagged(s); }
bool cFontTable::read(cTape& s) { return readTagged(s); }
bool cFontTable::write(cFileStream& s) const { return writeTagged(s); }
bool cFontTable::write(cTape& s) const { return writeTagged(s); }

// Unlike the tagged form, this one has no tag, and a font number stands before each name.
bool cFontTable::readTape(cTape& t) {
    int16_t n = -1;
    getI16(t, n);
    if (t.status() != 0) return false;
    if (n < 0) { t.setFailed(); return false; }
    cFontTable fresh;
    fresh.limit_ = limit_;
    int keep = n < limit_ ? n : limit_;
    if (keep && !fresh.grow(keep)) { t.setFailed(); return false; }
    for (int i = 0; i < n; ++i) {
        int16_t number = -1;
        cString name;
        getI16(t, number);
        t.readString(name);
        if (t.status() != 0) return false;
        if (i < keep) fresh.items_[fresh.count_++] = {0, number, name};
    }
    *this = std::move(fresh);
    return true;
}

bool cFontTable::writeTape(cTape& t) const {
    putI16(t, count_);
    for (int i = 0; i < count_; ++i) {
        putI16(t, items_[i].fontNumber);
        t.writeString(storedName(items_[i]));
    }
    return t.status() == 0;
}

uint32_t cFontTable::tapeSize() const {
    uint32_t n = 2;
    for (int i = 0; i < count_; ++i) n += uint32_t(storedName(items_[i]).length()) + 7;
    return n;
}

namespace {
// Braces and backslashes in a name would end or change the RTF group, and a semicolon would
// end the name: the first are escaped, the semicolon written as a hex character.
void writeRtfName(cTape& out, const cString& name) {
    for (size_t i = 0; i < name.length(); ++i) {
        char c = name[i];
        if (c == ';') {
            out.write("\\'3b", 4);
            continue;
        }
        if (c == '\\' || c == '{' || c == '}') out.write("\\", 1);
        out.write(&c, 1);
    }
}
}  // namespace

bool cFontTable::writeRtf(cTape& out, const cFontFactsSource* first, const cFontFactsSource* second) const {
    rtf::text(out, "{\\fonttbl");
    static const char* const families[] = {"froman", "fswiss", "fmodern", "fscript", "fdecor"};
    for (int i = 0; i < count_; ++i) {
        const cFontItem& it = items_[i];
        // The RTF font number is the table index, so entries that are unused or unbound are
        // written too, as placeholders.
        rtf::word(out, "{\\f", i);
        rtf::text(out, "\\");
        if (it.used && it.fontNumber >= 0) {
            uint8_t pf = 0, cs = 0;
            // The second source is asked only when the first is missing or does not know the font.
            bool known = (first && first->fontFacts(it.name, pf, cs)) || (second && second->fontFacts(it.name, pf, cs));
            if (known) {
                // The high four bits give the family, 1 to 5, and bit 0 the pitch: 0x21 is written
                // as fswiss with \fprq2. Other families become fnil.
                int fam = pf >> 4;
                rtf::text(out, fam >= 1 && fam <= 5 ? families[fam - 1] : "fnil");
                rtf::word(out, "\\fcharset", cs);
                rtf::word(out, "\\fprq", (pf & 1) ? 2 : 1);
            } else {
                rtf::text(out, "fnil");
            }
            rtf::text(out, " ");
            writeRtfName(out, it.name);
            rtf::text(out, ";}");
        } else {
            rtf::text(out, "fnil ???;}");
        }
        // Breaks the line after every fourth entry except the last: eight entries get one break,
        // after the fourth.
        if ((i + 1) % 4 == 0 && i + 1 < count_) rtf::text(out, "\n");
    }
    rtf::text(out, "}\n");
    return out.status() == 0;
}
