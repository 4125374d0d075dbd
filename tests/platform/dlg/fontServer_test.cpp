// The eight-font cache: hits, ageing, eviction of the least recently used font, refusals that
// leave the cache alone, and the font asked of the maker.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dlg/fontServer.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"

namespace {

// The cache is tested against a fake maker that counts the fonts it makes, can be told to fail
// once, and records the height of each font destroyed. A request is a face index into the attached
// list, a size, a style byte and an escapement; the cache hands the maker a cFontRequest, and the
// tests read it back from the fakeFont. The last test runs cFontServer with zFont objects over a
// synthetic catalogue.
struct fakeFont {
    cFontRequest request;
};

class fakeMaker : public cFontMaker<fakeFont> {
public:
    // Knows two of the four faces the fixture lists, so Arial and Times New Roman act as faces
    // that are not installed.
    bool faceInfo(const cString& face, uint8_t& pitchAndFamily, uint8_t& charSet) override {
        if (face == "Courier New") {
            pitchAndFamily = 0x30;  // modern, fixed
            charSet = 0;
            return true;
        }
        if (face == "Symbol") {
            pitchAndFamily = 0x11;  // roman, variable
            charSet = 2;
            return true;
        }
        return false;
    }
    fakeFont* create(const cFontRequest& r) override {
        if (failNext) {
            failNext = false;
            return nullptr;
        }
        ++made;
        return new fakeFont{r};
    }
    void destroy(fakeFont* f) override {
        // The height is read before the delete, and is negative: size 10 is recorded as -10.
        destroyed.push_back(f->request.height);
        delete f;
    }
    int made = 0;
    bool failNext = false;
    std::vector<int32_t> destroyed;  // sizes, in order of destruction
};

struct fontServerTest : testing::Test {
    fontServerTest() {
        for (const char* f : {"Arial", "Courier New", "Symbol", "Times New Roman"}) faces.add(f);
        cache.attachComboBox(&faces);
    }
    zListItems faces;
    fakeMaker maker;
    // Declared last, so it is destroyed first, while the maker and the list still exist.
    cFontCache<fakeFont> cache{maker};
};

TEST_F(fontServerTest, SameRequestHitsAndTheNinthEvictsTheLeastRecentlyUsed) {
    fakeFont* first = cache.font(0, 10, 0xFF, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.font(0, 10, 0xFF, 0), first);
    EXPECT_EQ(maker.made, 1);
    // Each of the four keys counts.
    EXPECT_NE(cache.font(1, 10, 0xFF, 0), first);
    EXPECT_NE(cache.font(0, 11, 0xFF, 0), first);
    EXPECT_NE(cache.font(0, 10, 0xDF, 0), first);
    EXPECT_NE(cache.font(0, 10, 0xFF, 900), first);
    for (int s = 20; s < 23; ++s) cache.font(0, s, 0xFF, 0);
    EXPECT_EQ(cache.count(), 8);
    EXPECT_TRUE(maker.destroyed.empty());
    cache.font(3, 30, 0xFF, 0);  // ninth: size 10 of face 0 goes
    EXPECT_EQ(maker.destroyed, std::vector<int32_t>{-10});
    EXPECT_EQ(cache.count(), 8);
    // Ages stay a permutation of 0..7 with the newest on top.
    std::vector<int> seen(8, 0);
    for (int16_t i = 0; i < 8; ++i) ++seen[size_t(cache.at(i).age)];
    EXPECT_EQ(seen, std::vector<int>(8, 1));
    EXPECT_EQ(cache.at(0).size, 30);
    EXPECT_EQ(cache.at(0).age, 7);
}

TEST_F(fontServerTest, AHitOnTheOldestSavesItFromTheNextEviction) {
    for (int s = 1; s <= 8; ++s) cache.font(0, s, 0xFF, 0);
    // Size 2 is now the oldest and goes when 9 comes. The second hit on size 1 keeps it again, so
    // 10 and 11 push out 3 and 4.
    fakeFont* oldest = cache.font(0, 1, 0xFF, 0);  // hit: now most recently used
    cache.font(0, 9, 0xFF, 0);
    EXPECT_EQ(maker.destroyed, std::vector<int32_t>{-2});
    EXPECT_EQ(cache.font(0, 1, 0xFF, 0), oldest);
    cache.font(0, 10, 0xFF, 0);
    cache.font(0, 11, 0xFF, 0);
    EXPECT_EQ(maker.destroyed, (std::vector<int32_t>{-2, -3, -4}));
}

TEST_F(fontServerTest, RefusedRequestsLeaveTheCacheUnchanged) {
    cache.font(0, 10, 0xFF, 0);
    EXPECT_EQ(cache.font(-1, 10, 0xFF, 0), nullptr);
    EXPECT_EQ(cache.font(4, 10, 0xFF, 0), nullptr);  // past the list
    maker.failNext = true;
    EXPECT_EQ(cache.font(1, 10, 0xFF, 0), nullptr);
    EXPECT_EQ(cache.count(), 1);
    // A lone entry has age 0; the refused requests did not age it.
    EXPECT_EQ(cache.at(0).age, 0);
    cFontCache<fakeFont> unbound(maker);
    EXPECT_EQ(unbound.font(0, 10, 0xFF, 0), nullptr);
    // A full cache whose new font cannot be made evicts nothing.
    for (int s = 1; s <= 7; ++s) cache.font(0, s, 0xFF, 0);
    // Size 10 and sizes 1 to 7 fill the cache. The new font has to be made before an old one is
    // given up, or this failure would cost an entry.
    maker.failNext = true;
    EXPECT_EQ(cache.font(2, 40, 0xFF, 0), nullptr);
    EXPECT_TRUE(maker.destroyed.empty());
}

TEST_F(fontServerTest, TheMakerIsAskedForTheStyleSizeAndFaceProperties) {
    // Clear bits switch bold (32), italic (8) and underline (2) on.
    const fakeFont* f = cache.font(1, 13, uint8_t(~(32 | 8 | 2)), 450);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->request.face, "Courier New");
    EXPECT_EQ(f->request.height, -13);
    EXPECT_EQ(f->request.width, 0);
    EXPECT_EQ(f->request.weight, 700);
    EXPECT_TRUE(f->request.italic);
    EXPECT_TRUE(f->request.underline);
    EXPECT_EQ(f->request.escapement, 450);
    EXPECT_EQ(f->request.orientation, 0);
    // The two low bits are replaced and the rest kept: the maker reports 0x30 for fixed and the
    // request carries 0x31; for Symbol 0x11 becomes 0x12.
    EXPECT_EQ(f->request.pitchAndFamily, 0x31);  // family kept, fixed pitch
    EXPECT_EQ(f->request.quality, 2);
    const fakeFont* s = cache.font(2, 10, 0xFF, 0);
    EXPECT_EQ(s->request.weight, 400);
    EXPECT_FALSE(s->request.italic);
    EXPECT_FALSE(s->request.underline);
    EXPECT_EQ(s->request.pitchAndFamily, 0x12);  // variable pitch
    EXPECT_EQ(s->request.charSet, 2);
    const fakeFont* unknown = cache.font(0, 10, 0xFF, 0);  // no installed font of that face
    EXPECT_EQ(unknown->request.pitchAndFamily, 0);
    EXPECT_EQ(unknown->request.charSet, 0);
}

