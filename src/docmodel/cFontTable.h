// The document's font table: names by index, bound to positions in the installed-font list.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/cString.h"

class cFileStream;
class cTape;

struct cFontItem {
    uint8_t used = 0;
    int16_t fontNumber = -1;  // position in the installed-font list; -1 unbound
    cString name;
};

// The shared list of installed font faces (util/installedFontList.h); a table entry is bound
// to a position in it.
class cInstalledFontList;

// What a display knows of a font for the RTF font table.
class cFontFactsSource {
public:
    virtual ~cFontFactsSource() = default;
    virtual bool fontFacts(const cString& name, uint8_t& pitchAndFamily, uint8_t& charset) const = 0;
};

class cFontTable {
public:
    static constexpr int16_t builtLimit = 1024, documentLimit = 222;

    cFontTable() = default;
    cFontTable(const cFontTable& o) { *this = o; }
    cFontTable& operator=(const cFontTable& o);

    int16_t count() const { return count_; }
    int16_t capacity() const { return capacity_; }
    int16_t limit() const { return limit_; }
    void setLimit(int16_t l) { limit_ = l; }
    // Outside the used range: the default item (free, unbound, no name).
    const cFontItem& at(int i) const { return i >= 0 && i < count_ ? items_[i] : default_; }
    cFontItem* item(int i) { return i >= 0 && i < count_ ? &items_[i] : nullptr; }
    void clear();

    int findByFontNumber(int16_t number) const;
    // Unbound entries match by name, bound ones by number.
    int findMatching(const cFontItem& item) const;
    int findOrAdd(const cString& name, int16_t number);
    // Appends a used entry whatever the table holds; -1 when full.
    int append(const cString& name, int16_t number);
    void bindToInstalledFonts(cInstalledFontList& list);
    bool grow(int n);

    // Tagged form: tag 2, i16 count, count names. Fails whole.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool readTape(cTape& t);
    bool writeTape(cTape& t) const;
    uint32_t tapeSize() const;
    bool writeRtf(cTape& out, const cFontFactsSource* first, const cFontFactsSource* second) const;

private:
    template <class S> bool readTagged(S& s);
    template <class S> bool writeTagged(S& s) const;
    const cString& storedName(const cFontItem& it) const;

    std::unique_ptr<cFontItem[]> items_;
    cFontItem default_;
    int16_t limit_ = builtLimit;
    int16_t capacity_ = 0;
    int16_t count_ = 0;
};
