/*
 * Paints a row of equal cells through the caller's object, encodes the strip as a 24-bpp bitmap
 * file in memory and registers those bytes as a resource.
 */
#include "platform/gdi/zBitmapStrip.h"

#include <map>
#include <vector>

#include "platform/gdi/zDib.h"
#include "platform/gdi/zResourceBitmaps.h"

bool registerBitmapStrip(int32_t id, int32_t cellWidth, int32_t height, int32_t cells, zStripCells& draw) {
    // Resources keep pointers to their bytes for the rest of the run.
    static std::map<int32_t, std::vector<uint8_t>> files;
    if (zResourceBitmaps::has(id)) return true;
    if (cellWidth <= 0 || height <= 0 || cells <= 0 || int64_t(cellWidth) * cells > INT32_MAX) return false;
    zBitmap strip(cellWidth * cells, height);
    if (strip.isEmpty()) return false;
    for (int32_t cell = 0; cell < cells; ++cell) draw.drawCell(strip, cell * cellWidth, cell);
    std::vector<uint8_t> bytes;
    if (!writeBmpFile(strip, 24, bytes)) return false;
    // A std::map entry stays where it is when others are added, so the registered pointers remain
    // good.
    std::vector<uint8_t>& kept = files[id];
    kept = std::move(bytes);
    zResourceBitmaps::add(id, kept.data(), kept.size());
    return true;
}
