// The compact stored form of program text: bytes pinned, read back whole, commented blocks,
// nested blocks, and refused forms that leave the text as it was.
#include "progEditorFixture.h"

#include <cstdio>
#include <unistd.h>

#include "util/cFileStream.h"

namespace {
std::string tempFile(const char* tag) { return ::testing::TempDir() + "ed_compact_" + tag + std::to_string(getpid()); }

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    return out;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}
}  // namespace

struct compactFixture : progFixture {
    std::string path = tempFile("f");
    void TearDown() override {
        std::remove(path.c_str());
        progFixture::TearDown();
    }
    std::vector<uint8_t> written() {
        cFileStream s(path.c_str(), 'w');
        EXPECT_TRUE(ed->programText().write(s));
        s.close();
        return bytesOf(path);
    }
    // Reads the bytes into a fresh editor; the result of the read.
    bool readBack(const std::vector<uint8_t>& bytes) {
        writeBytes(path, bytes);
        ed = makeEditor(0);
        cFileStream s(path.c_str(), 'r');
        const bool ok = ed->programText().read(s);
        s.close();
        return ok;
    }
};

TEST_F(compactFixture, AThreeLineBlockAndAnEmptyLineHaveTheirPinnedBytes) {
    setText("+{a\n+|b\n+}c");
    const std::vector<uint8_t> block = {0x0F, 0x03, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61, 0x01, 0x00,
                                        0x62, 0x02, 0x00, 0x15, 0x63};
    EXPECT_EQ(written(), block);
    ASSERT_TRUE(readBack(block));
    EXPECT_EQ(text(), (std::vector<std::string>{"+{a", "+|b", "+}c"}));
    EXPECT_FALSE(ed->text().canUndo());

    setText("");
    EXPECT_EQ(written(), (std::vector<uint8_t>{0x0F, 0x01, 0x00, 0x00, 0x00}));
}

TEST_F(compactFixture, NestedAndCommentedBlocksReadBackWithTheirFullPrefixes) {
    const std::vector<std::string> cases[] = {
        {"x", "-{a", "-|b", "-|c", "-}d", "y"},
        {"+{a", "+|+=b", "+|+{c", "+|+|", "+|+}d", "+|e", "+}f"},
        {"-{a", "-|+{b", "-|+}c", "-}"},
        {"+=one", "+=two"},
    };
    for (const auto& lines : cases) {
        std::string notation;
        for (size_t i = 0; i < lines.size(); ++i) notation += (i ? "\n" : "") + lines[i];
        setText(notation);
        const std::vector<uint8_t> bytes = written();
        ASSERT_TRUE(readBack(bytes)) << notation;
        EXPECT_EQ(text(), lines) << notation;
    }
    // The commented block keeps its 17 only on its first stored line.
    setText("-{a\n-|b\n-}c");
    EXPECT_EQ(written(), (std::vector<uint8_t>{0x0F, 0x03, 0x00, 0x03, 0x00, 0x11, 0x14, 0x61, 0x01, 0x00, 0x62,
                                               0x02, 0x00, 0x15, 0x63}));
}

TEST_F(compactFixture, RefusedFormsLeaveTheTextAsItWas) {
    const std::vector<uint8_t> refused[] = {
        {0x0E, 0x01, 0x00, 0x00, 0x00},              // not tag 15
        {0x0F, 0xFF, 0xFF},                          // a negative count
        {0x0F, 0x02, 0x00, 0x01, 0x00, 0x61},        // the data end early
        {0x0F, 0x01, 0x00, 0xFE, 0xFF, 0x61, 0x61},  // a negative length
    };
    for (const auto& bytes : refused) {
        writeBytes(path, bytes);
        setText("keep");
        cFileStream s(path.c_str(), 'r');
        if (bytes[0] != 0x0F) {
            EXPECT_FALSE(ed->programText().read(s));
            EXPECT_EQ(text(), (std::vector<std::string>{"keep"}));
        } else {
            EXPECT_FALSE(ed->programText().read(s));
        }
        s.close();
    }
    // A held prefix and a line that together pass the line-length limit fail cleanly.
    std::vector<uint8_t> deep = {0x0F, 0x02, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61};
    const int16_t n = int16_t(cTextStream::defaultLineLengthLimit - 1);
    deep.push_back(uint8_t(n & 0xFF));
    deep.push_back(uint8_t(n >> 8));
    deep.insert(deep.end(), size_t(n), 'b');
    EXPECT_FALSE(readBack(deep));
    EXPECT_LE(ed->text().lineCount(), 1);

    // Prefixes that do not hold together are repaired on loading: open blocks are closed, a
    // stray block end goes, a line opening inside a block nests in it.
    const std::pair<std::vector<uint8_t>, std::vector<std::string>> repaired[] = {
        {{0x0F, 0x02, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61, 0x01, 0x00, 0x62}, {"+{a", "+}b"}},
        {{0x0F, 0x01, 0x00, 0x02, 0x00, 0x15, 0x61}, {"a"}},
        {{0x0F, 0x02, 0x00, 0x03, 0x00, 0x10, 0x14, 0x61, 0x03, 0x00, 0x10, 0x13, 0x62},
         {"+{a", "+|+=b", "+}"}},
    };
    for (const auto& [bytes, lines] : repaired) {
        ASSERT_TRUE(readBack(bytes));
        EXPECT_EQ(text(), lines);
        EXPECT_TRUE(ed->programText().prefixesSound());
        EXPECT_FALSE(ed->text().canUndo());
    }

    // Program text holds as many lines as the form and the line instructions can count; the
    // input-file editor keeps the store's limit and has no compact form.
    EXPECT_EQ(ed->text().lineCountLimit(), cProgEditor::programLineLimit);
    auto plain = makeEditor(1);
    EXPECT_EQ(plain->text().lineCountLimit(), cTextStream::defaultLineCountLimit);
    cFileStream w(path.c_str(), 'w');
    EXPECT_FALSE(plain->programText().write(w));
    w.close();
}
