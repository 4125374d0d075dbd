// The document's line store: paragraphs with their records, the document's tables, and the
// byte-level and range operations that keep in-band format codes right while text is formatted.
#pragma once
#include <cstdint>

#include "docmodel/cDocInfo.h"
#include "docmodel/cParaSpec.h"
#include "docmodel/cStyleTable.h"
#include "docmodel/docOptions.h"
#include "docmodel/inbandCodes.h"
#include "util/text/cTextStream.h"

class cDocStore : public cTextStream {
public:
    cDocStore();

    // The pane answers this; the store alone repaints nothing.
    virtual void invalidateParagraphArea(int32_t para) {}
    // Document records handed back by undo and redo.
    void undoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;
    void redoDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) override;

    // Appends a paragraph carrying a fresh record; 1 on success.
    int appendParagraph(const char* text, int32_t n, uint8_t style = 0);
    cParaSpec* paraSpec(int32_t para);
    // The style a paragraph names; beyond the table style 0, without styles the default.
    const cStyleAttr& styleOf(int32_t para);
    const uint8_t* paraText(int32_t para);
    int32_t paraLength(int32_t para);

    bool insertParagraphBytes(int32_t para, int32_t& pos, const uint8_t* bytes, int32_t n);
    bool replaceParagraphBytes(int32_t para, int32_t& pos, const uint8_t* bytes, int32_t n);
    bool deleteParagraphBytes(int32_t para, int32_t pos, int32_t n);
    bool insertFormatCode(int32_t para, int32_t& pos, cParam& param, uint8_t base);
    bool replaceFormatCode(int32_t para, int32_t& pos, cParam& param, uint8_t base);

    bool insertFormatCodes(int32_t para, int32_t& pos, const cCharAttr& rec, const cCharAttr& base, uint16_t& mask);
    bool deleteFormatCodes(int32_t para, int32_t pos, uint16_t mask);
    void rewriteCodesAtInsertion(int32_t para, int32_t& pos, const cCharAttr& earlier, const cCharAttr& now,
                                 const cCharAttr& style, uint16_t mask);
    void restoreCodeAfterInsertion(int32_t para, int32_t& pos, uint16_t kind, uint8_t earlier, uint8_t now,
                                   uint8_t style, uint16_t mask);
    void setCodeAtRangeStart(int32_t para, int32_t& pos, uint16_t kind, uint8_t value, uint8_t before, uint8_t style,
                             uint16_t mask);
    void setCodesAtRangeStart(int32_t para, int32_t& pos, const cCharAttr& rec, const cCharAttr& before,
                              const cCharAttr& style, uint16_t mask);
    void stripCodesInRange(int32_t para, int32_t start, int32_t& end, const cCharAttr& rec, const cCharAttr& style,
                           uint16_t mask);
    // Null records stand for the style's character record.
    void applyCharAttrToRange(int32_t para, int32_t start, int32_t& end, const cCharAttr* before,
                              const cCharAttr* atEnd, const cCharAttr* rec, uint16_t mask);
    void setParaAttribute(int32_t para, uint8_t align);

    // A new document's tables: the four standard fonts, the fixed colours, the built-in styles
    // or those of "Default.sty" (the per-user one first).
    void installDefaultFonts(cInstalledFontList& installed);
    void installDefaultColors(const cDocOptions& options);
    // Entries 0 to 2 become the options' fixed colours whatever the table held.
    void applyFixedColors(const cDocOptions& options);
    void installDefaultStyles(const cStyleFolders& folders, cInstalledFontList& installed);

    // The formatting context owns the tables; the names below are the store's short way to them.
    cDocInfo& info() { return info_; }
    const cDocInfo& info() const { return info_; }
    cStyleTable& styles() { return info_.styles; }
    const cStyleTable& styles() const { return info_.styles; }
    cFontTable& fonts() { return info_.fonts; }
    const cFontTable& fonts() const { return info_.fonts; }
    cColorTable& colors() { return info_.colors; }
    const cColorTable& colors() const { return info_.colors; }
    int16_t greekFont() const { return greekFont_; }
    void setGreekFont(int16_t font) { greekFont_ = font; }

private:
    cDocInfo info_;
    int16_t greekFont_ = 0;

    // A reusable parameter of one kind (a change-mask bit of it).
    cParam& paramOf(uint16_t kind);
    // The end of the run of format codes at pos, never past the paragraph's length.
    int32_t runEnd(int32_t para, int32_t pos);

    cFontNumX fontParam_;
    cFontSizeX sizeParam_;
    cBiuX biuParam_;
    cVposX vposParam_;
    cColorNumX colorParam_;
};
