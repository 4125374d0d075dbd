// The embedded objects of one document. The paragraph text names an object by its index here,
// so an index keeps naming the same object for the life of the list: deleted text only clears
// the placed bit (undo may bring it back), and only placed objects are saved and asked the
// program window's questions. Also the object-list section of document files and the tape form
// of clipboard and undo copies.
#pragma once
#include <cstdint>

#include "objects/objectFactory.h"

class cDocInfo;
class cExModule;
class cFileStream;
class cTape;

class cObjectList {
public:
    static constexpr uint8_t sectionTag = 10;
    static constexpr int16_t maximumEntries = 10000;
    static constexpr int16_t growthStep = 10;

    cObjectList() = default;
    ~cObjectList();
    cObjectList(const cObjectList&) = delete;
    cObjectList& operator=(const cObjectList&) = delete;

    cDocInfo* owner() const { return owner_; }
    void setOwner(cDocInfo* owner) { owner_ = owner; }
    int16_t count() const { return count_; }
    int16_t capacity() const { return capacity_; }
    int16_t maximum() const { return maximum_; }
    // Null outside 0 .. count-1.
    cObjectEntry* entry(int32_t index) { return index >= 0 && index < count_ ? &entries_[index] : nullptr; }
    cObject* object(int32_t index) const { return index >= 0 && index < count_ ? entries_[index].object : nullptr; }
    // The entry at index, or outside the list a scratch entry that flag changes may touch
    // without effect on any object.
    cObjectEntry& entryOrScratch(int32_t index) { return index >= 0 && index < count_ ? entries_[index] : scratch_; }

    // The new object's index, or -1 when the list is full or cannot grow (the caller keeps the
    // object). Reuses the first entry whose taken bit is clear, except while the document's
    // marking pass after a read or paste is pending: those entries may still be live, so it
    // appends then.
    int32_t add(cObject* object);
    void clear();
    // Room for n more entries; false (the list unchanged) for a negative n, beyond 32767
    // entries, or when memory runs out.
    bool grow(int32_t n);

    // The document's marking pass: set both bits of every entry its text refers to, clear the
    // placed bit of those whose text went, then finish it.
    void setEntryBits(int32_t index, uint8_t bits);
    void finishMarking() { markingPending_ = false; }
    bool markingPending() const { return markingPending_; }

    // The section: tag 10, i16 count, the entry records. Answer 1 when the stream's status is
    // clear at the end; reading refuses a damaged section with the status set, keeping the
    // objects read before it.
    int32_t read(cFileStream& s);
    int32_t write(cFileStream& s);
    int32_t writeWithData(cFileStream& s);

    // Tape forms of the listed objects (index, type byte and tape form, or 0 for an index
    // outside the list or an entry without an object) and their size.
    cTape& copyToTape(cTape& t, const int16_t* indices, int32_t n);
    uint32_t selectionTapeSize(const int16_t* indices, int32_t n);
    // Reads n objects from a clipboard tape: with append they become new entries at the end,
    // neither taken nor placed; otherwise they are read and dropped. 1 when the tape's status
    // is clear.
    int32_t pasteFromTape(cTape& t, int32_t n, int32_t append);

    // Questions forwarded to the objects, in entry order.
    void remeasureAll();
    void bindAll(cExModule* module);
    void clearVariableMarks();
    void checkDataChanged();
    void colorsChanged();
    int32_t updateSizes();
    int32_t anyNeedsResize();
    int32_t hasDataViewer();
    int32_t refersToVariable(const char* function, const char* variable);

private:
    int32_t writeSection(cFileStream& s, bool withData);
    void dropSpare();
    template <class F> void forEachObject(F f);
    template <class F> int32_t anyPlaced(F f);

    cDocInfo* owner_ = nullptr;
    cObjectEntry* entries_ = nullptr;
    cObjectEntry spare_;
    cObjectEntry scratch_;
    int16_t maximum_ = maximumEntries;
    int16_t capacity_ = 0;
    int16_t count_ = 0;
    bool markingPending_ = false;
};
