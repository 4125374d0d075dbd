// The catalogue's faces answer what the RTF font table writes of a font.
#include "docmodel/catalogueFontFacts.h"

#include "platform/dlg/fontServer.h"

bool cCatalogueFontFacts::fontFacts(const cString& name, uint8_t& pitchAndFamily, uint8_t& charset) const {
    zScreenFontMaker maker;
    return maker.faceInfo(name, pitchAndFamily, charset);
}
