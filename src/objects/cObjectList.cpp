// The object list: adding with stable indices, growth, the file section, tape copies and
// pastes, and the questions forwarded to the objects.
#include "objects/cObjectList.h"

#include <cstring>

#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

// Keeps the document's objects in one growable block of entries and deletes an object when its
// entry is reused or the list is cleared. Entries arrive through add, which marks them taken and
// placed, or through read and pasteFromTape, which leave both bits clear and hold off reuse until
// finishMarking. Section writing and the questions built on anyPlaced go by the placed bit, so the
// marking pass has to come before them. The spare entry stands in, empty, where there is no object
// to write; clear leaves it alone, hence its own drop here.
cObjectList::~cObjectList() {
    clear();
    dropSpare();
}

void cObjectList::dropSpare() {
    delete spare_.object;
    spare_ = cObjectEntry{};
}

void cObjectList::clear() {
    for (int16_t i = 0; i < count_; ++i) delete entries_[i].object;
    globalFree(entries_);
    entries_ = nullptr;
    capacity_ = 0;
    count_ = 0;
    markingPending_ = false;
}

bool cObjectList::grow(int32_t n) {
    if (n < 0) return false;
    const int32_t wanted = int32_t(count_) + n;
    if (capacity_ >= wanted) return true;
    if (wanted > 32767) return false;
    auto* grown = static_cast<cObjectEntry*>(globalAlloc(sizeof(cObjectEntry) * size_t(wanted), true));
    if (!grown) return false;
    for (int32_t i = 0; i < wanted; ++i) grown[i] = cObjectEntry{};
    // Only the pointers move, so the old block is freed without deleting any object. An entry
    // pointer or reference fetched before a successful enlargement dangles afterwards and must be
    // fetched again.
    for (int16_t i = 0; i < count_; ++i) grown[i] = entries_[i];
    globalFree(entries_);
    entries_ = grown;
    capacity_ = int16_t(wanted);
    return true;
}

int32_t cObjectList::add(cObject* object) {
    if (!markingPending_) {
        for (int16_t i = 0; i < count_; ++i) {
            cObjectEntry& e = entries_[i];
            if (e.flags & objectEntryTaken) continue;
            // Adding the very object the entry still holds must not delete it.
            if (e.object != object) delete e.object;
            e.object = object;
            e.flags = objectEntryTaken | objectEntryPlaced;
            return i;
        }
    }
    // The maximum stops appending only: read and pasteFromTape are bounded by grow's 32767
    // instead, and a list of 12000 entries read from a file still takes a new object in a free
    // entry.
    if (count_ >= maximum_) return -1;
    if (count_ == capacity_ && !grow(growthStep)) return -1;
    cObjectEntry& e = entries_[count_];
    const int32_t index = count_++;
    if (e.object != object) delete e.object;
    e.object = object;
    // A null object leaves the taken bit clear, so a later add can fill this entry.
    e.flags = object ? uint8_t(objectEntryTaken | objectEntryPlaced) : uint8_t(0);
    return index;
}

void cObjectList::setEntryBits(int32_t index, uint8_t bits) {
    // Replaces both bits instead of adding to them: objectEntryTaken alone protects the entry from
    // reuse by add, yet the section stores it as empty.
    if (cObjectEntry* e = entry(index)) e->flags = uint8_t(bits & (objectEntryTaken | objectEntryPlaced));
}

int32_t cObjectList::read(cFileStream& s) {
    clear();
    uint8_t tag = 0;
    s.readByte(tag);
    if (!s.good()) return 0;
    if (tag != sectionTag) {
        s.setFailed();
        return 0;
    }
    int16_t n = 0;
    getI16(s, n);
    if (!s.good()) return 0;
    // Every entry takes at least its type byte, which bounds the count by what the file holds.
    if (n < 0 || int64_t(n) > s.remaining() || !grow(n)) {
        s.setFailed();
        return 0;
    }
    markingPending_ = true;
    for (int16_t i = 0; i < n; ++i) {
        // The entry counts only once it has been read: a failure at the third leaves count_ at 2,
        // with the first two objects in the list.
        cObjectEntry& e = entries_[count_];
        if (!readObjectFromFile(e, s, owner_)) return 0;
        e.flags = 0;
        ++count_;
    }
    return s.good();
}

