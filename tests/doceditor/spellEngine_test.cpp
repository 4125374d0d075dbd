// The spelling engine on a fixture lexicon of its own: checks, corrections, list files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doceditor/spellEngine.h"

namespace fs = std::filesystem;

namespace {

// Exercises the spelling engine through its WRS calls, with result codes compared and list files
// read back byte by byte. The fixture gives each test a fresh directory, an engine instance, a
// main lexicon and a personal list that already maps "teh" to "the". Tests add further lists or
// write damaged files of their own into that directory. The last test does without the fixture and
// uses the installed lexicon. This helper and the next work in binary mode, so that the bytes
// compared are the bytes on disk.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

class SpellEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test processes running at the same time apart, and leftovers
        // under the same name are removed first.
        dir = fs::temp_directory_path() / ("cavspell-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_EQ(WRSinit(1, &inst), 0u);
        std::string lex = std::string(CAVORIN_SPELL_FIXTURES) + "/171.lex";
        ASSERT_EQ(WRSopen(inst, lex.c_str(), wrs::kMainLexiconMode, &lexicon), 0u);
        ASSERT_EQ(WRScreate(inst, path("custom.dct").c_str(), &personal), 0u);
        ASSERT_EQ(WRSadd(inst, personal, "teh", "the"), 0u);
    }
    void TearDown() override {
        WRSterminate(inst);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }
    // Any code other than 0 ends the walk, an error as well as the end of the list. The buffer
    // holds 255 bytes and the closing zero, and a word of 256 is refused by WRSadd.
    std::vector<std::string> entries(int16_t list) {
        std::vector<std::string> out;
        char buf[256];
        for (uint32_t rc = WRSfirst(inst, list, buf, sizeof buf); rc == 0; rc = WRSnext(inst, list, buf, sizeof buf))
            out.push_back(buf);
        return out;
    }
    fs::path dir;
    int32_t inst = 0;
    int16_t lexicon = 0, personal = 0;
};

