// The Font dialog's sample pane: "ABCabc123" in the sample font and colour, centred.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/zGeometry.h"
#include "platform/win/zPane.h"

class zFont;

class cFontSamplePane : public zPane {
public:
    // A bordered pane inside the parent at the rectangle (parent client coordinates).
    cFontSamplePane(zWindow* parent, const zRect& where);
    ~cFontSamplePane() override;

    // The face at this position of the shared font list, the size-list entry and the styles;
    // the previous sample font goes and the pane repaints.
    void setSampleFont(int32_t position, int32_t sizeEntry, bool bold, bool italic, bool underline);
    // Repaints at once in the colour.
    void setSampleColor(zColor rgb);
    zFont* sampleFont() const { return font_.get(); }
    zColor sampleColor() const { return color_; }

    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

private:
    std::unique_ptr<zFont> font_;
    zColor color_ = 0;
};
