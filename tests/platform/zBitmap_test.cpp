// Reading bitmap files: every pixel format the reader takes, both row orders, and refusal of
// malformed or truncated files without reading past their data.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/zBitmap.h"

namespace {

void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// A bitmap file with a 40-byte header (12 for the old core header), the palette given as
// 0xRRGGBB and the pixel rows as stored (bottom row first unless the height is negative).
std::vector<uint8_t> bmpFile(int32_t width, int32_t height, uint16_t bpp, const std::vector<uint32_t>& palette,
                             const std::vector<std::vector<uint8_t>>& rows, bool core = false) {
    const uint32_t headerSize = core ? 12 : 40;
    const uint32_t entry = core ? 3 : 4;
    const uint32_t stride = ((uint32_t(width) * bpp + 31) / 32) * 4;
    const uint32_t offset = 14 + headerSize + uint32_t(palette.size()) * entry;
    std::vector<uint8_t> b(offset + stride * rows.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, uint32_t(b.size()));
    put32(b, 10, offset);
    put32(b, 14, headerSize);
    if (core) {
        put16(b, 18, uint32_t(width));
        put16(b, 20, uint32_t(height));
        put16(b, 22, 1);
        put16(b, 24, bpp);
    } else {
        put32(b, 18, uint32_t(width));
        put32(b, 22, uint32_t(height));
        put16(b, 26, 1);
        put16(b, 28, bpp);
        put32(b, 46, uint32_t(palette.size()));
    }
    for (size_t i = 0; i < palette.size(); ++i) {
        uint8_t* e = &b[14 + headerSize + i * entry];
        e[0] = uint8_t(palette[i]);
        e[1] = uint8_t(palette[i] >> 8);
        e[2] = uint8_t(palette[i] >> 16);
    }
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t k = 0; k < rows[r].size(); ++k) b[offset + r * stride + k] = rows[r][k];
    return b;
}

std::vector<uint32_t> pixels(const zBitmap& bmp) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < bmp.height(); ++y)
        for (int32_t x = 0; x < bmp.width(); ++x) out.push_back(bmp.pixel(x, y));
    return out;
}

TEST(zBitmap, ReadsEveryPixelFormat) {
    struct caseRow {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint32_t> expected;  // top row first
    };
    const uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, white = 0xFFFFFF;
    const caseRow cases[] = {
        // 1 bit: 10 pixels per row, the second byte half used.
        {"1 bit", bmpFile(10, 2, 1, {0, white}, {{0xC0, 0x40}, {0x80, 0x00}}),
         {white, 0, 0, 0, 0, 0, 0, 0, 0, 0, white, white, 0, 0, 0, 0, 0, 0, 0, white}},
        {"4 bit", bmpFile(3, 1, 4, {0, red, green, blue}, {{0x12, 0x30}}), {red, green, blue}},
        {"8 bit", bmpFile(2, 2, 8, {red, blue, green}, {{2, 0}, {1, 1}}), {blue, blue, green, red}},
        {"24 bit", bmpFile(2, 1, 24, {}, {{0xFF, 0, 0, 0x56, 0x34, 0x12}}), {blue, 0x123456}},
        {"32 bit", bmpFile(1, 2, 32, {}, {{0, 0, 0xFF, 0}, {0, 0xFF, 0, 0x7F}}), {green, red}},
        {"top-down", bmpFile(1, -2, 24, {}, {{0, 0, 0xFF}, {0xFF, 0, 0}}), {red, blue}},
        {"core header", bmpFile(2, 1, 8, {red, blue}, {{1, 0}}, true), {blue, red}},
        {"index past the palette is black", bmpFile(2, 1, 8, {red}, {{0, 7}}), {red, 0}},
    };
    for (const caseRow& c : cases) {
        zBitmap bmp;
        ASSERT_TRUE(bmp.decode(c.file.data(), c.file.size())) << c.name;
        EXPECT_EQ(pixels(bmp), c.expected) << c.name;
    }
}

