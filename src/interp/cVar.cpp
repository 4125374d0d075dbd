/*
 * Builds, converts, copies and stores variables, each made of a type, a rank, a size table and one
 * value object. The value needs the size table to release itself, so the value goes first and the
 * table after it, wherever both are dropped. Failures travel through the caller's status word: the
 * first error stays, and most steps do nothing once an error stands there, so several can run in a
 * row with one check at the end. Conversions between real and complex hand number blocks from the
 * old value object to the new one where they can. The stored form has one writer and one reader,
 * shared by tapes and files, and the reader checks sizes against limits and the bytes left before
 * it allocates a value.
 */
#include "interp/cVar.h"

#include <algorithm>
#include <cstring>

#include "interp/cVarElements.h"
#include "platform/heap.h"
#include "platform/numberText.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/newData.h"
#include "values/runErrors.h"

namespace {

// A failure code replaces warnings but never an error already set.
void failWith(int32_t* status, int32_t code) {
    if (!isStopping(*status)) *status = code;
}

// The table belongs to the caller, to be freed with globalFree. Without given sizes it is filled
// with zeros, so a variable made that way starts as an empty array.
uint32_t* copySizes(const uint32_t* sizes, int8_t rank) {
    auto* table = static_cast<uint32_t*>(globalAlloc(size_t(rank) * sizeof(uint32_t), false));
    if (!table) return nullptr;
    if (sizes) std::memcpy(table, sizes, size_t(rank) * sizeof(uint32_t));
    else std::memset(table, 0, size_t(rank) * sizeof(uint32_t));
    return table;
}

// The value kind that holds a variable of this type and rank; false when none does.
bool valueKindFor(int8_t type, int8_t rank, cDataKind* kind) {
    // The element type plays no part from rank 2 up: every such value is a dataArray, and
    // allocData passes the type on to buildLeafTables afterwards.
    if (rank >= 2) { *kind = cDataKind::dataArray; return true; }
    if (rank == 1) {
        switch (type) {
        case typeString: *kind = cDataKind::stringArray; return true;
        case typeBool: *kind = cDataKind::boolArray; return true;
        case typeNumeric: *kind = cDataKind::realArray; return true;
        case typeComplex: *kind = cDataKind::complexArray; return true;
        case typeStructure: *kind = cDataKind::boolArray; return true;  // a raw byte block
        default: return false;
        }
    }
    // A structure has a kind at rank 1 but none here; allocData then has no value object and ends
    // with errMemory.
    if (rank == 0) {
        switch (type) {
        case typeString: *kind = cDataKind::string; return true;
        case typeBool: *kind = cDataKind::boolean; return true;
        case typeNumeric: *kind = cDataKind::real; return true;
        case typeComplex: *kind = cDataKind::complex; return true;
        default: return false;
        }
    }
    return false;
}

// The compiler's Integer and Imaginary are Numeric and Complex at run time.
int8_t runTimeType(int8_t type) {
    if (type == typeInteger) return typeNumeric;
    if (type == typeImaginary) return typeComplex;
    return type;
}

// The value part of the stored form, on a tape or on a file.
void writeValue(const cData* value, const uint32_t* dims, cTape& tape) { value->writeTape(dims, tape); }
void writeValue(const cData* value, const uint32_t* dims, cFileStream& stream) {
    // Reports the failed write through the stream itself, so that writeForm's callers learn of it
    // from status(), as they do with a tape.
    if (!value->writeFile(dims, stream)) stream.setFailed();
}
void readValue(cData* value, const uint32_t* dims, cTape& tape) { value->readTape(dims, tape); }
uint64_t bytesLeft(cTape& tape) { return tape.remaining(); }
uint64_t bytesLeft(cFileStream& stream) { return uint64_t(stream.remaining()); }

// The fewest bytes one element of the type takes in the stored form.
uint64_t leastStoredBytes(int8_t type) {
    // Lets readForm test a claimed element count against the bytes left: 1000 numeric elements
    // need at least 8000. A result of 0 means that test cannot bound the count, and readForm
    // applies emptyTableLimit instead.
    switch (type) {
        case typeString: return 3;  // u16 length and the NUL
        case typeNumeric: return 8;
        case typeComplex: return 16;
        case typeBool: return 1;
        default: return 0;
    }
}

// An empty array keeps its table of sub-arrays: from stored bytes, at most this many.
constexpr uint64_t emptyTableLimit = 65536;
void readValue(cData* value, const uint32_t* dims, cFileStream& stream) {
    if (!value->readFile(dims, stream)) stream.setFailed();
}

}  // namespace

