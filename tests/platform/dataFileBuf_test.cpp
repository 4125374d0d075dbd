// The data-file stream buffer: a file opened for reading only refuses writes at once, so the
// statement that writes sees the failure instead of losing the bytes when the file closes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dataFileIo.h"

TEST(DataFileBuf, ReadOnlyOpenRefusesWritesAndKeepsTheFile) {
    const std::string path = std::string(::testing::TempDir()) + "dfbuf_ro.txt";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    std::fclose(f);
    {
        cDataFileBuf buf;
        ASSERT_TRUE(buf.open(path, cDataFileBuf::readOnly, true));
        EXPECT_EQ(buf.sgetc(), 'a');
        EXPECT_EQ(buf.sputn("xyz", 3), 0);
        EXPECT_EQ(buf.sputc('x'), std::char_traits<char>::eof());
        EXPECT_TRUE(buf.close());
    }
    cDataFileBuf again;
    ASSERT_TRUE(again.open(path, cDataFileBuf::readWriteCreate, true));
    EXPECT_EQ(again.fileSize(), 3);
    EXPECT_EQ(again.sputn("xy", 2), 2);
    EXPECT_TRUE(again.close());
    std::remove(path.c_str());
}
