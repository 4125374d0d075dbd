// The object list and factory: stable indices across adding, deleting text, saving and
// reloading; growth; the file section and tape copies byte for byte; damaged sections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/streamFiles.h"
#include "objects/cObjectList.h"
#include "platform/heap.h"
#include "testKind.h"
#include "util/cTape.h"

namespace {
// Keeps the test kind registered for the length of one test. TearDown runs after the locals of the
// test body are destroyed, so an object still counted in live there was leaked by a list or by the
// test.
class ObjectList : public ::testing::Test {
protected:
    void TearDown() override {
        // The growth and paste tests arm a heap failure and do not reset it themselves, so it is
        // cleared here before the next test.
        heapFailAfter(-1);
        EXPECT_EQ(cTestObject::live, 0);
    }
    testKindRegistration kind;
};

// The object has no document. A successful add hands it over to the list, which is why the tests
// do not delete what they add.
cTestObject* made(const std::string& payload, double w = 20, double h = 10) {
    auto* o = new cTestObject(nullptr, payload);
    o->setWidth(w);
    o->setHeight(h);
    return o;
}

std::vector<uint8_t> section(cObjectList& list) {
    return writtenBytes([&](cFileStream& s) { return list.write(s) == 1; });
}

// The entry record of a test object: type, base part, payload.
std::vector<uint8_t> record(const std::string& payload, double w = 20, double h = 10) {
    cTestObject o(nullptr, payload);
    o.setWidth(w);
    o.setHeight(h);
    // writeFile starts at the object's own tag 12. The kind byte before it belongs to the list's
    // entry, so it is put in front by hand.
    std::vector<uint8_t> b = writtenBytes([&](cFileStream& s) { return o.writeFile(s) == 1; });
    b.insert(b.begin(), cTestObject::kindId);
    return b;
}
}  // namespace

TEST_F(ObjectList, EmptySectionIsThreeBytes) {
    cObjectList list;
    // Tag 10 and a 16-bit count, low byte first.
    EXPECT_EQ(section(list), (std::vector<uint8_t>{10, 0, 0}));
    cObjectList back;
    EXPECT_TRUE(readBytes({10, 0, 0}, [&](cFileStream& s) { return back.read(s) == 1; }));
    EXPECT_EQ(back.count(), 0);
}

TEST_F(ObjectList, UnplacedEntriesSaveEmptyAndIndicesSurviveAReload) {
    cObjectList list;
    EXPECT_EQ(list.add(made("a")), 0);
    EXPECT_EQ(list.add(made("b")), 1);
    EXPECT_EQ(list.add(nullptr), 2);
    list.setEntryBits(1, objectEntryTaken);  // its text was deleted: kept for undo
    std::vector<uint8_t> expected{10, 3, 0};
    const auto a = record("a");
    expected.insert(expected.end(), a.begin(), a.end());
    // Entries 1 and 2 are saved as a single zero type byte each: the first is no longer placed,
    // although its object is still in memory, and the second never had an object. Writing them
    // keeps later indices in place.
    expected.push_back(0);
    expected.push_back(0);
    const auto bytes = section(list);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(list.add(made("c")), 2);  // the free entry, not the taken one

    cObjectList back;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return back.read(s) == 1; }));
    ASSERT_EQ(back.count(), 3);
    ASSERT_NE(back.object(0), nullptr);
    EXPECT_EQ(static_cast<cTestObject*>(back.object(0))->payload(), "a");
    EXPECT_EQ(back.object(1), nullptr);
    EXPECT_EQ(back.object(2), nullptr);
    // Before the document's marking pass every entry may still be live: add appends.
    EXPECT_TRUE(back.markingPending());
    EXPECT_EQ(back.add(made("d")), 3);
    // Entries 1 and 2 get no bits, so they become free once marking is finished. The next two adds
    // fill them, and the third has to append at 4.
    back.setEntryBits(0, objectEntryTaken | objectEntryPlaced);
    back.setEntryBits(3, objectEntryTaken | objectEntryPlaced);
    back.finishMarking();
    EXPECT_EQ(back.add(made("e")), 1);
    EXPECT_EQ(back.add(made("f")), 2);
    EXPECT_EQ(back.add(made("g")), 4);
    // The payloads are one letter each, so the five records are equally long: 21 bytes each, 3 + 5
    // × 21 = 108 in all.
    EXPECT_EQ(section(back).size(), 3 + 5 * a.size());  // every entry placed now
}

