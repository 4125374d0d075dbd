// Logical fonts: the face is matched in the current catalogue when the font is made.
#include "platform/font/zFont.h"

#include "platform/font/zFontCatalogue.h"
#include "platform/font/zFontFace.h"

zFont::zFont(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight, bool italic,
             bool underline, bool strikeOut, uint8_t charSet, uint8_t outPrecision, uint8_t clipPrecision,
             uint8_t quality, uint8_t pitchAndFamily, const char* faceName)
    : height_(height), width_(width), escapement_(escapement), orientation_(orientation), weight_(weight),
      italic_(italic), underline_(underline), strikeOut_(strikeOut), charSet_(charSet), outPrecision_(outPrecision),
      clipPrecision_(clipPrecision), quality_(quality), pitchAndFamily_(pitchAndFamily),
      faceName_(faceName ? faceName : "") {
    face_ = zFontCatalogue::current().match(faceName_.c_str(), weight_ >= 600, italic_);
}

zFont::zFont(const char* faceName, int32_t height, int32_t weight, bool italic, bool underline)
    : zFont(height, 0, 0, 0, weight, italic, underline, false, 0, 0, 0, 0, 0, faceName) {}

zFont::~zFont() = default;

int32_t zFont::emPixels(int32_t deviceHeight) const {
    if (deviceHeight == 0) return 16;
    if (deviceHeight < 0) return -deviceHeight;
    // A cell height: the em is the part of it the face's ascent and descent span.
    if (!face_) return deviceHeight;
    const zFaceDesign& d = face_->design();
    const int64_t cell = int64_t(d.winAscent) + d.winDescent;
    if (cell <= 0) return deviceHeight;
    const int64_t em = (2 * int64_t(deviceHeight) * d.unitsPerEm + cell) / (2 * cell);
    return em < 1 ? 1 : int32_t(em);
}