// Being noexcept, this may return null, and the new expression then skips the constructor and
// yields null. The null tests after each "new cVar" depend on that.
void* cVar::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }

void cVar::operator delete(void* block) noexcept { globalFree(block); }

// The copy is the caller's to free with globalFree. Null comes back both for a null text and when
// memory runs out.
char* cVar::makeName(const char* text) {
    if (!text) return nullptr;
    size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(globalAlloc(n, false));
    if (copy) std::memcpy(copy, text, n);
    return copy;
}

// A constructor has no result to fail with, so the caller must look at status afterwards. If an
// error already stands there, the object stays without sizes and value.
cVar::cVar(int8_t kind_, int8_t type_, int8_t rank_, const uint32_t* sizes, int32_t* status)
    : kind(kind_), type(type_), rank(rank_) {
    if (isStopping(*status)) return;
    if (rank > 0) {
        dims = copySizes(sizes, rank);
        if (!dims) { failWith(status, errMemory); return; }
    }
    // A function variable never gets a value object here, only sizes. storesData answers for it by
    // type alone, and writeForm writes its sizes without a value.
    if (type == typeFunction) {
        flags |= varStoresData;
        return;
    }
    allocData(status);
}

cVar::~cVar() {
    // dropData must come before freeDims, because releasing the value reads the size table.
    dropData();
    freeDims();
    freeName();
}

void cVar::freeName() {
    globalFree(name);
    name = nullptr;
}

void cVar::freeDims() {
    globalFree(dims);
    dims = nullptr;
}

// Frees the value only. Sizes, rank, type and flags stay as they are, which lets allocData replace
// a value while keeping the table it is about to use.
void cVar::dropData() {
    if (!data) return;
    data->release(dims);
    data->destroy();
    data = nullptr;
}

// On success the text belongs to the new variable and *nameText is null, except for a string
// constant, whose text stays with the caller. Only constants get a value here; other declarations
// carry type and rank with neither sizes nor value. If the variable itself can't be allocated, the
// caller still owns the text.
cVar* cVar::cVarFromDeclaration(char** nameText, int8_t kind_, int8_t type_, int8_t rank_, int32_t* status) {
    if (isStopping(*status)) return nullptr;
    cVar* v = new cVar;
    if (!v) { failWith(status, errMemory); return nullptr; }
    v->kind = kind_;
    v->type = runTimeType(type_);
    v->rank = rank_;
    v->name = *nameText;
    if (kind_ == varConstant) {
        v->flags |= varStoresData;
        // The literal is parsed from the name field, so the name has to be set before this call
        // and may be cleared only after it.
        v->setLiteralValue(status);
        // A string literal's text is its value: the record keeps it and the variable has no name.
        if (v->type == typeString) v->name = nullptr;
        else *nameText = nullptr;
    } else {
        *nameText = nullptr;
    }
    // Deleting the variable also frees a text it has taken over; *nameText is already null in that
    // case, so the text isn't freed twice.
    if (isStopping(*status)) {
        delete v;
        return nullptr;
    }
    return v;
}

// Makes a variable with a type but no value. Status may be null here, and an error already in it
// doesn't stop the allocation.
cVar* cVar::cVarOfType(int8_t type_, int32_t* status) {
    cVar* v = new cVar;
    if (!v) {
        if (status) failWith(status, errMemory);
        return nullptr;
    }
    v->type = type_;
    return v;
}