TEST_F(ObjectList, GrowsByTenUpToTenThousand) {
    cObjectList list;
    EXPECT_EQ(list.capacity(), 0);
    std::vector<int16_t> capacities;
    for (int i = 0; i < 25; ++i) {
        list.add(made(""));
        // Notes the capacity only when it changes, which happens at adds 1, 11 and 21.
        if (capacities.empty() || capacities.back() != list.capacity()) capacities.push_back(list.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int16_t>{10, 20, 30}));
    while (list.count() < 10000) {
        const int32_t expected = list.count();
        ASSERT_EQ(list.add(made("")), expected);
    }
    cTestObject* extra = made("x");
    // A refused object stays with the caller, so extra can be offered to a second list and is
    // deleted at the end.
    EXPECT_EQ(list.add(extra), -1);
    // A failed growth: -1 and the list as it was.
    cObjectList small;
    // Ten entries fill the first step exactly, so the next add has to allocate and meets the
    // failure.
    for (int i = 0; i < 10; ++i) small.add(made(""));
    heapFailAfter(0, true);
    EXPECT_EQ(small.add(extra), -1);
    EXPECT_EQ(small.count(), 10);
    EXPECT_EQ(small.capacity(), 10);
    EXPECT_FALSE(small.grow(-1));
    // 10 + 32758 is 32768, one more than the int16_t capacity can hold.
    EXPECT_FALSE(small.grow(32767 - 9));
    EXPECT_TRUE(small.grow(0));
    delete extra;
}

TEST_F(ObjectList, CopyToTapeMatchesItsSize) {
    cObjectList list;
    for (const char* p : {"zero", "one", "", "three", "four"}) list.add(made(p));
    // The list has five entries, so 7 and -1 are both out of range. Each is copied as a zero type
    // byte instead of being skipped, which keeps one record per index.
    const int16_t indices[] = {1, 7, -1};
    cTape t;
    list.copyToTape(t, indices, 3);
    EXPECT_EQ(list.selectionTapeSize(indices, 3), t.position());
    std::vector<uint8_t> expected{cTestObject::kindId};
    cTape one;
    list.object(1)->writeTape(one);
    expected.insert(expected.end(), one.buffer(), one.buffer() + one.position());
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(std::vector<uint8_t>(t.buffer(), t.buffer() + t.position()), expected);
    // The 3 are the kind byte of "one" and the two zero bytes; its own form takes 17 + 1 + 3 = 21,
    // so the tape holds 24.
    EXPECT_EQ(list.selectionTapeSize(indices, 3), list.object(1)->tapeSize() + 3);

    // Pasted with append: new entries at the end, neither taken nor placed.
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
    EXPECT_EQ(list.pasteFromTape(in, 3, 1), 1);
    // Empty records take an entry too, 5 + 3 = 8, so record i of the tape lands at index 5 + i.
    ASSERT_EQ(list.count(), 8);
    EXPECT_EQ(static_cast<cTestObject*>(list.object(5))->payload(), "one");
    EXPECT_EQ(list.object(6), nullptr);
    EXPECT_EQ(list.entry(5)->flags, 0);
    // Without append the objects are consumed and the list is unchanged.
    cTape again = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
    EXPECT_EQ(list.pasteFromTape(again, 3, 0), 1);
    EXPECT_EQ(again.position(), t.position());
    EXPECT_EQ(list.count(), 8);
}

TEST_F(ObjectList, PasteWithoutMemoryStaysInStep) {
    cObjectList source;
    source.add(made("first"));
    source.add(made("second"));
    const int16_t indices[] = {0, 1};
    cTape t;
    source.copyToTape(t, indices, 2);
    cObjectList list;
    list.grow(2);  // the entries exist already: only the first object's block fails
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
    heapFailAfter(0, true);
    // The bytes of "first" must be consumed even though no object could be made for them, or
    // "second" would be read from the wrong offset. Its entry stays empty and the paste still
    // reports 1.
    EXPECT_EQ(list.pasteFromTape(in, 2, 1), 1);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.object(0), nullptr);
    ASSERT_NE(list.object(1), nullptr);
    EXPECT_EQ(static_cast<cTestObject*>(list.object(1))->payload(), "second");
}

