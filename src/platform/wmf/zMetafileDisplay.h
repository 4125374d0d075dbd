// The metafile display (kind 4): drawing on it records Windows metafile records. The
// reference display does all measuring (its resolution is the one reported), so text laid
// out for the metafile has the reference's advances, which the text records carry explicitly.
// Objects and attributes are written when a drawing call needs them, so the records say only
// what was drawn with, whatever the stack operations in between.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/zDisplay.h"
#include "platform/wmf/wmfWriter.h"
#include "platform/wmf/zMetafile.h"

class zMetafileDisplay : public zDisplay {
public:
    // reference: the display that measures (null: the screen's 96 pixels per inch); frame:
    // the picture's size in hundredths of a millimetre.
    zMetafileDisplay(const zDisplay* reference, const zRect& frame);
    ~zMetafileDisplay() override;

    const zRect& frame() const { return frame_; }
    // Ends the recording and hands over the metafile; false when memory ran out (nothing is
    // delivered). The display records nothing more afterwards.
    bool close(zMetafile& out);
    // The same as a metafile picture record: anisotropic mapping, the frame's extents.
    bool close(zMetafilePict& out);

    int32_t saveDC() override;
    bool restoreDC(int32_t level) override;
    int32_t setMapMode(int32_t mode) override;
    zPoint setWindowOrg(int32_t x, int32_t y) override;
    zSize setWindowExt(int32_t cx, int32_t cy) override;
    // The picture's extent: once a window extent is recorded, the window a player maps onto the
    // picture's frame, narrowed by any clip; before that as every display.
    zRect clipBox() const override;
    int32_t selectClipRegion(const zRegion* region) override;
    int32_t intersectClipRect(const zRect& r) override;
    int32_t excludeClipRect(const zRect& r) override;
    zPoint moveTo(int32_t x, int32_t y) override;
    void lineTo(int32_t x, int32_t y) override;
    void polyline(const zPoint* points, int32_t count) override;
    void polygon(const zPoint* points, int32_t count) override;
    void rectangle(const zRect& r) override;
    void ellipse(const zRect& r) override;
    void fillRect(const zRect& r, const zBrush& brush) override;
    void frameRect(const zRect& r, const zBrush& brush) override;
    void invertRect(const zRect& r) override;
    void patBlt(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) override;
    void fillRegion(const zRegion& region, const zBrush& brush) override;
    void invertRegion(const zRegion& region) override;
    zColor setPixel(int32_t x, int32_t y, zColor c) override;
    bool bitBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                uint32_t rop) override;
    bool stretchBlt(int32_t x, int32_t y, int32_t w, int32_t h, zDisplay& source, int32_t sx, int32_t sy,
                    int32_t sw, int32_t sh, uint32_t rop) override;
    bool textOut(int32_t x, int32_t y, const char* text, int32_t count) override;
    bool extTextOut(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text, int32_t count,
                    const int32_t* dx) override;

    struct Recorder;

private:
    bool recordText(int32_t x, int32_t y, uint32_t options, const zRect* rect, const char* text, int32_t count,
                    const int32_t* dx);
    void fillWith(const zRect& r, const zBrush& brush);

    zRect frame_;
    std::unique_ptr<Recorder> rec_;
    // The window the records set, which players map onto the frame whatever the mapping here.
    zPoint windowOrg_{0, 0};
    zSize windowExt_{0, 0};
    bool windowSet_ = false;
};
