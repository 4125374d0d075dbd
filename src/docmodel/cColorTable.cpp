// Colour table: search before reuse, growth, stored and RTF forms.
#include "docmodel/cColorTable.h"

#include <new>

#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Keeps an indexed list of colours whose positions serve as colour numbers, so entries are reused
// in place and never shifted. Lookup and reuse start at the first user index, leaving the fixed
// colours below it alone. Storage grows in small steps through grow, which findOrAdd, append,
// copying and both readers rely on. The readers fill a separate table and assign it only once
// everything has been read, so a failed read leaves the old colours in place.
constexpr uint8_t colorTag = 3;
constexpr int growStep = 5;
}  // namespace

// Clearing comes first, so the self-assignment test is needed to keep the entries. If storage
// cannot be had, the table ends up empty but with the new limit and first user index.
cColorTable& cColorTable::operator=(const cColorTable& o) {
    if (this == &o) return *this;
    clear();
    limit_ = o.limit_;
    firstUser_ = o.firstUser_;
    if (o.count_ && grow(o.count_)) {
        for (int i = 0; i < o.count_; ++i) entries_[i] = o.entries_[i];
        count_ = o.count_;
    }
    return *this;
}

void cColorTable::clear() {
    entries_.reset();
    capacity_ = 0;
    count_ = 0;
}

// Adds n slots to the capacity rather than growing to n. The ceiling of 32767 keeps capacity_
// within int16_t, and on failure the old entries remain untouched.
bool cColorTable::grow(int n) {
    if ((n & 0x8000) || n < 0 || capacity_ + n > 32767) return false;
    std::unique_ptr<cColorEntry[]> fresh(new (std::nothrow) cColorEntry[size_t(capacity_ + n)]);
    if (!fresh) return false;
    for (int i = 0; i < count_; ++i) fresh[i] = entries_[i];
    entries_ = std::move(fresh);
    capacity_ = int16_t(capacity_ + n);
    return true;
}

// Ignores the used flag, so a free slot that still holds the colour matches as well.
int cColorTable::find(uint8_t r, uint8_t g, uint8_t b) const {
    for (int i = firstUser_ < 0 ? 0 : firstUser_; i < count_; ++i)
        if (entries_[i].r == r && entries_[i].g == g && entries_[i].b == b) return i;
    return -1;
}

// Tries a match, then a free slot, then a new entry. A match is returned as it stands: neither its
// used flag nor its spare byte is updated from c. The result is -1 when the table cannot take the
// colour.
int cColorTable::findOrAdd(const uint8_t c[4]) {
    int i = find(c[0], c[1], c[2]);
    if (i >= 0) return i;
    for (i = firstUser_ < 0 ? 0 : firstUser_; i < count_; ++i)
        if (!entries_[i].used) {
            entries_[i] = {1, c[0], c[1], c[2], c[3]};
            return i;
        }
    // Tested only after the search for a free slot, so a full table can still recycle entries.
    if (count_ >= limit_) return -1;
    if (count_ >= capacity_ && !grow(growStep)) return -1;
    entries_[count_] = {1, c[0], c[1], c[2], c[3]};
    return count_++;
}

// Checks neither duplicates nor limit_; only a failed grow gives -1.
int cColorTable::append(uint8_t r, uint8_t g, uint8_t b) {
    if (count_ >= capacity_ && !grow(growStep)) return -1;
    entries_[count_] = {1, r, g, b, 0};
    return count_++;
}

// Gives 0 for fixed or out-of-range indexes, 1 to 16 for a palette match and 17 for a user colour
// outside the palette.
int cColorTable::paletteSlotOf(int index, const uint32_t palette[16]) const {
    if (index < firstUser_ || index >= count_) return 0;
    const cColorEntry& e = entries_[index];
    // Red is the low byte, so 1, 2, 3 becomes 0x030201; the palette's top byte is masked off to
    // compare.
    uint32_t rgb = uint32_t(e.r) | (uint32_t(e.g) << 8) | (uint32_t(e.b) << 16);
    for (int i = 0; i < 16; ++i)
        if ((palette[i] & 0xFFFFFF) == rgb) return i + 1;
    return 17;
}

