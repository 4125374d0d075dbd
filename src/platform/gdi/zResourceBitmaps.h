// Bitmap resources: bitmap files compiled into the program, registered by id at start-up and
// loaded by id, optionally recoloured to the button colours of the system palette.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/zBitmap.h"

class zResourceBitmaps {
public:
    // The bytes of a bitmap file; they must live as long as the program (static data).
    static void add(int32_t id, const uint8_t* bytes, size_t size);
    static bool has(int32_t id);
    // Reads the bitmap; with mapToButtonColours black, dark grey (128), light grey (192) and
    // white become the button text, shadow, face and highlight colours. False when there is no
    // such resource or its bytes are no bitmap (the bitmap is then left as it was).
    static bool load(int32_t id, zBitmap& out, bool mapToButtonColours = false);
    static void clear();
};

// Recolours the classic button greys in place, as load does.
void mapToButtonColours(zBitmap& bitmap);
