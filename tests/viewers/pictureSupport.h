// What the picture tests share: the test application with its scripts, an A4 document in
// centimetres drawn on a 96-dpi screen image, a scratch folder, and bitmap and placeable
// metafile files made by the tests themselves.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "docmodel/cDocInfo.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDib.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/wmf/zMetafile.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "viewers/cPicture.h"

namespace picturetest {

inline void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A bitmap of w × h whose pixels tell their place: red grows with x, green with y, blue is
// the seed.
inline zBitmap patterned(int32_t w, int32_t h, uint32_t seed = 0x40) {
    zBitmap b(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) b.setPixel(x, y, uint32_t(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | seed));
    return b;
}

inline void writeBmp(const std::filesystem::path& p, const zBitmap& b, int32_t bpp = 24) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writeBmpFile(b, bpp, bytes));
    writeBytes(p, bytes);
}

// The standard bytes of a metafile that fills its whole window (0..1000 × 0..500) red.
inline std::vector<uint8_t> redMetafileBits() {
    zMetafileDisplay meta(nullptr, zRect{0, 0, 5000, 2500});
    meta.setMapMode(8);
    meta.setWindowExt(1000, 500);
    zBrush red(0x0000FF);
    meta.fillRect(zRect{0, 0, 1000, 500}, red);
    zMetafile mf;
    EXPECT_TRUE(meta.close(mf));
    return std::vector<uint8_t>(mf.bits(), mf.bits() + mf.size());
}

// A metafile picture record of the red metafile with the given mode and extents.
inline zMetafilePict redRecord(int32_t mode, int32_t x, int32_t y) {
    const auto bits = redMetafileBits();
    zMetafilePict r;
    r.mapMode = mode;
    r.xExt = x;
    r.yExt = y;
    EXPECT_TRUE(r.metafile.fromBits(bits.data(), bits.size()));
    return r;
}

// A placeable metafile file: the 22-byte header with the box and units per inch, then bits.
inline std::vector<uint8_t> placeable(int16_t right, int16_t bottom, uint16_t unitsPerInch,
                                      const std::vector<uint8_t>& bits) {
    std::vector<uint8_t> out = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0};
    for (uint16_t v : {uint16_t(right), uint16_t(bottom), unitsPerInch}) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
    out.insert(out.end(), {0, 0, 0, 0, 0, 0});
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

inline std::string picturesDir() {
    const std::string d = std::string(CAVORIN_PICTURES_DIR) + "/viewers";
    std::filesystem::create_directories(d);
    return d;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("cavorin-pictures-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
        doc.printerHScale = doc.printerVScale = 600.0 / 25.4;
        doc.paperWidth = 210;
        doc.paperHeight = 297;
        doc.margins[0] = doc.margins[1] = doc.margins[2] = doc.margins[3] = 25;
        doc.currentDisplay = &screen;
        doc.screenDisplay = &screen;
        pictureInsertMemory() = cPictureInsertMemory{};
        registerPictureKind();
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path(const char* name) const { return (dir / name).string(); }

    zTestApp t;
    ImageDisplay screen{400, 300};
    cDocInfo doc;
    std::filesystem::path dir;
};

}  // namespace picturetest
