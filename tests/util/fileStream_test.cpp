#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/byteOrder.h"
#include "util/cFileStream.h"

namespace {
namespace fs = std::filesystem;

struct FileStreamTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("cav_fs_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const std::string& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
};
}  // namespace

TEST_F(FileStreamTest, GoldenBytesOfStringsBytesAndFields) {
    std::string p = path("a.bin");
    cFileStream f(p.c_str(), 'w');
    f.writeString(cString("hi")).writeCString("").writeCString(nullptr).writeByte(0xFF);
    putI16(f, -1);
    putU32(f, 0x01020304);
    putF64(f, -0.5);
    EXPECT_TRUE(f.close());
    const std::string golden("\x02\x00hi\x00" "\x00\x00\x00" "\x00\x00\x00" "\xFF" "\xFF\xFF"
                             "\x04\x03\x02\x01" "\x00\x00\x00\x00\x00\x00\xE0\xBF", 26);
    EXPECT_EQ(contents(p), golden);

    cFileStream r(p.c_str(), 'r');
    cString s, e1, e2;
    uint8_t b = 0;
    int16_t i16 = 0;
    uint32_t u32 = 0;
    double d = 0;
    r.readString(s).readString(e1).readString(e2).readByte(b);
    getI16(r, i16);
    getU32(r, u32);
    getF64(r, d);
    EXPECT_EQ(r.status(), 0);
    EXPECT_EQ(s, "hi");
    EXPECT_EQ(e2, "");
    EXPECT_EQ(b, 0xFF);
    EXPECT_EQ(i16, -1);
    EXPECT_EQ(u32, 0x01020304u);
    EXPECT_EQ(d, -0.5);
    char c = 'k';
    r.readChar(c);  // end of file
    EXPECT_EQ(r.status(), 1);
    EXPECT_EQ(c, 'k');
    r.close();
}

TEST_F(FileStreamTest, ModeLetters) {
    std::string p = path("m.txt");
    put(p, "abcdef");
    for (char bad : {'a', 'R', 'x', '\0'}) {
        cFileStream f(p.c_str(), bad);
        EXPECT_EQ(f.status(), 1) << bad;
        EXPECT_FALSE(f.isOpen());
    }
    // u updates in place, keeping the rest of the file.
    {
        cFileStream u(p.c_str(), 'u');
        ASSERT_EQ(u.status(), 0);
        EXPECT_TRUE(u.seek(2));
        u.writeByte('X');
        EXPECT_EQ(u.tell(), 3);
        EXPECT_TRUE(u.close());
    }
    EXPECT_EQ(contents(p), "abXdef");
    // s writes text with LF line ends; w truncates.
    {
        cFileStream s(p.c_str(), 's');
        s.write("one\ntwo\n", 8);
        EXPECT_TRUE(s.close());
    }
    EXPECT_EQ(contents(p), "one\ntwo\n");
    {
        cFileStream w(p.c_str(), 'w');
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(contents(p), "");
    // A missing file cannot be opened for reading or updating.
    for (char m : {'r', 't', 'u'}) {
        cFileStream f(path("missing").c_str(), m);
        EXPECT_EQ(f.status(), 1);
    }
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(FileStreamTest, TextModeDropsCarriageReturnBeforeLineFeedOnly) {
    std::string p = path("t.txt");
    put(p, std::string("a\r\nb\rc\r\r\n\x1A" "d\r", 12));
    cFileStream t(p.c_str(), 't');
    std::string got;
    char c;
    for (;;) {
        t.readChar(c);
        if (t.status()) break;
        got += c;
    }
    EXPECT_EQ(got, std::string("a\nb\rc\r\n\x1A" "d\r", 10));
    t.close();

    cFileStream b(p.c_str(), 'r');  // binary mode keeps every byte
    char all[12];
    b.read(all, 12);
    EXPECT_EQ(b.status(), 0);
    EXPECT_EQ(std::string(all, 12), std::string("a\r\nb\rc\r\r\n\x1A" "d\r", 12));
    b.close();
}

TEST_F(FileStreamTest, DamagedFileSetsStatusAndLaterCallsDoNothing) {
    std::string p = path("d.bin");
    put(p, std::string("\x0A\x00" "abc", 5));  // says 10 bytes, holds 3
    cFileStream r(p.c_str(), 'r');
    cString s("before");
    r.readString(s);
    EXPECT_EQ(r.status(), 1);
    EXPECT_EQ(s, "before");
    int32_t v = 42;
    getI32(r, v);
    EXPECT_EQ(v, 42);
    // A seek still works after a failure; the reader decides whether to resume.
    EXPECT_TRUE(r.seek(2));
    EXPECT_EQ(r.status(), 1);
    r.clearStatus();
    char c = 0;
    r.readChar(c);
    EXPECT_EQ(c, 'a');
    r.close();

    // A stream whose open failed writes nothing anywhere.
    cFileStream none(path("no/such/dir/x").c_str(), 'w');
    none.writeString(cString("x")).writeByte(1);
    EXPECT_EQ(none.status(), 1);
    EXPECT_FALSE(none.close());

    // Writing to a read-only stream fails.
    cFileStream ro(p.c_str(), 'r');
    ro.writeByte(1);
    EXPECT_EQ(ro.status(), 1);
}
