// Metafile files on disk: the 22-byte placeable header (key, box, units per inch) in front of
// a standard metafile, read into a metafile picture record in hundredths of a millimetre.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/wmf/zMetafile.h"

enum class placeableStatus { ok, cannotOpen, badFormat, noMemory };

// The file's bytes. On success the record holds mapping mode 8, the extents
// (right - left) * 2540 / units per inch and likewise for the height (integer division;
// units per inch of 0 or less read as 2540) and the metafile; otherwise it is unchanged.
placeableStatus readPlaceableWmf(const uint8_t* bytes, size_t n, zMetafilePict& pict);
placeableStatus loadPlaceableWmfFile(const char* path, zMetafilePict& pict);

// What the user is told: "Cannot open file" when the file could not be read, otherwise
// "Unreconized file format" (the system's own spelling).
const char* placeableMessage(placeableStatus status);

