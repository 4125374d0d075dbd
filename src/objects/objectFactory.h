// The object factory: a registry of the kinds of embedded objects keyed by type id, searched
// in a fixed order (number viewer, table, graph, image, picture, equation), which turns a type
// byte read from a file or tape into a new object of that kind and lets it read itself.
#pragma once
#include <cstdint>

#include "objects/cObject.h"

class cDocInfo;
class cFileStream;
class cTape;
class zBitmap;
struct zMetafilePict;

// One entry of a document's object list: the object (owned, may be null) and its bits.
struct cObjectEntry {
    cObject* object = nullptr;
    uint8_t flags = 0;
};
enum : uint8_t { objectEntryTaken = 1, objectEntryPlaced = 2 };

// How a kind is made. makeForDocument builds the object for a document with no default
// set-up (null when its block cannot be allocated); makePrototype builds one without a
// document, which only answers typeId and consumes a tape form. writeNumberedRtf, where a kind
// has one (equations), writes the object as an RTF picture that shows its item number.
// makeWithDefaults, where a kind has one (the viewers), builds a new object with the default
// settings, as the Insert menu makes it before its dialog opens.
// makeFromPicture, where a kind has one (pictures), makes an object of a pasted metafile (copied)
// or bitmap (taken over), sized to the document's page; null when memory runs out.
struct cObjectKind {
    uint8_t typeId = 0;
    cObject* (*makeForDocument)(cDocInfo* owner) = nullptr;
    cObject* (*makePrototype)() = nullptr;
    int32_t (*writeNumberedRtf)(cObject& object, cTape& out, int32_t number) = nullptr;
    cObject* (*makeWithDefaults)(cDocInfo* owner) = nullptr;
    cObject* (*makeFromPicture)(cDocInfo* owner, const zMetafilePict* metafile, zBitmap* bitmap) = nullptr;
};

// Registers a kind, replacing one of the same type id; false for type id 0 or missing makers.
bool registerObjectKind(const cObjectKind& kind);
void unregisterObjectKind(uint8_t typeId);
// The kind of a type id, or null.
const cObjectKind* findObjectKind(uint8_t typeId);

// One entry record of a file section: the type byte, then the object's file form; type 0 is
// an empty entry. Answers 1 when the stream's status is clear. A type byte of no kind, an object
// that cannot be allocated or one that fails to read cannot be passed over (its length is its
// kind's to know): the entry stays empty, the stream's status is set and 0 is answered.
int32_t readObjectFromFile(cObjectEntry& entry, cFileStream& s, cDocInfo* owner);
// The same from a tape. When the object cannot be allocated a prototype of its kind consumes
// the form, so the tape stays in step; a type byte of no kind, or a form that fails to read,
// sets the tape's status. Answers 1 when the tape's status is clear.
int32_t readObjectFromTape(cObjectEntry& entry, cTape& t, cDocInfo* owner);
int32_t writeObjectToFile(const cObjectEntry& entry, cFileStream& s);
int32_t writeObjectWithDataToFile(const cObjectEntry& entry, cFileStream& s);
cTape& writeObjectToTape(const cObjectEntry& entry, cTape& t);
uint32_t objectTapeSize(const cObjectEntry& entry);
