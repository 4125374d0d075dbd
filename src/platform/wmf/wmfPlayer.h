// Plays a Windows metafile onto any display: the metafile's window origin and extent work
// under the display's own viewport, as a picture drawn into a rectangle expects. The display's
// state is as before afterwards. Records the player does not draw (palettes, escapes, unknown
// ones) are passed over by their size; a damaged record stops the play.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/zGeometry.h"

class zDisplay;
class zMetafile;

// False when the metafile is empty or a record was damaged (what came before it is drawn).
bool playMetafile(const zMetafile& metafile, zDisplay& display);
// Into a rectangle of the display's logical units: anisotropic mapping with the viewport on
// the rectangle, so a metafile that sets its window extent fills it.
bool playMetafile(const zMetafile& metafile, zDisplay& display, const zRect& rect);
// Unchecked bytes: checked first, then played.
bool playMetafileBytes(const uint8_t* bytes, size_t n, zDisplay& display);
