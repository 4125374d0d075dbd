// The program-file header: the current layout written and read, the older layouts, the version
// rules and the refused markers.
#include <gtest/gtest.h>

#include <filesystem>

#include "progfile/progFileHeader.h"
#include "util/cFileStream.h"

namespace {
// Checks the header by passing bytes through a temporary file: they are built by hand or written
// by cProgFileHeader, then read back through cFileStream and compared field by field. Hand-built
// headers come in two layouts, an older one and the 32-bit one used from version 1620. The files
// have fixed names in one shared directory, so each write replaces the file before it.
std::string tempFile(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / "cavorin-program";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// An empty vector still creates a file, of zero length, which the refusal test needs.
void put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The length takes two bytes, low byte first, and does not count the closing zero. "[1400]"
// becomes 6, 0, six characters and 0, nine bytes in all. The high byte is fixed at 0, so strings
// must stay under 256 characters.
void addString(std::vector<uint8_t>& b, const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.push_back(0);
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// An old header: markers, product, platform, version tag, flag byte, shares, and the offsets
// that versions from 1500 carry.
std::vector<uint8_t> oldHeader(const std::string& tag, uint8_t flagByte, bool offsets, uint8_t marker2 = 0xAA) {
    std::vector<uint8_t> b{0xAA, marker2};
    addString(b, "Cavorin");
    addString(b, "[WIN32]");
    addString(b, tag);
    b.push_back(flagByte);
    b.insert(b.end(), {25, 0, 50, 0});
    // Twelve different bytes, 1 to 12, make three offsets; the first reads as 0x04030201, so a
    // wrong position or byte order would show.
    if (offsets)
        for (int i = 0; i < 12; ++i) b.push_back(uint8_t(i + 1));
    return b;
}

// The caller's header is not reset first, which lets tests preset a field and see whether reading
// leaves it alone.
bool readHeader(const std::vector<uint8_t>& bytes, cProgFileHeader& h) {
    const std::string path = tempFile("header.bin");
    put(path, bytes);
    cFileStream s(path.c_str(), 'r');
    bool ok = h.read(s);
    s.close();
    return ok;
}
}  // namespace

TEST(progFileHeader, WrittenLayoutReadsBack) {
    cProgFileHeader h;
    h.init(false);
    EXPECT_EQ(h.flags, 0x47u);
    EXPECT_EQ(h.splitPercent, 50);
    h.isLibrary = 1;
    h.textOffset = 0x01020304;
    h.extraOffset = 7;
    h.codeFormatTag = cString("[1600]");   // writing uses the literals, whatever was read
    const std::string path = tempFile("written.bin");
    cFileStream s(path.c_str(), 'w');
    ASSERT_TRUE(h.write(s));
    EXPECT_EQ(s.tell(), 72);
    s.close();
    cFileStream r(path.c_str(), 'r');
    cProgFileHeader back;
    ASSERT_TRUE(back.read(r));
    EXPECT_EQ(back.version, 1700);
    EXPECT_EQ(back.codeFormatTag.str(), "[1703]");
    EXPECT_EQ(back.isLibrary, 1);
    EXPECT_EQ(back.textOffset, 0x01020304u);
    EXPECT_EQ(back.extraOffset, 7u);
    EXPECT_EQ(back.flags, 0x47u);
}

TEST(progFileHeader, OlderLayoutsAndVersionRules) {
    cProgFileHeader h;
    h.extraOffset = 99;
    ASSERT_TRUE(readHeader(oldHeader("[1619]", 0xC1, true), h));
    EXPECT_EQ(h.version, 1619);
    // The old flag byte is not copied as it stands: 0xC1 is 0x80 + 0x40 + 0x01, and the 0x80 bit
    // moves to 0x100, giving 0x141.
    EXPECT_EQ(h.flags, 0x141u);
    EXPECT_EQ(h.codeFormatTag.str(), "[1600]");
    EXPECT_EQ(h.messagePanePercent, 25);
    EXPECT_EQ(h.textOffset, 0x04030201u);
    EXPECT_EQ(h.extraOffset, 99u);   // the layout has none

    // Tags are not always taken at face value: the two long ones map to 1600 and 1601, while
    // four-digit ones give their own number.
    struct { const char* tag; int32_t version; } cases[] = {
        {"[20000]", 1600}, {"[200000]", 1601}, {"[1550]", 1550}, {"[9999]", 9999}};
    for (auto& c : cases) {
        cProgFileHeader v;
        // Tags that count as 1620 or more carry the 32-bit layout; give them one.
        std::vector<uint8_t> b = oldHeader(c.tag, 0, true);
        if (c.version >= 1620) {
            b = {0xAA, 0xAA};
            addString(b, "Cavorin");
            addString(b, "[WIN32]");
            addString(b, c.tag);
            addString(b, "[1703]");
            // 2 marker bytes, two strings of 10 and two of 9 make 40; the 32 zeros bring it to 72,
            // the size write() produces.
            b.resize(b.size() + 32, 0);
        }
        ASSERT_TRUE(readHeader(b, v)) << c.tag;
        EXPECT_EQ(v.version, c.version) << c.tag;
    }

    cProgFileHeader old;
    // Versions before 1500 carry no offsets, so the preset 5 must survive the read.
    old.textOffset = 5;
    ASSERT_TRUE(readHeader(oldHeader("[1400]", 0, false), old));
    EXPECT_EQ(old.textOffset, 5u);
}

TEST(progFileHeader, RefusesForeignFiles) {
    cProgFileHeader h;
    EXPECT_FALSE(readHeader(oldHeader("[1619]", 0, true, 0xBB), h));   // AA BB
    auto b = oldHeader("[1619]", 0, true);
    // Index 4 is the first letter of the product name, after two markers and two length bytes; the
    // comparison is case-sensitive.
    b[4] = 'c';   // "cavorin"
    EXPECT_FALSE(readHeader(b, h));
    auto shortFile = oldHeader("[1619]", 0, true);
    // One byte short, in the last offset, is enough for the read to fail.
    shortFile.pop_back();
    EXPECT_FALSE(readHeader(shortFile, h));
    EXPECT_FALSE(readHeader({}, h));
}

TEST(progFileHeader, SharesKeepTheirPercent) {
    EXPECT_EQ(sharePercent(0.257), 25);
    // 0.29 * 100 is slightly below 29 in double arithmetic, so plain truncation would give 28, yet
    // 0.257 must still drop to 25.
    EXPECT_EQ(sharePercent(0.29), 29);
    EXPECT_EQ(sharePercent(0.0), 0);
    EXPECT_EQ(sharePercent(1.0), 100);
}