int32_t cObjectList::writeSection(cFileStream& s, bool withData) {
    putU8(s, sectionTag);
    putI16(s, count_);
    dropSpare();
    for (int16_t i = 0; i < count_; ++i) {
        const cObjectEntry& e = entries_[i];
        // Entries that are not placed are written as empty ones instead of being skipped, because
        // the text refers to objects by index. With the middle of three unplaced, the count is
        // still 3 and index 2 still names the last.
        const cObjectEntry& written = (e.flags & objectEntryPlaced) ? e : spare_;
        if (withData) writeObjectWithDataToFile(written, s);
        else writeObjectToFile(written, s);
    }
    return s.good();
}

int32_t cObjectList::write(cFileStream& s) { return writeSection(s, false); }
int32_t cObjectList::writeWithData(cFileStream& s) { return writeSection(s, true); }

cTape& cObjectList::copyToTape(cTape& t, const int16_t* indices, int32_t n) {
    dropSpare();
    for (int32_t i = 0; i < n; ++i) {
        const cObjectEntry* e = entry(indices[i]);
        writeObjectToTape(e ? *e : spare_, t);
    }
    return t;
}

// Agrees with copyToTape only while spare_ is empty; pasteFromTape, which alone fills it, drops it
// before returning.
uint32_t cObjectList::selectionTapeSize(const int16_t* indices, int32_t n) {
    uint32_t size = 0;
    for (int32_t i = 0; i < n; ++i) {
        const cObjectEntry* e = entry(indices[i]);
        size += objectTapeSize(e ? *e : spare_);
    }
    return size;
}

int32_t cObjectList::pasteFromTape(cTape& t, int32_t n, int32_t append) {
    if (n <= 0) return t.good();
    // When room cannot be made, the records are still read below to move the tape past them, so
    // the answer can be 1 with nothing added; count() tells the difference.
    if (append && grow(n)) {
        markingPending_ = true;
        for (int32_t i = 0; i < n; ++i) {
            cObjectEntry& e = entries_[count_];
            const int32_t ok = readObjectFromTape(e, t, owner_);
            e.flags = 0;
            if (!ok) return 0;
            ++count_;
        }
        return t.good();
    }
    for (int32_t i = 0; i < n && t.good(); ++i) readObjectFromTape(spare_, t, owner_);
    dropSpare();
    return t.good();
}

// Visits unplaced objects too, so one whose text undo brings back has also been remeasured and
// bound.
template <class F>
void cObjectList::forEachObject(F f) {
    for (int16_t i = 0; i < count_; ++i)
        if (entries_[i].object) f(*entries_[i].object);
}

// Stops at the first object for which f answers true; callers that must reach every placed object
// answer false throughout.
template <class F>
int32_t cObjectList::anyPlaced(F f) {
    for (int16_t i = 0; i < count_; ++i) {
        const cObjectEntry& e = entries_[i];
        if ((e.flags & objectEntryPlaced) && e.object && f(*e.object)) return 1;
    }
    return 0;
}

void cObjectList::remeasureAll() { forEachObject([](cObject& o) { o.remeasure(); }); }
void cObjectList::bindAll(cExModule* module) { forEachObject([&](cObject& o) { o.bindVariables(module); }); }
void cObjectList::clearVariableMarks() { forEachObject([](cObject& o) { o.clearVariableMarks(); }); }

void cObjectList::checkDataChanged() {
    anyPlaced([](cObject& o) {
        o.checkRefresh();
        return false;
    });
}

void cObjectList::colorsChanged() {
    anyPlaced([](cObject& o) {
        o.colorsChanged();
        return false;
    });
}

int32_t cObjectList::updateSizes() {
    int32_t changed = 0;
    anyPlaced([&](cObject& o) {
        // Answering true here would end the walk and leave the later objects without their size
        // update.
        if (o.updateSize()) changed = 1;
        return false;
    });
    return changed;
}

int32_t cObjectList::anyNeedsResize() { return anyPlaced([](cObject& o) { return o.needsResize() != 0; }); }
int32_t cObjectList::hasDataViewer() { return anyPlaced([](cObject& o) { return o.isDataViewer() != 0; }); }
int32_t cObjectList::refersToVariable(const char* function, const char* variable) {
    return anyPlaced([&](cObject& o) { return o.refersTo(function, variable) != 0; });
}