// Copies the shape, not the values. Without a source the result is a numeric scalar that has no
// value yet, and type_ is ignored.
cVar* cVar::cVarShapedLike(const cVar* source, int8_t type_, int32_t* status) {
    if (isStopping(*status)) return nullptr;
    if (source && source->rank > 0 && !source->dims) { failWith(status, errInternal); return nullptr; }
    cVar* v = new cVar;
    if (!v) { failWith(status, errMemory); return nullptr; }
    if (!source) {
        v->kind = varComputed;
        v->type = typeNumeric;
        return v;
    }
    v->kind = (type_ >= typeInteger && source->kind == varLinear) ? varLinear : varComputed;
    v->type = type_;
    v->rank = source->rank;
    if (v->rank > 0) {
        v->dims = copySizes(source->dims, v->rank);
        if (!v->dims) failWith(status, errMemory);
    }
    // If the size table could not be copied, status is already an error and allocData returns at
    // once; the check below serves both failures.
    v->allocData(status);
    if (isStopping(*status)) {
        delete v;
        return nullptr;
    }
    return v;
}

// Each size is the larger of the source's and the given one: a 3 by 5 source with sizes 4 and 2
// gives 4 by 5. The sizes array must have as many entries as the source has rank. The kind depends
// on the source's type here, whereas cVarShapedLike tests the requested type.
cVar* cVar::cVarShapedLikeMax(const cVar* source, int8_t type_, const uint32_t* sizes, int32_t* status) {
    if (isStopping(*status)) return nullptr;
    if (!source) return cVarShapedLike(nullptr, type_, status);
    if (source->rank > 0 && !source->dims) { failWith(status, errInternal); return nullptr; }
    cVar* v = new cVar;
    if (!v) { failWith(status, errMemory); return nullptr; }
    v->kind = (source->type >= typeInteger && source->kind == varLinear) ? varLinear : varComputed;
    v->type = type_;
    v->rank = source->rank;
    if (v->rank > 0) {
        v->dims = copySizes(source->dims, v->rank);
        if (!v->dims) failWith(status, errMemory);
        else if (sizes)
            for (int i = 0; i < v->rank; ++i) v->dims[i] = std::max(v->dims[i], sizes[i]);
    }
    v->allocData(status);
    if (isStopping(*status)) {
        delete v;
        return nullptr;
    }
    return v;
}

// Rank must be set before the call, and the entries are left for the caller to fill before
// anything reads them. An old value has to be dropped first, since it needs the old table for its
// release.
void cVar::allocDims(int32_t* status) {
    if (isStopping(*status)) return;
    freeDims();
    if (rank <= 0) return;
    dims = static_cast<uint32_t*>(globalAlloc(size_t(rank) * sizeof(uint32_t), false));
    if (!dims) failWith(status, errMemory);
}

// Expects type, rank and, above rank 0, a filled size table. On an error the variable ends without
// a value and, unless it is a function, without sizes.
void cVar::allocData(int32_t* status) {
    if (isStopping(*status)) return;
    dropData();  // an old value is never left behind unowned
    // Sizes may come from outside bytes (stored records, library declarations): the count of
    // elements meets the limit before anything is made for them.
    if (rank > 0 && dims && varel::elementCount(dims, rank) > varMaxElements) {
        failWith(status, errCapacity);
        if (type != typeFunction) freeDims();
        return;
    }
    cDataKind valueKind;
    if (valueKindFor(type, rank, &valueKind) && (rank == 0 || dims))
        data = newData(valueKind, dims, true, status);
    // An error that newData has put in status stays; errMemory only fills in where none was set.
    // This branch also catches a type without a value kind and an array without sizes.
    if (!data || !data->hasStorage()) failWith(status, errMemory);
    else if (rank > 1) data->buildLeafTables(dims, rank, type, status);
    if (isStopping(*status)) {
        // Sizes and value go together: a variable that could not be built keeps neither.
        releaseData();
        // Still needed after releaseData, which returns early when there is no value and then
        // leaves the table in place.
        if (type != typeFunction) freeDims();
    }
}

