// The document's eight styles, their stored and RTF forms, and style files (".sty").
#pragma once
#include <cstdint>
#include <memory>

#include "docmodel/cParaAttr.h"

class cColorTable;
class cFileStream;
class cFontTable;
class cInstalledFontList;
class cTape;

constexpr int16_t styleCount = 8;
// "Normal", "MainTitle", ... by index; null beyond the list.
const char* styleName(int index);

class cStyleTable {
public:
    cStyleTable();
    cStyleTable(const cStyleTable& o) : cStyleTable() { assign(o); }
    cStyleTable& operator=(const cStyleTable& o) { if (this != &o) assign(o); return *this; }

    int16_t count() const { return count_; }
    bool hasStyles() const { return styles_ != nullptr; }
    // An index beyond the table means style 0; without styles, the default style.
    const cStyleAttr& style(int index) const;
    cStyleAttr* styleAt(int index) { return styles_ && index >= 0 && index < count_ ? &styles_[index] : nullptr; }
    const cStyleAttr& defaultStyle() const { return default_; }
    void setDefaultStyle(const cStyleAttr& st) { default_ = st; }

    void assign(const cStyleTable& other);

    // Tagged form: tag 1, i16 count, count style records. Fails whole.
    bool read(cFileStream& s);
    bool read(cTape& s);
    bool write(cFileStream& s) const;
    bool write(cTape& s) const;
    bool writeRtf(cTape& out) const;

    // A style file: the font record, the colour record, the style record, nothing else.
    // A file that cannot be written whole is removed.
    bool writeToFile(const char* path, const cFontTable& fonts, const cColorTable& colors) const;
    // Reads a style file and remaps its fonts and colours into the document's tables.
    // Nothing changes unless the whole file reads.
    bool loadFromFile(const char* path, cFontTable& docFonts, cColorTable& docColors, cInstalledFontList& installed);
    // A document lays out from its styles' indents: one a style leaves inherited becomes
    // Normal's, and one Normal leaves inherited 0, so that no marker is laid out as a length.
    // Loading a document or a style file does this.
    void settleInheritedIndents();

private:
    template <class S> bool readTagged(S& s);
    template <class S> bool writeTagged(S& s) const;

    int16_t count_ = styleCount;
    std::unique_ptr<cStyleAttr[]> styles_;
    cStyleAttr default_;
};
