// The kinds' registry and the entry records of the object-list section and clipboard tapes.
#include "objects/objectFactory.h"

#include <array>

#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
// Kinds are searched in this order; ids outside it (test kinds) come after.
constexpr std::array<uint8_t, 6> searchOrder = {objectTypeNumber, objectTypeTable,   objectTypeGraph,
                                                objectTypeImage,  objectTypePicture, objectTypeEquation};
// The first six slots belong to the ids of searchOrder by position; the other ten are filled by
// further ids as they register.
constexpr size_t slotCount = 16;

struct registry {
    std::array<cObjectKind, slotCount> slots{};
};

size_t slotOf(uint8_t typeId) {
    for (size_t i = 0; i < searchOrder.size(); ++i)
        if (searchOrder[i] == typeId) return i;
    // One past the last slot means that the id has no fixed place; test for it before using the
    // result as an index.
    return slotCount;
}

// The registry is built on the first call, so a kind can register from a static initialiser in
// another source file whatever the order they run in.
registry& kinds() {
    // Each kind registers itself at start-up (the graph, the viewers, equations).
    static registry r;
    return r;
}

}  // namespace

bool registerObjectKind(const cObjectKind& kind) {
    // Type 0 marks a free slot here and an empty entry on file, so no kind may use it.
    if (kind.typeId == 0 || !kind.makeForDocument || !kind.makePrototype) return false;
    auto& slots = kinds().slots;
    size_t slot = slotOf(kind.typeId);
    if (slot == slotCount) {
        // Looks for the same id before taking a free slot. Otherwise an id could land in a gap
        // left by an earlier removal and be registered twice.
        for (size_t i = searchOrder.size(); i < slotCount && slot == slotCount; ++i)
            if (slots[i].typeId == kind.typeId) slot = i;
        for (size_t i = searchOrder.size(); i < slotCount && slot == slotCount; ++i)
            if (slots[i].typeId == 0) slot = i;
        if (slot == slotCount) return false;
    }
    slots[slot] = kind;
    return true;
}

void unregisterObjectKind(uint8_t typeId) {
    // The slot is emptied in place and the others do not move, but a pointer from findObjectKind
    // to this kind now sees a blank record.
    for (auto& k : kinds().slots)
        if (k.typeId == typeId && typeId != 0) k = cObjectKind{};
}

const cObjectKind* findObjectKind(uint8_t typeId) {
    // Without this test, id 0 would match the first free slot.
    if (typeId == 0) return nullptr;
    for (const auto& k : kinds().slots)
        if (k.typeId == typeId) return &k;
    return nullptr;
}

int32_t readObjectFromFile(cObjectEntry& entry, cFileStream& s, cDocInfo* owner) {
    // A stream that has already failed leaves the entry's old object alone; past this point the
    // old object is deleted whatever the outcome.
    if (!s.good()) return 0;
    delete entry.object;
    entry.object = nullptr;
    uint8_t type = 0;
    s.readByte(type);
    if (!s.good()) return 0;
    if (type == 0) return 1;
    const cObjectKind* kind = findObjectKind(type);
    cObject* object = kind ? kind->makeForDocument(owner) : nullptr;
    if (!object) {
        s.setFailed();
        return 0;
    }
    // The object goes into the entry only after a complete read, so the entry never holds a
    // half-read one.
    if (!object->readFile(s) || !s.good()) {
        delete object;
        s.setFailed();
        return 0;
    }
    entry.object = object;
    return 1;
}

int32_t readObjectFromTape(cObjectEntry& entry, cTape& t, cDocInfo* owner) {
    // Unlike the file form, this drops the old object even if the tape has already failed.
    delete entry.object;
    entry.object = nullptr;
    uint8_t type = 0;
    t.readByte(type);
    // An empty entry answers 1 and a failed read of the type byte answers 0.
    if (type == 0 || !t.good()) return t.good();
    const cObjectKind* kind = findObjectKind(type);
    if (!kind) {
        t.setFailed();
        return 0;
    }
    cObject* object = kind->makeForDocument(owner);
    if (!object) {
        // Read and dropped, so that the objects after it are read in step.
        cObject* prototype = kind->makePrototype();
        if (prototype) prototype->readTape(t);
        else t.setFailed();
        delete prototype;
        return t.good();
    }
    object->readTape(t);
    if (!t.good()) {
        delete object;
        return 0;
    }
    entry.object = object;
    return 1;
}

namespace {
// Both file forms start with the same type byte; withData only chooses which of the object's
// writers follows. The entry's flags are not written.
int32_t writeEntry(const cObjectEntry& entry, cFileStream& s, bool withData) {
    if (!s.good()) return 0;
    if (!entry.object) {
        s.writeByte(0);
        return s.good();
    }
    s.writeByte(entry.object->typeId());
    const int32_t ok = withData ? entry.object->writeFileWithData(s) : entry.object->writeFile(s);
    return ok && s.good();
}
}  // namespace

int32_t writeObjectToFile(const cObjectEntry& entry, cFileStream& s) { return writeEntry(entry, s, false); }
int32_t writeObjectWithDataToFile(const cObjectEntry& entry, cFileStream& s) { return writeEntry(entry, s, true); }

cTape& writeObjectToTape(const cObjectEntry& entry, cTape& t) {
    if (!entry.object) return t.writeByte(0);
    t.writeByte(entry.object->typeId());
    return entry.object->writeTape(t);
}

// The extra byte is the type byte, so this must stay in step with writeObjectToTape: an object of
// 40 bytes takes 41, an empty entry 1.
uint32_t objectTapeSize(const cObjectEntry& entry) { return entry.object ? entry.object->tapeSize() + 1 : 1; }