TEST(zBitmap, ColourMasksOf32BitPixels) {
    std::vector<uint8_t> f = bmpFile(1, 1, 32, {}, {{0x00, 0xF8, 0x00, 0x00}});
    // Masks follow the 40-byte header: insert them and move the pixel data.
    f.insert(f.begin() + 54, 12, 0);
    put32(f, 10, 66);
    put32(f, 30, 3);           // compression: bit fields
    put32(f, 54, 0x0000F800);  // red: 5 bits
    put32(f, 58, 0x000007E0);  // green: 6 bits
    put32(f, 62, 0x0000001F);  // blue: 5 bits
    zBitmap bmp;
    ASSERT_TRUE(bmp.decode(f.data(), f.size()));
    EXPECT_EQ(bmp.pixel(0, 0), 0xFF0000u);
}

TEST(zBitmap, RefusesMalformedFilesAndKeepsThePicture) {
    const std::vector<uint8_t> good = bmpFile(2, 2, 24, {}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    struct caseRow {
        const char* name;
        size_t at;       // byte to change (SIZE_MAX: truncate to `value` bytes instead)
        int width;       // 16 or 32 bits
        uint32_t value;
    };
    const caseRow cases[] = {
        {"not BM", 0, 16, 0x4D42 + 1},
        {"header size", 14, 32, 64},
        {"zero width", 18, 32, 0},
        {"negative width", 18, 32, 0xFFFFFFFF},
        {"zero height", 22, 32, 0},
        {"huge width", 18, 32, 0x7FFFFFFF},
        {"planes", 26, 16, 2},
        {"15 bits per pixel", 28, 16, 15},
        {"run-length compressed", 30, 32, 1},
        {"offset past the end", 10, 32, 1000},
        {"offset inside the header", 10, 32, 20},
        {"truncated pixel data", SIZE_MAX, 0, 60},
        {"truncated header", SIZE_MAX, 0, 30},
        {"empty", SIZE_MAX, 0, 0},
    };
    for (const caseRow& c : cases) {
        std::vector<uint8_t> f = good;
        if (c.at == SIZE_MAX)
            f.resize(c.value);
        else if (c.width == 16)
            put16(f, c.at, c.value);
        else
            put32(f, c.at, c.value);
        zBitmap bmp;
        ASSERT_TRUE(bmp.create(1, 1));
        bmp.setPixel(0, 0, 0xABCDEF);
        // A copy of exactly the file's bytes, so reading past them shows under the sanitizer.
        std::vector<uint8_t> exact(f.begin(), f.end());
        EXPECT_FALSE(bmp.decode(exact.empty() ? nullptr : exact.data(), exact.size())) << c.name;
        EXPECT_EQ(bmp.width(), 1) << c.name;
        EXPECT_EQ(bmp.pixel(0, 0), 0xABCDEFu) << c.name;
    }
    // 8-bit files whose colour count runs into the pixel data or exceeds the depth.
    for (uint32_t count : {3u, 200u, 300u}) {
        std::vector<uint8_t> f = bmpFile(2, 1, 8, {0xFF0000, 0xFF}, {{1, 0}});
        put32(f, 46, count);
        zBitmap bmp;
        EXPECT_FALSE(bmp.decode(f.data(), f.size())) << count;
    }
}

TEST(zBitmap, LoadFileAddsTheExtensionToANameWithoutADot) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zbitmap_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> f = bmpFile(1, 1, 24, {}, {{0, 0, 0xFF}});
    FILE* out = std::fopen((dir / "picture.bmp").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    zBitmap bmp;
    EXPECT_TRUE(bmp.loadFile((dir / "picture").c_str()));
    EXPECT_EQ(bmp.pixel(0, 0), 0xFF0000u);
    EXPECT_TRUE(bmp.loadFile((dir / "picture.bmp").c_str()));
    EXPECT_FALSE(bmp.loadFile((dir / "missing").c_str()));
    EXPECT_FALSE(bmp.loadFile(""));
    std::filesystem::remove_all(dir);
}

}  // namespace