// Goes further than dropData: the sizes go too and the variable is marked as changed. With no
// value it does nothing at all, so callers that want the table gone in every case call freeDims as
// well.
void cVar::releaseData() {
    if (!data) return;
    dropData();
    if (type != typeFunction) freeDims();
    flags |= varChanged;
}

void cVar::zeroData() {
    if (!data) return;
    data->zero(dims);
    flags |= varChanged;
}

int cVar::shapeDiffers(const cVar* a, const cVar* b) {
    if (a->rank != b->rank) return 1;
    if (a->rank <= 0) return 0;
    // With a table missing, the shapes count as equal only when both are missing.
    if (!a->dims || !b->dims) return a->dims != b->dims;
    for (int i = 0; i < a->rank; ++i)
        if (a->dims[i] != b->dims[i]) return 1;
    return 0;
}

// Turns the variable into a scalar whatever it was before. True means that data exists and has
// storage, so callers may set the value without a further test. On failure the old value is gone,
// and rank and type are already the new ones.
bool cVar::makeScalar(cDataKind valueKind, int8_t newType, int32_t* status) {
    dropData();
    freeDims();
    rank = 0;
    type = newType;
    data = newData(valueKind, nullptr, true, status);
    if (!data || !data->hasStorage()) {
        failWith(status, errMemory);
        dropData();
        return false;
    }
    return true;
}

// Does nothing without a name. makeScalar drops value and sizes but not the name, so the text can
// still be read after it.
void cVar::setLiteralValue(int32_t* status) {
    if (isStopping(*status) || !name) return;
    switch (type) {
    case typeString:
        if (makeScalar(cDataKind::string, type, status)) data->setString(cString(name));
        break;
    case typeNumeric:
        if (makeScalar(cDataKind::real, type, status)) data->setReal(numberFromText(name, std::strlen(name)));
        break;
    case typeComplex:
        if (makeScalar(cDataKind::complex, type, status)) {
            // A complex literal is purely imaginary: the text 2.5 gives real part 0 and imaginary
            // part 2.5.
            data->setReal(0.0);
            data->setImag(numberFromText(name, std::strlen(name)));
        }
        break;
    default:
        dropData();
        freeDims();
        rank = 0;
        break;
    }
    // Reached with no value when the type has no literal form, or when makeScalar has failed; in
    // the second case an error already set stays.
    if (!data) failWith(status, errMemory);
}

void cVar::initTrue(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    const uint8_t one = 1;
    if (makeScalar(cDataKind::boolean, typeBool, status)) data->setBool(&one);
}

void cVar::initFalse(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    const uint8_t none = 0;
    if (makeScalar(cDataKind::boolean, typeBool, status)) data->setBool(&none);
}

void cVar::initPi(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    if (makeScalar(cDataKind::real, typeNumeric, status)) data->setReal(3.141592653589793);
}

void cVar::initE(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    if (makeScalar(cDataKind::real, typeNumeric, status)) data->setReal(2.718281828459045);
}

void cVar::initMaxNum(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    if (makeScalar(cDataKind::real, typeNumeric, status)) data->setReal(1.7976931348623157e+308);
}

void cVar::initZero(int32_t* status) {
    if (isStopping(*status)) return;
    kind = varConstant;
    if (makeScalar(cDataKind::real, typeNumeric, status)) data->setReal(0.0);
}