TEST_F(ObjectList, DamagedSectionsFailWithTheStatusSet) {
    std::vector<uint8_t> good{10, 3, 0};
    const auto a = record("alpha"), b = record("beta");
    good.insert(good.end(), a.begin(), a.end());
    good.push_back(0);
    good.insert(good.end(), b.begin(), b.end());
    {
        cObjectList list;
        ASSERT_TRUE(readBytes(good, [&](cFileStream& s) { return list.read(s) == 1; }));
        EXPECT_EQ(section(list), (std::vector<uint8_t>{10, 3, 0, 0, 0, 0}));  // nothing placed until marked
    }
    // countLeft is the count expected after the failed read. -1 leaves it unchecked, as for
    // truncations, where it depends on the cut.
    struct damage { const char* what; std::vector<uint8_t> bytes; int16_t countLeft; };
    std::vector<damage> cases;
    auto with = [&](size_t at, uint8_t v) { auto c = good; c[at] = v; return c; };
    cases.push_back({"wrong tag", with(0, 11), 0});
    cases.push_back({"negative count", with(2, 0x80), 0});
    // The count becomes 0x4003, or 16387, while the whole section is 53 bytes long and an entry
    // takes at least one.
    cases.push_back({"count beyond the file", with(2, 0x40), 0});
    // After the 3 header bytes come the first record and the zero of the empty entry, so this is
    // the kind byte of "beta". Two entries were complete by then and remain.
    cases.push_back({"type of no kind", with(3 + a.size() + 1, 'Q'), 2});
    cases.push_back({"object without tag 12", with(4, 11), 0});
    for (size_t n = 0; n < good.size(); ++n) {
        // A cut at n = 3 is not exempt: a header that promises three entries with nothing behind
        // it has to fail.
        if (n == 3 + a.size() || n == 3 + a.size() + 1) continue;  // a whole prefix of entries is no damage
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + long(n)), -1});
    }
    for (const damage& d : cases) {
        cObjectList list;
        bool statusSet = false;
        EXPECT_FALSE(readBytes(d.bytes, [&](cFileStream& s) {
            const int32_t r = list.read(s);
            statusSet = !s.good();
            return r == 1;
        })) << d.what;
        EXPECT_TRUE(statusSet) << d.what;
        if (d.countLeft >= 0) {
            EXPECT_EQ(list.count(), d.countLeft) << d.what;
        }
    }
    // A byte-mutation sweep never crashes or leaks.
    for (size_t i = 0; i < good.size(); ++i)
        for (uint8_t v : {uint8_t(0), uint8_t(0xFF), uint8_t(12), uint8_t(cTestObject::kindId)}) {
            cObjectList list;
            // The result is not checked, since a changed byte can still leave a valid section, for
            // example another payload letter. Leaks show up in TearDown.
            readBytes(with(i, v), [&](cFileStream& s) { return list.read(s) == 1; });
        }
}

TEST_F(ObjectList, AllocationFailureFailsTheRead) {
    cObjectList source;
    source.add(made("one"));
    source.add(made("two"));
    const auto bytes = section(source);
    // k allocations succeed before one fails. Failing either of the first two leaves an empty
    // list; failing the third leaves the first object in it.
    for (int64_t k = 0; k < 3; ++k) {
        cObjectList list;
        heapFailAfter(k, true);
        bool statusSet = false;
        EXPECT_FALSE(readBytes(bytes, [&](cFileStream& s) {
            const int32_t r = list.read(s);
            statusSet = !s.good();
            return r == 1;
        })) << k;
        heapFailAfter(-1);
        EXPECT_TRUE(statusSet) << k;
        EXPECT_EQ(list.count(), k == 2 ? 1 : 0) << k;
    }
}

TEST_F(ObjectList, ForwardedQuestionsAskPlacedObjects) {
    cObjectList list;
    auto* placed = made("p");
    auto* unplaced = made("u");
    list.add(placed);
    list.add(unplaced);
    list.setEntryBits(1, objectEntryTaken);
    // Would answer 1 if asked, so the zeros below show that it was passed over, and asked confirms
    // it.
    unplaced->answer = 1;
    EXPECT_EQ(list.updateSizes(), 0);
    EXPECT_EQ(list.anyNeedsResize(), 0);
    EXPECT_EQ(list.hasDataViewer(), 0);
    EXPECT_EQ(list.refersToVariable("f", "x"), 0);
    EXPECT_EQ(unplaced->asked, 0);
    placed->answer = 1;
    EXPECT_EQ(list.refersToVariable("f", "x"), 1);
    list.remeasureAll();  // every entry with an object
    EXPECT_EQ(unplaced->asked, 1);
    // New objects start with the refresh bit set, so without clearing both the next two checks
    // would prove nothing about checkDataChanged.
    placed->clearRefresh();
    unplaced->clearRefresh();
    list.checkDataChanged();
    EXPECT_EQ(placed->needsRefresh(), 1);
    EXPECT_EQ(unplaced->needsRefresh(), 0);
}
