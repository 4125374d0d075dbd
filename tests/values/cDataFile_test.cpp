/*
 * Exercises file values on real files: opening, positions, text and binary transfer, and name
 * lookup. The fixture gives each test a temporary folder and binds files to it, while its put and
 * bytes helpers go around the class with plain streams to prepare and inspect contents. A test
 * empties a file with zero or keeps its content with open, then arrays and strings move data
 * through the file's single position. A file is closed before its bytes are compared, so that
 * buffered output has reached the disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "arrayTestSupport.h"
#include "values/cComplexArray.h"
#include "values/cDataFile.h"
#include "values/cStr.h"
#include "values/cStrArray.h"

namespace {
// A fresh folder per test; data files are resolved in it without changing the working folder.
class dataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's, so the template has to be a writable
        // array.
        char tmpl[] = "/tmp/cavorin-datafile-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    struct fileDeleter {
        void operator()(cDataFile* f) const { f->destroy(); }
    };
    std::unique_ptr<cDataFile, fileDeleter> bind(const char* name, bool binary = false) {
        std::unique_ptr<cDataFile, fileDeleter> f(cDataFile::make(cString(name), binary));
        f->setDirectory(cString(folder.c_str()));
        return f;
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // test opens the file.
    void put(const std::string& name, const std::string& content) {
        std::ofstream(folder + "/" + name, std::ios::binary) << content;
    }
    std::string folder;
};
}  // namespace

TEST_F(dataFileTest, LifeCycleInTheRunFolder) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    auto f = bind("out.txt");
    EXPECT_FALSE(f->exists());
    EXPECT_EQ(f->size(), 0.0);
    EXPECT_FALSE(f->isOpen());

    // The first write rewrites the file from empty.
    f->zero(nullptr);
    ASSERT_TRUE(f->isOpen());
    ASSERT_FALSE(f->failed());
    uint32_t d[1] = {2};
    reals({1, 2.5})->writeData(d, f.get(), 0, 1e-15);
    f->stream() << '\n';
    auto s = oneString("abc");
    s->writeData(nullptr, f.get(), 5, 0);
    f->close();
    // Each number is followed by a blank, and the width 5 pads abc on the right: 6 + 1 + 5 = 12
    // bytes, the size expected below.
    EXPECT_EQ(bytes("out.txt"), "1 2.5 \nabc  ");

    char after[4096];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(before, after);

    // Size of a closed file leaves it closed; its position reads 0.
    EXPECT_TRUE(f->exists());
    EXPECT_EQ(f->size(), 12.0);
    EXPECT_FALSE(f->isOpen());
    EXPECT_EQ(f->position(), 0.0);

    // Reading opens an existing file without truncating it.
    f->open();
    auto r = reals({0, 0});
    r->readData(d, f.get());
    EXPECT_EQ(realsOf(r.get(), 2), (std::vector<double>{1, 2.5}));
    EXPECT_FALSE(f->failed());

    f->deleteFile();
    EXPECT_FALSE(f->isOpen());
    EXPECT_TRUE(f->name().isNull());
    EXPECT_FALSE(f->exists());
    // With the name gone, exists() is false in either case; access checks that the file has left
    // the disk.
    EXPECT_NE(access((folder + "/out.txt").c_str(), F_OK), 0);
}

TEST_F(dataFileTest, SeekStaysInsideTheFile) {
    put("ten.bin", "0123456789");
    auto f = bind("ten.bin", true);
    f->open();
    struct row { double to, want; };
    // The rows run in order on one open file. 25 is held to the size 10, -1 leaves the position at
    // 10, and 9.7 loses its fraction.
    for (const row r : {row{3, 3}, row{10, 10}, row{25, 10}, row{-1, 10}, row{0, 0}, row{9.7, 9}}) {
        f->seek(r.to);
        EXPECT_EQ(f->position(), r.want) << r.to;
    }
    f->seek(3);
    EXPECT_EQ(f->stream().get(), '3');
    EXPECT_EQ(f->size(), 10.0);
}

TEST_F(dataFileTest, WindowsLineEndsReadLikeLinuxOnes) {
    // The lines take 3 + 3 + 4 + 6 = 16 bytes with their CRs, and the position at the end counts
    // them all, though a CR LF pair reads as one line end.
    put("crlf.txt", "1\r\n2\r\nab\r\ncd\rx\r\n");
    auto f = bind("crlf.txt");
    f->open();
    uint32_t d[1] = {2};
    auto r = reals({0, 0});
    r->readData(d, f.get());
    EXPECT_EQ(realsOf(r.get(), 2), (std::vector<double>{1, 2}));
    auto line = oneString("");
    line->readDataLine(nullptr, f.get());  // the rest of the line holding 2
    line->readDataLine(nullptr, f.get());
    EXPECT_EQ(line->stringValue(), "ab");
    line->readDataLine(nullptr, f.get());
    EXPECT_EQ(line->stringValue(), "cd x");  // a lone CR passes, as a control byte it prints as a blank
    // Positions count file bytes.
    EXPECT_EQ(f->position(), 16.0);
}

TEST_F(dataFileTest, TextTokensAndLines) {
    put("t.txt", "abc");
    auto f = bind("t.txt");
    f->open();
    auto s = oneString("");
    s->readData(nullptr, f.get());
    EXPECT_EQ(s->stringValue(), "abc");
    // The token ends with the file, and reaching that end does not count as a failed read.
    EXPECT_TRUE(f->atEnd());
    EXPECT_FALSE(f->failed());

    put("u.txt", "ab cd\nab\ncd ef\n\tx\xe9y\n");
    auto g = bind("u.txt");
    g->open();
    uint32_t d[1] = {2};
    auto a = stringArray(2);
    a->readDataAt(0, g.get());
    EXPECT_EQ(a->stringAt(0), "ab");
    EXPECT_EQ(g->stream().peek(), ' ');
    // The first token left its blank unread. This read skips it, runs through both line ends and
    // stops at the next blank, which therefore opens the line read after it.
    a->readDataAt(1, g.get());
    EXPECT_EQ(a->stringAt(1), "cd\nab\ncd");  // only a blank ends an element's token
    auto line = oneString("");
    line->readDataLine(nullptr, g.get());
    EXPECT_EQ(line->stringValue(), " ef");
    line->readDataLine(nullptr, g.get());
    EXPECT_EQ(line->stringValue(), " x y");
    (void)d;
}

TEST_F(dataFileTest, BinaryFormsAreExactBytes) {
    auto f = bind("c.bin", true);
    f->zero(nullptr);
    uint32_t d[1] = {2};
    int32_t st = 0;
    dataPtr c(cComplexArray::make(2, true, &st));
    const double parts[4] = {1, 2, 3, 4};
    // parts is laid out as the file should be, real parts first, so its 32 bytes serve directly as
    // the expected content.
    for (uint32_t i = 0; i < 2; ++i) {
        c->setRealAt(i, &parts[i]);
        c->setImagAt(i, &parts[2 + i]);
    }
    c->writeData(d, f.get(), 0, 0);
    bools({1, 0})->writeData(d, f.get(), 0, 0);
    f->close();
    std::string want(reinterpret_cast<const char*>(parts), 32);
    // The length 2 is given because a plain C string would end at the zero byte.
    want += std::string("\x01\x00", 2);
    EXPECT_EQ(bytes("c.bin"), want);

    // A short file fails the read.
    f->open();
    dataPtr back(cComplexArray::make(2, true, &st));
    back->readData(d, f.get());
    EXPECT_FALSE(f->failed());
    EXPECT_EQ(back->imagAt(1), 4);
    auto more = reals({8, 9});
    // Two bytes are left after the complex data, and two doubles need 16.
    more->readData(d, f.get());
    EXPECT_TRUE(f->failed());
    // The short read stored nothing.
    EXPECT_EQ(realsOf(more.get(), 2), (std::vector<double>{8, 9}));
}

TEST_F(dataFileTest, ReadOnlyFilesOpenForReadingAndRefuseWrites) {
    put("ro.txt", "7");
    chmod((folder + "/ro.txt").c_str(), 0444);
    if (access((folder + "/ro.txt").c_str(), W_OK) == 0) GTEST_SKIP() << "running with write access to everything";
    auto f = bind("ro.txt");
    f->open();
    EXPECT_FALSE(f->failed());
    auto r = reals({0});
    uint32_t d[1] = {1};
    r->readData(d, f.get());
    EXPECT_EQ(r->realAt(0), 7);
    // Reading the 7 can leave the stream in its end state; clearing it makes failed() below report
    // the write. The flush is needed because a buffered write may fail only when it goes out to
    // the file.
    f->stream().clear();
    r->writeData(d, f.get(), 0, 0);
    f->stream().flush();
    EXPECT_TRUE(f->failed());
}

TEST_F(dataFileTest, NamesResolveAgainstTheFolder) {
    put("Data.TXT", "5");
    auto f = bind("data.txt");
    EXPECT_TRUE(f->exists());  // a unique case-insensitive match
    f->open();
    auto r = reals({0});
    uint32_t d[1] = {1};
    r->readData(d, f.get());
    EXPECT_EQ(r->realAt(0), 5);
    // A folder that does not exist makes the open fail instead of using another folder.
    std::unique_ptr<cDataFile, fileDeleter> g(cDataFile::make(cString("x.txt"), 0));
    g->setDirectory(cString((folder + "/missing").c_str()));
    g->zero(nullptr);
    EXPECT_TRUE(g->failed());
    // Windows separators in a stored name still resolve.
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
    put("sub/in.txt", "6");
    auto h = bind("sub\\in.txt");
    EXPECT_TRUE(h->exists());
}

TEST_F(dataFileTest, ReadsAndWritesShareOnePosition) {
    put("rw.bin", "abcdef");
    auto f = bind("rw.bin", true);
    f->open();
    char two[2];
    f->stream().read(two, 2);
    // No seek stands between the read and the write, as a standard file stream would need. XY
    // replaces cd at offset 2, and the next read goes on at e.
    f->stream().write("XY", 2);
    EXPECT_EQ(f->position(), 4.0);
    EXPECT_EQ(f->stream().get(), 'e');
    f->seek(0);
    std::string all(6, '\0');
    f->stream().read(all.data(), 6);
    EXPECT_EQ(all, "abXYef");
    f->close();
    EXPECT_EQ(bytes("rw.bin"), "abXYef");
}

TEST_F(dataFileTest, LineEndsAcrossBufferBoundaries) {
    // CR LF pairs straddling every buffer boundary position read as LF, and positions stay exact.
    std::string content;
    std::string expected;
    for (int i = 0; content.size() < 200000; ++i) {
        std::string line = std::to_string(i);
        content += line + "\r\n";
        expected += line + "\n";
    }
    put("big.txt", content);
    auto f = bind("big.txt");
    f->open();
    std::string seen(std::istreambuf_iterator<char>(f->stream()), {});
    EXPECT_EQ(seen, expected);
    // The position includes the CRs that the reader did not see: 200003 bytes in the file against
    // 169844 characters read.
    EXPECT_EQ(f->position(), static_cast<double>(content.size()));
    // Seeking to a CR that begins a pair skips it.
    const size_t cr = content.find('\r', 65530);
    f->stream().clear();
    // The first CR from offset 65530 on is at 65531, after the number 10948.
    f->seek(static_cast<double>(cr));
    EXPECT_EQ(f->stream().get(), '\n');
}

TEST_F(dataFileTest, ASignEndingOneBufferStaysWithItsNumber) {
    // The buffer holds 65536 bytes: the sign is its last byte and the digit the next buffer's first.
    put("sign.txt", std::string(65535, ' ') + "-5 7");
    auto f = bind("sign.txt");
    f->open();
    auto r = reals({0, 0});
    uint32_t d[1] = {2};
    // A sign lost at the refill would give 5 instead of -5.
    r->readData(d, f.get());
    EXPECT_FALSE(f->failed());
    EXPECT_EQ(realsOf(r.get(), 2), (std::vector<double>{-5, 7}));
}