void cVar::convertToComplex(int32_t* status) {
    if (isStopping(*status)) return;
    // From rank 2 up the leaves are converted in place and the type changes first, so an error can
    // leave the variable marked complex. At lower ranks a new value object replaces the old one.
    if (rank >= 2) {
        type = typeComplex;
        if (!data) { failWith(status, errMemory); return; }
        data->leavesToComplex(dims, rank, status);
        if (data->hasStorage() && !isStopping(*status))
            data->rebuildLeafTables(dims, rank, typeImaginary, status);
        return;
    }
    if (!data || !data->hasStorage()) {
        type = typeComplex;
        failWith(status, errMemory);
        return;
    }
    // The new object is made first: when memory runs out the variable keeps its values.
    if (rank == 0) {
        cData* value = newData(cDataKind::complex, nullptr, true, status);
        if (!value) { failWith(status, errMemory); return; }
        value->setReal(data->realValue());
        value->setImag(data->imagValue());
        dropData();
        data = value;
    } else {
        double* realPart = data->realBlock();
        if (!realPart || !dims) { failWith(status, errMemory); return; }
        cData* value = newData(cDataKind::complexArray, dims, false, status);
        if (!value) { failWith(status, errMemory); return; }
        // An empty array still asks for room for one double, so that a null result means memory
        // has run out and not that there was nothing to allocate.
        auto* imagPart = static_cast<double*>(globalAlloc(std::max<size_t>(dims[0], 1) * sizeof(double), true));
        if (!imagPart) {
            // The new object has adopted no block yet, so destroying it is enough; the variable
            // keeps its real values.
            value->destroy();
            failWith(status, errMemory);
            return;
        }
        value->adoptRealBlock(realPart);
        value->adoptImagBlock(imagPart);
        // The real block moves to the new object without copying. The old object must let go of it
        // before dropData, or that would free numbers the new one now uses.
        data->adoptRealBlock(nullptr);
        dropData();
        data = value;
    }
    type = typeComplex;
    if (!data->hasStorage()) failWith(status, errMemory);
}

void cVar::takeRealPart(int32_t* status) { takePart(false, status); }

void cVar::takeImagPart(int32_t* status) { takePart(true, status); }

// Keeps one part of a complex value as a numeric one and frees the other. Up to rank 1 the type
// changes only after the new value is in place, except when there was no value to begin with.
void cVar::takePart(bool imaginary, int32_t* status) {
    if (isStopping(*status)) return;
    if (rank >= 2) {
        type = typeNumeric;
        if (!data) { failWith(status, errMemory); return; }
        if (imaginary) data->leavesToImagPart(dims, rank, status);
        else data->leavesToRealPart(dims, rank, status);
        if (!isStopping(*status)) {
            if (imaginary) data->promoteImagLeafTable();
            else data->releaseImagLeafTable();
        }
        return;
    }
    if (!data || !data->hasStorage()) {
        type = typeNumeric;
        failWith(status, errMemory);
        return;
    }
    if (rank == 0) {
        cData* value = newData(cDataKind::real, nullptr, true, status);
        if (!value) { failWith(status, errMemory); return; }
        value->setReal(imaginary ? data->imagValue() : data->realValue());
        dropData();
        data = value;
    } else {
        double* part = imaginary ? data->imagBlock() : data->realBlock();
        // An array without the wanted block fails here with errMemory and keeps its type and
        // values.
        if (!part || !dims) { failWith(status, errMemory); return; }
        cData* value = newData(cDataKind::realArray, dims, false, status);
        if (!value) { failWith(status, errMemory); return; }
        value->adoptRealBlock(part);
        // Detached before the old value goes, which then frees only the other block.
        if (imaginary) data->adoptImagBlock(nullptr);
        else data->adoptRealBlock(nullptr);
        dropData();
        data = value;
    }
    type = typeNumeric;
    if (!data->hasStorage()) failWith(status, errMemory);
}

// The target is emptied before status is tested, so with an error already standing it ends with
// the source's type and rank but neither sizes nor value. Source must be another variable, and its
// name is not copied.
void cVar::copyFrom(const cVar* source, int32_t* status) {
    releaseData();
    freeDims();
    // A copy of a constant is an ordinary computed value; other kinds carry over.
    kind = source->kind == varConstant ? int8_t(varComputed) : source->kind;
    type = source->type;
    rank = source->rank;
    entryPoint = source->entryPoint;
    if (isStopping(*status)) return;
    if (rank > 0) {
        if (!source->dims) return;
        dims = copySizes(source->dims, rank);
        if (!dims) { failWith(status, errMemory); return; }
    }
    if (source->data) data = source->data->cloneWithTables(dims, rank, type, status);
}