TEST_F(fontServerTest, RebindingRepointsEntriesByFaceName) {
    fakeFont* courier = cache.font(1, 10, 0xFF, 0);
    zListItems other;
    for (const char* f : {"Courier New", "Arial"}) other.add(f);
    cache.attachComboBox(&other);
    // Index 1 in the old list, index 0 in the new one; the font itself is kept, and the next
    // request hits it.
    EXPECT_EQ(cache.at(0).faceIndex, 0);
    EXPECT_EQ(cache.font(0, 10, 0xFF, 0), courier);
    zListItems without;
    without.add("Arial");
    cache.attachComboBox(&without);
    EXPECT_EQ(cache.at(0).faceIndex, -1);
    // The entry at -1 no longer matches, and index 0 now means Arial, so another font is made.
    EXPECT_NE(cache.font(0, 10, 0xFF, 0), courier);
}

}  // namespace

namespace {

TEST(cFontServer, MakesLayerFontsWithTheCataloguesFaceProperties) {
    zSyntheticFace mono = zSyntheticFace::fixed("Mono", 600, 800, 200);
    mono.info.pitchAndFamily = 0x30;  // modern, fixed
    zSyntheticFace sym = zSyntheticFace::fixed("Sym", 500, 800, 200);
    sym.info.pitchAndFamily = 0x11;   // roman, variable
    sym.info.charSet = 2;
    zFontCatalogue::useSynthetic({mono, sym});
    zListItems faces;
    faces.add("Sym");
    faces.add("Mono");
    {
        // The block ends the server's life before the catalogue is switched back below, so it
        // never outlives the synthetic faces.
        cFontServer server;
        server.attachComboBox(&faces);
        zFont* s = server.font(0, 20, uint8_t(~32), 900);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->faceName(), "Sym");
        EXPECT_EQ(s->height(), -20);
        EXPECT_EQ(s->weight(), 700);
        EXPECT_EQ(s->escapement(), 900);
        EXPECT_EQ(s->charSet(), 2);
        EXPECT_EQ(s->pitchAndFamily(), 0x12);
        EXPECT_EQ(s->quality(), 2);
        EXPECT_TRUE(s->isValid());
        zFont* m = server.font(1, 10, 0xFF, 0);
        EXPECT_EQ(m->pitchAndFamily(), 0x31);
        EXPECT_EQ(server.font(0, 20, uint8_t(~32), 900), s);
    }
    // The catalogue is shared state: left synthetic, it would reach the tests that follow.
    zFontCatalogue::useInstalled();
}

}  // namespace