template <class S>
bool cColorTable::readTagged(S& s) {
    uint8_t tag = 0;
    int16_t n = -1;
    getU8(s, tag);
    getI16(s, n);
    if (s.status() != 0) return false;
    if (tag != colorTag || n < 0) { s.setFailed(); return false; }
    // This table's first user index is 0 and is assigned along with the colours, so a successful
    // read resets it.
    cColorTable fresh;
    fresh.limit_ = limit_;
    int keep = n < limit_ ? n : limit_;
    if (keep && !fresh.grow(keep)) { s.setFailed(); return false; }
    // Runs over the stored count, not keep: with 300 colours and a limit of 222, the last 78 are
    // read and dropped so that the stream ends up past the table.
    for (int i = 0; i < n; ++i) {
        uint8_t rgb[3];
        s.read(rgb, 3);
        if (s.status() != 0) return false;
        // The tagged form has no used flag, so entries arrive free and findOrAdd may overwrite
        // them until they are marked.
        if (i < keep) fresh.entries_[fresh.count_++] = {0, rgb[0], rgb[1], rgb[2], 0};
    }
    *this = std::move(fresh);
    return true;
}

template <class S>
bool cColorTable::writeTagged(S& s) const {
    putU8(s, colorTag);
    putI16(s, count_);
    for (int i = 0; i < count_; ++i) {
        const uint8_t rgb[3] = {entries_[i].r, entries_[i].g, entries_[i].b};
        s.write(rgb, 3);
    }
    return s.status() == 0;
}

bool cColorTable::read(cFileStream& s) { return readTagged(s); }
bool cColorTable::read(cTape& s) { return readTagged(s); }
bool cColorTable::write(cFileStream& s) const { return writeTagged(s); }
bool cColorTable::write(cTape& s) const { return writeTagged(s); }

bool cColorTable::readTape(cTape& t) {
    int16_t n = -1;
    getI16(t, n);
    if (t.status() != 0) return false;
    // Checking the bytes left before allocating stops a bad count early: 1000 entries need 5000
    // bytes. The limit does not cut the count here.
    if (n < 0 || uint32_t(n) * 5 > t.remaining()) { t.setFailed(); return false; }
    cColorTable fresh;
    fresh.limit_ = limit_;
    if (n && !fresh.grow(n)) { t.setFailed(); return false; }
    for (int i = 0; i < n; ++i) {
        uint8_t e[5];
        t.read(e, 5);
        if (t.status() != 0) return false;
        fresh.entries_[fresh.count_++] = {e[0], e[1], e[2], e[3], e[4]};
    }
    *this = std::move(fresh);
    return true;
}

bool cColorTable::writeTape(cTape& t) const {
    putI16(t, count_);
    for (int i = 0; i < count_; ++i) {
        const cColorEntry& c = entries_[i];
        const uint8_t e[5] = {c.used, c.r, c.g, c.b, c.spare};
        t.write(e, 5);
    }
    return t.status() == 0;
}

bool cColorTable::writeRtf(cTape& out) const {
    // The lone semicolon is the empty entry for the automatic colour, which moves table index 0 to
    // RTF colour 1.
    rtf::text(out, "{\\colortbl;");
    for (int i = 0; i < count_; ++i) {
        rtf::word(out, "\\red", entries_[i].r);
        rtf::word(out, "\\green", entries_[i].g);
        rtf::word(out, "\\blue", entries_[i].b);
        rtf::text(out, ";");
        // Breaks the line after eight colours but not after the last, so 16 colours get one break.
        if ((i + 1) % 8 == 0 && i + 1 < count_) rtf::text(out, "\n");
    }
    rtf::text(out, "}\n");
    return out.status() == 0;
}