cVar* cVar::clone(int32_t* status) const {
    if (isStopping(*status)) return nullptr;
    cVar* copy = nullptr;
    // A variable without storage has no value to copy, so its clone takes over the type alone, not
    // the rank or sizes.
    if (data && data->hasStorage()) {
        copy = new cVar;
        if (copy) copy->copyFrom(this, status);
        else failWith(status, errMemory);
    } else {
        copy = cVarOfType(type, status);
    }
    // Only errMemory discards the copy. With another code the caller still receives it and has to
    // look at status.
    if (*status == errMemory) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Only pointers change hands, so nothing can run out of memory. The target keeps its own name; the
// source loses its name and is left as an empty scalar that can still be deleted. Source must not
// be the target itself.
void cVar::moveFrom(cVar* source) {
    releaseData();
    freeDims();
    kind = source->kind;
    type = source->type;
    rank = source->rank;
    dims = source->dims;
    data = source->data;
    entryPoint = source->entryPoint;
    source->freeName();
    source->displayName = nullptr;
    source->dims = nullptr;
    source->data = nullptr;
    source->entryPoint = nullptr;
    source->rank = 0;
}

// Unlike moveFrom, this leaves the source its name and rank, and doesn't mark the target as
// changed.
void cVar::takeOverResult(cVar* source) {
    dropData();
    freeDims();
    kind = source->kind;
    type = source->type;
    rank = source->rank;
    dims = source->dims;
    data = source->data;
    entryPoint = source->entryPoint;
    // Borrowed, not owned: the pointer holds only as long as the source keeps its name.
    displayName = source->name;
    source->data = nullptr;
    source->dims = nullptr;
}

// --- stored form ---

bool cVar::storesData() const {
    // The flag alone is not enough: except for functions, a value with storage and, for arrays, a
    // size table must be there too, since writeForm uses both without testing the value again.
    if (!(flags & varStoresData)) return false;
    if (type == typeFunction) return true;
    return data && data->hasStorage() && (rank <= 0 || dims);
}

uint64_t cVar::tapeSize() const {
    // Must add up to what writeForm writes: a 2-byte length, the name with its NUL, then four
    // single bytes for flags, kind, type and rank. A variable named abc takes 2 + 4 + 4 = 10 bytes
    // before sizes and value; rank 2 adds 8 for the sizes.
    uint64_t size = 2 + (name ? std::strlen(name) + 1 : 0) + 4;
    if (storesData()) {
        size += 4 * uint64_t(std::max<int>(rank, 0));
        if (type != typeFunction) size += data->storedSize(dims);
    }
    return size;
}

template <class S>
void cVar::writeForm(S& s) const {
    // The length counts the NUL, which keeps a missing name (0) apart from an empty one (1). The
    // longest name that fits has 32766 characters.
    size_t length = name ? std::strlen(name) + 1 : 0;
    if (length > size_t(INT16_MAX)) {
        s.setFailed();  // the length field cannot describe it
        return;
    }
    putI16(s, int16_t(length));
    if (length) s.write(name, length);
    const bool full = storesData();
    // The flag is cleared in the record when no value follows. readForm goes by this bit, and
    // would otherwise take the bytes of the next record for sizes.
    putU8(s, uint8_t(full ? flags : uint8_t(flags & ~uint8_t(varStoresData))));
    putI8(s, kind);
    putI8(s, type);
    putI8(s, rank);
    if (!full) return;
    for (int i = 0; i < rank; ++i) putU32(s, dims ? dims[i] : 0u);
    if (type != typeFunction) writeValue(data, dims, s);
}

template <class S>
void cVar::readForm(S& s) {
    // The old contents go before anything is read, so a failed read doesn't bring them back.
    dropData();
    freeDims();
    freeName();
    displayName = nullptr;
    entryPoint = nullptr;
    flags = 0;
    kind = varUnset;
    type = 0;
    rank = 0;
    aux = 0;
    if (s.status() != 0) return;

    // A damaged record leaves an empty variable behind, never a half-built one.
    auto refuse = [&]() {
        dropData();
        freeDims();
        freeName();
        flags = 0;
        kind = varUnset;
        type = 0;
        rank = 0;
        s.setFailed();
    };

    int16_t length = 0;
    getI16(s, length);
    if (s.status() != 0) return;
    if (length < 0) { refuse(); return; }
    if (length > 0) {
        name = static_cast<char*>(globalAlloc(size_t(length), false));
        if (!name) { refuse(); return; }
        s.read(name, size_t(length));
        // The last byte must be the NUL, because strlen runs over the name later and would
        // otherwise leave the block.
        if (s.status() != 0 || name[length - 1] != '\0') { refuse(); return; }
    }
    uint8_t storedFlags = 0;
    int8_t storedKind = 0, storedType = 0, storedRank = 0;
    getU8(s, storedFlags);
    getI8(s, storedKind);
    getI8(s, storedType);
    getI8(s, storedRank);
    if (s.status() != 0) { refuse(); return; }
    if (storedRank < 0 || storedRank > varMaxRank) { refuse(); return; }
    flags = storedFlags;
    kind = storedKind;
    type = storedType;
    rank = storedRank;
    if (!(flags & varStoresData)) return;

    // The count of elements, and the product of the sizes before the last, which bounds the
    // sub-arrays. Sizes 4, 5, 0 give elements 4, 20, 0 and tables 4, then 20.
    uint64_t elements = 1, tables = 1;
    if (rank > 0) {
        dims = static_cast<uint32_t*>(globalAlloc(size_t(rank) * sizeof(uint32_t), false));
        if (!dims) { refuse(); return; }
        for (int i = 0; i < rank; ++i) {
            uint32_t size = 0;
            getU32(s, size);
            if (s.status() != 0) { refuse(); return; }
            // The product test below can't replace this one: after a size of 0 the product stays 0
            // and would let any later size through.
            if (size > varMaxElements) { refuse(); return; }
            elements *= size;
            if (elements > varMaxElements) { refuse(); return; }
            if (i + 1 < rank && elements > 0) tables = elements;
            dims[i] = size;
        }
    }
    if (type == typeFunction) return;
    // Counts come from the bytes themselves: the elements must be there before anything is
    // allocated for them, and an empty array may not ask for a large table of sub-arrays.
    if (elements * leastStoredBytes(type) > bytesLeft(s)) { refuse(); return; }
    // With no elements the byte test above needs 0 bytes and passes, so the table of sub-arrays
    // needs a bound of its own.
    if (elements == 0 && tables > emptyTableLimit) { refuse(); return; }
    // Elements that store nothing (files) are bounded as an empty array's table is.
    if (leastStoredBytes(type) == 0 && elements > emptyTableLimit) { refuse(); return; }
    // allocData reports by code, while the stream only knows that it has failed; refuse turns the
    // one into the other.
    int32_t status = 0;
    allocData(&status);
    if (isStopping(status) || !data) { refuse(); return; }
    readValue(data, dims, s);
    if (s.status() != 0) refuse();
}

bool cVar::writeTape(cTape& tape) const {
    writeForm(tape);
    return tape.status() == 0;
}

// False also when the tape had already failed before the call; the variable is then empty,
// whatever it held.
bool cVar::readTape(cTape& tape) {
    readForm(tape);
    return tape.status() == 0;
}

bool cVar::writeFile(cFileStream& stream) const {
    writeForm(stream);
    return stream.status() == 0;
}

bool cVar::readFile(cFileStream& stream) {
    readForm(stream);
    return stream.status() == 0;
}
