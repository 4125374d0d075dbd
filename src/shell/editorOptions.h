// The editor record: the program editors' font (owned), character cell, colours and undo depth.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/zGeometry.h"
#include "shell/optionRecord.h"

class zDisplay;
class zFont;

// The block-glyph strip beside the editors, rebuilt whenever the cell or the colours change.
class cBlockGlyphStrip {
public:
    virtual ~cBlockGlyphStrip() = default;
    // Answers 1 when the strip was built.
    virtual int32_t rebuild(int32_t cellWidth, int32_t cellHeight, zColor marker, zColor background,
                            zColor selectedText, zColor selection) = 0;
};

class cEditorOptions : public cOptionRecord {
public:
    // display: where fonts are measured (not owned); none: a 96-dpi measuring display.
    // The fonts start as the system fixed font under the name "Default", 10 points.
    explicit cEditorOptions(zDisplay* display = nullptr, cBlockGlyphStrip* strip = nullptr);
    ~cEditorOptions() override;
    cEditorOptions(const cEditorOptions&) = delete;
    cEditorOptions& operator=(const cEditorOptions&) = delete;

    const char* sectionName() const override { return "editor"; }
    void loadLine(const char* line) override;
    cString saveLine() const override;

    // Makes the normal font (and a bold one when asked and its cell matches) at the display's
    // vertical resolution; false, keeping the previous fonts and cell, when no font can be made.
    bool createFonts(zDisplay* display, const char* name, int32_t size, bool bold);
    // Back to the system fixed font under the name "Default", 10 points, no bold keywords.
    void useDefaultFont();
    // The system fixed face under the name "Default" at another size or weight; the stock font
    // itself at 10 points, not bold.
    void useDefaultFont(int32_t size, bool bold);
    // Fields normal, keyword, comment, background (indices and RGB), then the derived colours.
    void setColors(const int32_t indices[4], const zColor rgb[4]);
    // Every automatic colour takes the system colour again.
    void refreshSystemColors(const cSystemColors& colors);
    // Rebuilds the block-glyph strip with the current cell and colours.
    void rebuildGlyphStrip();

    zDisplay* display() const { return display_; }
    zFont* normalFont() const { return normalFont_; }
    zFont* boldFont() const { return boldFont_; }

    int32_t glyphStripReady = 1;
    int32_t charWidth = 0;
    int32_t lineHeight = 0;
    std::string fontName = "Default";
    int32_t fontSize = 10;
    int32_t boldKeywords = 0;
    zColor normalText = 0;
    zColor keyword = 0;
    zColor comment = 0;
    zColor background = 0;
    int32_t normalIndex = 0;
    int32_t keywordIndex = 0;
    int32_t commentIndex = 0;
    int32_t backgroundIndex = 0;
    zColor selectedText = 0;
    zColor selection = 0;
    zColor markerGrey = 0;
    int32_t undoLevels = 25;

private:
    void replaceFonts(zFont* normal, zFont* bold);
    void measure();
    void deriveColors();

    std::unique_ptr<zDisplay> ownDisplay_;
    zDisplay* display_ = nullptr;
    cBlockGlyphStrip* strip_ = nullptr;
    zFont* normalFont_ = nullptr;
    zFont* boldFont_ = nullptr;
};
