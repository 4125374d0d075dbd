// Real and Boolean scalars read from the program's input file and from data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "values/cDataFile.h"
#include "values/numeric/inputReader.h"
#include "values/scalarTestSupport.h"

namespace {

// Serves input lines from memory. lineText returns a pointer into the stored string with its
// length beside it, so the pointer holds only while text is unchanged. The line number is not
// checked and must stay below lineCount().
struct lines : cInputLines {
    std::vector<std::string> text;
    explicit lines(std::vector<std::string> t) : text(std::move(t)) {}
    int32_t lineCount() const override { return int32_t(text.size()); }
    const char* lineText(int32_t line, int32_t* length) const override {
        *length = int32_t(text[line].size());
        return text[line].data();
    }
};

TEST(CScalarStreams, InputFile) {
    lines src({"width: 2.5e1 cm", "flag x1 0", "end"});
    cInputReader in(&src);
    in.inputRewind();
    auto r = realOf(0);
    // The word before the number is passed over, and 2.5e1 is read as 25.
    r->readInput(nullptr, &in);
    EXPECT_EQ(r->realValue(), 25.0);
    auto b = boolOf(1);
    b->readInput(nullptr, &in);  // the 1 of the word x1 is no value
    EXPECT_EQ(b->boolValue(), 0);
    // Reading the last value does not raise the flag, although only a word follows. The next read,
    // which finds no value, does.
    EXPECT_EQ(in.endOfInput, 0);
    r->readInputAt(7, &in);  // nothing left: unchanged, end of input
    EXPECT_EQ(r->realValue(), 25.0);
    EXPECT_EQ(in.endOfInput, 1);
}

TEST(CScalarStreams, DataFiles) {
    const std::string folder = ::testing::TempDir();
    for (int binary : {0, 1}) {
        const std::string name = binary ? "scalars.bin" : "scalars.txt";
        cDataFile* f = cDataFile::make(cString(name.c_str()), binary);
        ASSERT_NE(f, nullptr);
        f->setDirectory(cString(folder.c_str()));
        // The file is written, closed and reopened, so the reads start again from the first value.
        f->rewrite();
        realOf(-1.25)->writeData(nullptr, f, 0, 0.0);
        boolOf(1)->writeData(nullptr, f, 0, 0.0);
        realOf(1e-30)->writeData(nullptr, f, 0, 1e-20);
        f->close();
        f->open();
        // The starting values 9 and 0 differ from the stored -1.25 and 1, so a read that did
        // nothing would show.
        auto r = realOf(9);
        auto b = boolOf(0);
        r->readData(nullptr, f);
        EXPECT_EQ(r->realValue(), -1.25) << name;
        b->readData(nullptr, f);
        EXPECT_EQ(b->boolValue(), 1) << name;
        r->readData(nullptr, f);
        EXPECT_EQ(r->realValue(), binary ? 1e-30 : 0.0) << name;  // text follows the zero tolerance
        r->readData(nullptr, f);  // at the end: unchanged
        EXPECT_EQ(r->realValue(), binary ? 1e-30 : 0.0) << name;
        // The file is closed before it is deleted, and the object goes last because both calls
        // need it.
        f->close();
        f->deleteFile();
        f->destroy();
    }
}

}  // namespace