TEST_F(SpellEngine, ClassifiesWordsAndGivesStoredCorrection) {
    // A capital at the start of a lowercase word is accepted, but "paris" without its capital gets
    // a code of its own. A stored correction is reported by its code and fetched separately.
    struct Case { const char* word; uint32_t code; } cases[] = {
        {"hello", 0}, {"Hello", 0}, {"helo", wrs::kNotFound}, {"paris", wrs::kCapitalization},
        {"teh", wrs::kCorrectionStored}, {"", wrs::kNotFound},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", wrs::kInvalid},  // 52 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(WRScheck(inst, c.word), c.code) << c.word;
    char buf[52];
    ASSERT_EQ(WRSgetreplacement(inst, "teh", buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "the");
    // "the" needs four bytes with its zero. The short buffer is left as an empty string, not as a
    // cut word.
    EXPECT_EQ(WRSgetreplacement(inst, "teh", buf, 3), wrs::kBufferTooSmall);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(WRSgetreplacement(inst, "hello", buf, sizeof buf), wrs::kNotFound);
    EXPECT_EQ(WRScheck(inst + 100, "hello"), wrs::kInvalid);
}

TEST_F(SpellEngine, TemporaryListAcceptsAndWordListsComeBeforeTheLexicon) {
    int16_t temp = 0;
    ASSERT_EQ(WRScreate(inst, path("~dict.tmp").c_str(), &temp), 0u);
    ASSERT_EQ(WRSadd(inst, temp, "helo", nullptr), 0u);
    EXPECT_EQ(WRScheck(inst, "helo"), 0u);
    // The list holds only the lowercase form, so the answer is about capitals and not that the
    // word is unknown.
    EXPECT_EQ(WRScheck(inst, "HELO"), wrs::kCapitalization);
    ASSERT_EQ(WRSclose(inst, temp), 0u);
    // Closing the list takes its words out of the checks at once, and its number is no longer
    // valid.
    EXPECT_EQ(WRScheck(inst, "helo"), wrs::kNotFound);
    EXPECT_EQ(WRSclose(inst, temp), wrs::kInvalid);
}

TEST_F(SpellEngine, SuggestionsStayInsideTheBuffer) {
    // Twelve 51-letter words one letter from the query: ten suggestions of 52 bytes each
    // would need 521 bytes.
    std::string base(51, 'q');
    std::string dic = "12\n";
    for (int i = 0; i < 12; ++i) {
        std::string w = base;
        // The z moves by four places per word, up to index 44 of 51, so all twelve words differ
        // from each other and from the query by one letter.
        w[i * 4] = 'z';
        dic += w + "\n";
    }
    spit(dir / "long.dic", dic);
    spit(dir / "long.aff", "SET ISO8859-1\nTRY qz\n");
    // A .lex file holds the name of the dictionary, here the long.dic and long.aff written beside
    // it.
    spit(dir / "long.lex", "long\n");
    int16_t longLex = 0;
    ASSERT_EQ(WRSopen(inst, path("long.lex").c_str(), wrs::kMainLexiconMode, &longLex), 0u);
    char buf[520];
    // The buffer is ten bytes longer than the engine is told. The filler in those bytes shows any
    // write past the 510.
    std::memset(buf, 0x55, sizeof buf);
    ASSERT_EQ(WRScorrect(inst, base.c_str(), 10, buf, 510), 0u);
    for (size_t i = 510; i < sizeof buf; ++i) ASSERT_EQ((unsigned char)buf[i], 0x55) << i;
    size_t p = 0, count = 0;
    // The suggestions lie back to back, each with its zero, and an empty string ends them. Nine
    // take 9 * 52 = 468 bytes, while a tenth would reach 520.
    while (buf[p]) {
        EXPECT_EQ(std::strlen(buf + p), 51u);
        p += std::strlen(buf + p) + 1;
        ++count;
    }
    EXPECT_EQ(count, 9u);  // the tenth would leave no room for the closing empty string
    // Stored corrections come first.
    ASSERT_EQ(WRScorrect(inst, "teh", 10, buf, 510), 0u);
    EXPECT_STREQ(buf, "the");
}

TEST_F(SpellEngine, DamagedListIsRecoveredKeepingItsValidEntries) {
    // Two lines are damaged, one by a control byte and one by its 300 characters, and "beta"
    // stands behind "gamma". The literal is split after \x01 because the b and a of "bad" would be
    // read as more hex digits.
    std::string bad = "#CAVDICT 1\nalpha\tALPHA\n\x01" "bad\ngamma\n" + std::string(300, 'x') + "\nbeta\n";
    spit(dir / "bad.dct", bad);
    int16_t list = 0;
    EXPECT_EQ(WRSopen(inst, path("bad.dct").c_str(), 0, &list), wrs::kNeedsRecovery);
    ASSERT_EQ(WRSrecover(inst, path("bad.dct").c_str()), 0u);
    // Recovery rewrites the file itself: the two bad lines are gone, the stored correction is kept
    // and the words are sorted.
    EXPECT_EQ(slurp(dir / "bad.dct"), "#CAVDICT 1\nalpha\tALPHA\nbeta\ngamma\n");
    ASSERT_EQ(WRSopen(inst, path("bad.dct").c_str(), 0, &list), 0u);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    spit(dir / "nosig.dct", "hello\n");
    EXPECT_EQ(WRSopen(inst, path("nosig.dct").c_str(), 0, &list), wrs::kNeedsRecovery);
    EXPECT_EQ(WRSopen(inst, path("absent.dct").c_str(), 0, &list), wrs::kFileError);
}

TEST_F(SpellEngine, ListFileIsWrittenOnEveryChangeInByteOrder) {
    for (const char* w : {"zeta", "Zeta", "\xe9t\xe9", "alpha"}) ASSERT_EQ(WRSadd(inst, personal, w, ""), 0u);
    // The order is by unsigned byte value: "Zeta" comes before "alpha", and the word starting with
    // 0xE9 comes last.
    EXPECT_EQ(entries(personal), (std::vector<std::string>{"Zeta", "alpha", "teh", "zeta", "\xe9t\xe9"}));
    // An empty correction is written without a tab, so only "teh" has a second column.
    EXPECT_EQ(slurp(dir / "custom.dct"), "#CAVDICT 1\nZeta\nalpha\nteh\tthe\nzeta\n\xe9t\xe9\n");
    EXPECT_EQ(WRSdelete(inst, personal, "absent"), wrs::kNotFound);
    ASSERT_EQ(WRSdelete(inst, personal, "zeta"), 0u);
    EXPECT_EQ(slurp(dir / "custom.dct"), "#CAVDICT 1\nZeta\nalpha\nteh\tthe\n\xe9t\xe9\n");
    EXPECT_EQ(WRSadd(inst, personal, std::string(256, 'w').c_str(), ""), wrs::kInvalid);
    // Words can be added to word lists but not to the main lexicon.
    EXPECT_EQ(WRSadd(inst, lexicon, "word", ""), wrs::kInvalid);
    char small[3];
    // The first entry is "Zeta", which needs five bytes with its zero.
    EXPECT_EQ(WRSfirst(inst, personal, small, sizeof small), wrs::kBufferTooSmall);
}

TEST_F(SpellEngine, FullListRefusesNewWords) {
    std::string text = "#CAVDICT 1\n";
    for (size_t i = 0; i < wrs::kMaxEntries; ++i) text += "w" + std::to_string(i) + "\n";
    spit(dir / "full.dct", text);
    int16_t list = 0;
    ASSERT_EQ(WRSopen(inst, path("full.dct").c_str(), 0, &list), 0u);
    EXPECT_EQ(WRSadd(inst, list, "one-more", nullptr), wrs::kListFull);
    // "w7" is already in the list, so giving it a correction takes no new entry.
    EXPECT_EQ(WRSadd(inst, list, "w7", "seven"), 0u);  // changing an entry still works
}

TEST_F(SpellEngine, MissingDictionaryIsAnErrorNotACrash) {
    spit(dir / "nowhere.lex", "no/such/dictionary\n");
    spit(dir / "empty.lex", "");
    int16_t list = 0;
    // Three ways to fail give the same code: the named dictionary does not exist, the file names
    // none, or the .lex file itself is absent.
    EXPECT_EQ(WRSopen(inst, path("nowhere.lex").c_str(), wrs::kMainLexiconMode, &list), wrs::kFileError);
    EXPECT_EQ(WRSopen(inst, path("empty.lex").c_str(), wrs::kMainLexiconMode, &list), wrs::kFileError);
    EXPECT_EQ(WRSopen(inst, path("absent.lex").c_str(), wrs::kMainLexiconMode, &list), wrs::kFileError);
}

TEST(SpellEngineInstalled, InstalledLexiconAcceptsHelloAndRejectsHelo) {
    const char* home = std::getenv("CAVORIN_HOME");
    ASSERT_TRUE(home);
    // The installed lexicon depends on the system's hunspell dictionary, so the test is skipped
    // without it, whereas an unset CAVORIN_HOME is a failure.
    if (!fs::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
    int32_t inst = 0;
    int16_t lex = 0;
    ASSERT_EQ(WRSinit(1, &inst), 0u);
    ASSERT_EQ(WRSopen(inst, (std::string(home) + "/171.lex").c_str(), wrs::kMainLexiconMode, &lex), 0u);
    EXPECT_EQ(WRScheck(inst, "hello"), 0u);
    EXPECT_EQ(WRScheck(inst, "helo"), wrs::kNotFound);
    // Windows-1252 crosses to the UTF-8 dictionary and its suggestions come back.
    EXPECT_EQ(WRScheck(inst, "caf\xe9"), wrs::kAccent);
    char buf[510];
    ASSERT_EQ(WRScorrect(inst, "na\xefv", 10, buf, sizeof buf), 0u);
    // An empty first string would mean that there was no suggestion at all.
    EXPECT_STRNE(buf, "");
    EXPECT_EQ(WRSterminate(inst), 0u);
}

}  // namespace
