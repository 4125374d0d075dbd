/*
 * Implements a table of strings and, beside it, an optional table of raw pointers to their
 * characters. A change to a string can move its buffer, so the methods that change elements renew
 * the matching pointers afterwards, singly through refreshPointer or in bulk through
 * refreshPointers. The element count comes in with each call as dims and must not exceed the
 * strings the table holds; tableCount_ and pointerCount_ record what was really allocated.
 * Operands are read through cData, so scalars and arrays can be mixed, and the field forms come
 * from strForms in the scalar's code.
 */
#include "values/cStrArray.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>

#include "platform/heap.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/arrayOperands.h"
#include "values/cDataFile.h"
#include "values/cStr.h"
#include "values/numeric/inputReader.h"
#include "values/runErrors.h"
#include "values/stringRules.h"

// Makes at least one string even for a count of 0, so that strings_[0], which the scalar forms use
// without a check, exists whenever there is a table. The memory is raw, so each string is
// constructed in place.
cString* cStrArray::newTable(uint32_t count) {
    auto* t = static_cast<cString*>(globalAlloc(sizeof(cString) * std::max<size_t>(count, 1), false));
    if (!t) return nullptr;
    for (uint32_t i = 0; i < std::max<uint32_t>(count, 1); ++i) new (&t[i]) cString();
    return t;
}

// The count must be the one given to newTable. The same minimum of one applies, otherwise the
// single string of a zero-count table would not be destroyed. Destructors are called by hand
// because globalFree only returns the memory.
void cStrArray::freeTable(cString* table, uint32_t count) {
    if (!table) return;
    for (uint32_t i = 0; i < std::max<uint32_t>(count, 1); ++i) table[i].~cString();
    globalFree(table);
}

cStrArray* cStrArray::make(uint32_t count, bool withPointers, int32_t* status) {
    auto* a = new cStrArray;
    if (!a) {
        if (status) *status = errMemory;
        return nullptr;
    }
    a->strings_ = newTable(count);
    // Has to be set before the pointer table is built, because rebuildPointerTable takes no more
    // strings than tableCount_ says.
    a->tableCount_ = count;
    int32_t st = 0;
    if (a->strings_ && withPointers) a->rebuildPointerTable(count, &st);
    // Covers both failures, no strings or no pointers, so a caller never receives an array with
    // only half of what it asked for.
    if (!a->strings_ || st == errMemory) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    return a;
}

cStrArray::~cStrArray() {
    freeTable(strings_, tableCount_);
    globalFree(pointers_);
}

// Does nothing for an array without a pointer table. Only the first countOf(dims) entries are
// renewed, and never more than the pointer table has: 3 treated elements with 5 pointers leave
// entries 3 and 4 as they are.
void cStrArray::refreshPointers(const uint32_t* dims) {
    if (!strings_ || !pointers_) return;
    const uint32_t n = std::min(countOf(dims), pointerCount_);
    for (uint32_t i = 0; i < n; ++i) pointers_[i] = strings_[i].buffer();
}

// The old table goes first, so a failure leaves no pointer table, with pointerCount_ 0 to match;
// the strings are not touched.
void cStrArray::rebuildPointerTable(uint32_t count, int32_t* status) {
    globalFree(pointers_);
    pointers_ = static_cast<char**>(globalAlloc(sizeof(char*) * std::max<size_t>(count, 1), true));
    pointerCount_ = pointers_ ? count : 0;
    if (!pointers_) {
        if (status) *status = errMemory;
        return;
    }
    uint32_t counter = 0;
    // Should the strings be fewer than the entries asked for, only the existing strings are
    // visited.
    uint32_t dims[1] = {std::min(count, tableCount_)};
    collectLeaves(dims, reinterpret_cast<void**>(pointers_), nullptr, &counter);
}

// Appends at the running counter and moves it on, so several leaves can fill one table in turn:
// with the counter at 3, two strings take entries 3 and 4 and leave it at 5.
void cStrArray::collectLeaves(const uint32_t* dims, void** realTable, double**, uint32_t* counter) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) realTable[(*counter)++] = strings_[i].buffer();
}

// Only one string changes, so only its pointer is renewed. The index is not checked against the
// table.
void cStrArray::setStringAt(uint32_t i, const cString& s) {
    strings_[i] = s;
    refreshPointer(i);
}

void cStrArray::setAtFromElement(uint32_t i, const cData* other, uint32_t j) {
    strings_[i] = other->stringAt(j);
    refreshPointer(i);
}

void cStrArray::fillFrom(const uint32_t* dims, const cData* value) {
    // The fill value may be an element of this very array, so it is held apart from the strings
    // being overwritten.
    const cString v = value->stringValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strings_[i] = v;
    refreshPointers(dims);
}

// ---- life cycle ----

cData* cStrArray::newLike(const uint32_t* dims, int32_t* status) const { return make(countOf(dims), false, status); }

// The copy has no pointer table, even if this array has one; cloneWithTables is the form that adds
// it.
cData* cStrArray::clone(const uint32_t* dims, int32_t* status) const {
    const uint32_t n = countOf(dims);
    cStrArray* a = make(n, false, status);
    if (!a) return nullptr;
    for (uint32_t i = 0; i < n; ++i) a->strings_[i] = strings_[i];
    return a;
}

cData* cStrArray::cloneWithTables(const uint32_t* dims, int32_t, int32_t, int32_t* status) const {
    auto* a = static_cast<cStrArray*>(clone(dims, status));
    if (!a) return nullptr;
    int32_t st = 0;
    a->rebuildPointerTable(countOf(dims), &st);
    // A clone without its pointers is given up entirely, and the caller sees the same null and
    // status as when the strings could not be copied.
    if (st) {
        a->destroy();
        if (status) *status = errMemory;
        return nullptr;
    }
    return a;
}

// The new table is made before the old one is touched, so running out of memory leaves the array
// as it was. Growing from 3 to 5 moves three strings and adds two empty ones; shrinking from 5 to
// 3 drops the last two. The pointer table keeps its number of entries here; resizeWithTables is
// what adapts it.
void cStrArray::resize(const uint32_t* oldDims, const uint32_t* newDims, int32_t* status) {
    const uint32_t oldN = countOf(oldDims), newN = countOf(newDims);
    cString* t = newTable(newN);
    if (!t) {
        if (status) *status = errMemory;
        return;
    }
    // The real table size also limits the move, in case oldDims promises more strings than there
    // are, or there is no table.
    const uint32_t keep = std::min({oldN, newN, strings_ ? tableCount_ : 0u});
    for (uint32_t i = 0; i < keep; ++i) t[i] = std::move(strings_[i]);
    freeTable(strings_, tableCount_);
    strings_ = t;
    tableCount_ = newN;
    // The old pointers point into strings that are gone.
    if (pointers_) std::fill_n(pointers_, pointerCount_, nullptr);
    if (pointers_) refreshPointers(newDims);
}

void cStrArray::resizeWithTables(const uint32_t* oldDims, const uint32_t* newDims, int32_t, int32_t, int32_t* status) {
    // With equal counts neither table is reallocated, even if the dimensions themselves differ.
    if (countOf(oldDims) == countOf(newDims)) return;
    int32_t st = 0;
    resize(oldDims, newDims, &st);
    if (st <= 4) rebuildPointerTable(countOf(newDims), &st);
    // Codes up to 4 do not count as failure here; errMemory is above that. After a failure
    // everything is released, including old strings that a failed resize had left in place, so
    // strings and pointers never disagree in number.
    if (st > 4) {
        release(newDims);
        if (status) *status = errMemory;
    }
}

// ---- assignment ----

void cStrArray::assignMasked(const cData* other, const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint32_t n = countOf(dims);
    const uint8_t* m = maskBytes(mask);
    // A mask that yields no bytes selects nothing; it is not treated as though there were no mask.
    if (mask && !m) return;
    // A missing pointer table does not prove a scalar, since newLike and clone make arrays without
    // one; the type test catches those.
    const bool table = other->stringTable() != nullptr || dynamic_cast<const cStrArray*>(other) != nullptr;
    const cString scalar = table ? cString() : other->stringValue();
    for (uint32_t i = 0; i < n; ++i) {
        if (m && !maskSelects(m, i, sel)) continue;
        if (table) {
            // Assigning the array to itself would change nothing, masked or not, so the copies are
            // skipped.
            if (other != this) strings_[i] = other->stringAt(i);
        } else {
            strings_[i] = scalar;
        }
    }
    refreshPointers(dims);
}

void cStrArray::assignRange(uint32_t start, const cData* other, uint32_t count, const cData* mask, cMaskSelect sel) {
    const uint8_t* m = maskBytes(mask);
    if (mask && !m) return;
    const bool table = other->stringTable() != nullptr || dynamic_cast<const cStrArray*>(other) != nullptr;
    // A scalar source sets the element at start and no other, whatever the count.
    if (!table) {
        if (!m || maskSelects(m, start, sel)) setStringAt(start, other->stringValue());
        return;
    }
    // The mask is indexed by destination, the source from 0: start 4 and count 3 put source
    // elements 0, 1 and 2 into 4, 5 and 6, under mask bytes 4, 5 and 6.
    for (uint32_t k = 0; k < count; ++k)
        if (!m || maskSelects(m, start + k, sel)) setStringAt(start + k, other->stringAt(k));
}

// Leaves the object alive but without storage: hasStorage turns false and stringValue gives the
// shared empty string. Clearing the fields also keeps the destructor from freeing the tables
// twice.
void cStrArray::release(const uint32_t*) {
    freeTable(strings_, tableCount_);
    globalFree(pointers_);
    strings_ = nullptr;
    pointers_ = nullptr;
    tableCount_ = pointerCount_ = 0;
}

// Keeps the table, unlike release, so elements can be assigned again without a new allocation.
void cStrArray::zero(const uint32_t* dims) {
    // Every string becomes empty, as a string scalar's zero and zeroMasked make it.
    if (!strings_) return;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strings_[i].clear();
    refreshPointers(dims);
}

void cStrArray::zeroMasked(const uint32_t* dims, const cData* mask, cMaskSelect sel) {
    const uint8_t* m = maskBytes(mask);
    if (!m) return;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (maskSelects(m, i, sel)) strings_[i].clear();
    refreshPointers(dims);
}

void cStrArray::addAssign(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        // The copy matters when other is this array, as the string would otherwise be appended to
        // itself while it grows. A scalar string answers stringAt with the same string for every
        // index, so it is appended to each element.
        const cString piece = other->stringAt(i);
        strings_[i].append(piece);
    }
    refreshPointers(dims);
}

// Null dimensions mark an operand as scalar, which is then joined to each element of the other.
// For two arrays of unequal length the surplus is copied unjoined: with 2 and 4 elements, 0 and 1
// are joined, 2 and 3 come from the longer one. This table must already have room for the larger
// count.
void cStrArray::add(const cData* a, const cData* b, const uint32_t* aDims, const uint32_t* bDims) {
    const uint32_t na = countOf(aDims), nb = countOf(bDims);
    // Builds the result in a new string, so x or y may be the element that is about to be
    // replaced.
    auto joined = [](const cString& x, const cString& y) {
        cString r;
        r.reserve(x.length() + y.length());
        r.append(x);
        r.append(y);
        return r;
    };
    uint32_t n = 0;
    if (!aDims && bDims) {
        n = nb;
        for (uint32_t i = 0; i < n; ++i) strings_[i] = joined(a->stringValue(), b->stringAt(i));
    } else if (aDims && !bDims) {
        n = na;
        for (uint32_t i = 0; i < n; ++i) strings_[i] = joined(a->stringAt(i), b->stringValue());
    } else if (aDims && bDims) {
        const uint32_t m = std::min(na, nb);
        n = std::max(na, nb);
        for (uint32_t i = 0; i < m; ++i) strings_[i] = joined(a->stringAt(i), b->stringAt(i));
        const cData* longer = na > nb ? a : b;
        for (uint32_t i = m; i < n; ++i) strings_[i] = longer->stringAt(i);
    } else {
        n = 1;
        strings_[0] = joined(a->stringValue(), b->stringValue());
    }
    // Only n elements were written, so a one-dimensional count stands in for the dimensions when
    // the pointers are renewed.
    uint32_t treated[1] = {n};
    refreshPointers(treated);
}

// ---- comparisons, search, order ----

int32_t cStrArray::greater(const cData* o) const { return strRules::compare(strings_[0], o->stringValue()) > 0; }
int32_t cStrArray::greaterAt(const cData* o, uint32_t i) const { return strRules::compare(strings_[i], o->stringAt(i)) > 0; }
int32_t cStrArray::greaterEqual(const cData* o) const { return strRules::compare(strings_[0], o->stringValue()) >= 0; }
int32_t cStrArray::greaterEqualAt(const cData* o, uint32_t i) const { return strRules::compare(strings_[i], o->stringAt(i)) >= 0; }
int32_t cStrArray::less(const cData* o) const { return strRules::compare(strings_[0], o->stringValue()) < 0; }
int32_t cStrArray::lessAt(const cData* o, uint32_t i) const { return strRules::compare(strings_[i], o->stringAt(i)) < 0; }
int32_t cStrArray::lessEqual(const cData* o) const { return strRules::compare(strings_[0], o->stringValue()) <= 0; }
int32_t cStrArray::lessEqualAt(const cData* o, uint32_t i) const { return strRules::compare(strings_[i], o->stringAt(i)) <= 0; }

int32_t cStrArray::contains(const cData* other, const uint32_t* dims) const {
    // locate returns the element count for a missing string, so a smaller result means found. An
    // empty array gives 0 < 0, not found.
    return locate(dims, other) < countOf(dims);
}

void cStrArray::maxInto(const uint32_t* dims, cData* result) const {
    // The search starts from what the result already holds, so calls over several leaves add up to
    // one maximum. The caller must therefore put a starting value there first.
    cString best = result->stringValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (strRules::compare(strings_[i], best) > 0) best = strings_[i];
    result->setString(best);
}

void cStrArray::minInto(const uint32_t* dims, cData* result) const {
    // As in maxInto, the starting value takes part: if it is smaller than every element, it stays
    // the result.
    cString best = result->stringValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (strRules::compare(strings_[i], best) < 0) best = strings_[i];
    result->setString(best);
}

// Returns the first match in index order, or the element count when there is none. Equality covers
// the whole string, not just the part before a NUL as in sort.
uint32_t cStrArray::locate(const uint32_t* dims, const cData* x) const {
    const cString& v = x->stringValue();
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i)
        if (strings_[i] == v) return i;
    return n;
}

uint32_t cStrArray::locateInto(const uint32_t* dims, const cData* x, uint32_t* index) const {
    const uint32_t i = locate(dims, x);
    if (index) *index = i;
    return i;
}

// The strict comparison keeps the first of equal maxima: if elements 1 and 2 tie for the greatest,
// the result is 1. An empty array also gives 0, so the count has to be checked by the caller.
uint32_t cStrArray::locMax(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (strRules::compare(strings_[i], strings_[k]) > 0) k = i;
    return k;
}

uint32_t cStrArray::locMin(const uint32_t* dims) const {
    const uint32_t n = countOf(dims);
    uint32_t k = 0;
    for (uint32_t i = 1; i < n; ++i)
        if (strRules::compare(strings_[i], strings_[k]) < 0) k = i;
    return k;
}

// Strings that differ only after their first NUL count as equal, and std::sort promises no order
// among equals.
void cStrArray::sort(const uint32_t* dims) {
    // As C strings: unsigned bytes up to the first NUL (a strict weak order).
    std::sort(strings_, strings_ + countOf(dims), [](const cString& a, const cString& b) {
        return std::strcmp(a.c_str(), b.c_str()) < 0;
    });
    refreshPointers(dims);
}

void cStrArray::sortOf(const cData* other, const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    // Another array is copied in first and stays unsorted itself; this array as its own source is
    // sorted in place.
    if (other != this)
        for (uint32_t i = 0; i < n; ++i) strings_[i] = other->stringAt(i);
    sort(dims);
}

// ---- string built-ins: the count treated is the smallest of this and the array operands ----

template <typename F>
void cStrArray::forEachTreated(uint32_t n, F f) {
    for (uint32_t i = 0; i < n; ++i) f(i);
    uint32_t treated[1] = {n};
    refreshPointers(treated);
}

namespace {
// Null dimensions belong to a scalar or absent operand and set no limit. Five elements here, three
// starts and no length give 3.
uint32_t treatedCount(const uint32_t* dims, std::initializer_list<const uint32_t*> operands) {
    uint32_t n = countOf(dims);
    for (const uint32_t* d : operands)
        if (d) n = std::min(n, countOf(d));
    return n;
}
}  // namespace

void cStrArray::strUpper(const cData* source, const uint32_t* dims) {
    forEachTreated(countOf(dims), [&](uint32_t i) { strings_[i] = strRules::upper(source->stringAt(i)); });
}

void cStrArray::strLower(const cData* source, const uint32_t* dims) {
    forEachTreated(countOf(dims), [&](uint32_t i) { strings_[i] = strRules::lower(source->stringAt(i)); });
}

void cStrArray::strSub(const cData* source, const cData* start, const cData* length, const uint32_t* dims,
                       const uint32_t* startDims, const uint32_t* lengthDims) {
    const uint32_t n = treatedCount(dims, {startDims, length ? lengthDims : nullptr});
    forEachTreated(n, [&](uint32_t i) {
        const double len = length ? length->realAt(i) : 0.0;
        // The source may be this array, and sub writes the very element it reads from, so the part
        // is taken from a copy.
        const cString src = source->stringAt(i);
        strRules::sub(strings_[i], src, start->realAt(i), length ? &len : nullptr);
    });
}

void cStrArray::strIns(const cData* position, const cData* text, const uint32_t* dims, const uint32_t* positionDims,
                       const uint32_t* textDims) {
    const uint32_t n = treatedCount(dims, {positionDims, textDims});
    forEachTreated(n, [&](uint32_t i) {
        // Guards against the inserted text being the element that insert is changing.
        const cString t = text->stringAt(i);
        strRules::insert(strings_[i], position->realAt(i), t);
    });
}

void cStrArray::strDel(const cData* position, const cData* count, const uint32_t* dims, const uint32_t* positionDims,
                       const uint32_t* countDims) {
    // An absent count neither limits the number of elements nor reaches remove as 0; it is passed
    // as a null pointer.
    const uint32_t n = treatedCount(dims, {positionDims, count ? countDims : nullptr});
    forEachTreated(n, [&](uint32_t i) {
        const double c = count ? count->realAt(i) : 0.0;
        strRules::remove(strings_[i], position->realAt(i), count ? &c : nullptr);
    });
}

// ---- text and binary forms ----

void cStrArray::readText(const uint32_t* dims, const char* text) {
    const cString src(text ? text : "");
    const uint32_t n = countOf(dims);
    int64_t p = 0;
    uint32_t i = 0;
    for (; i < n; ++i) {
        cString token;
        if (!strRules::nextToken(src, p, token)) break;
        if (token.length() > static_cast<size_t>(maxTokenLength)) token.resize(maxTokenLength);
        strings_[i] = std::move(token);
    }
    // Elements without a token are emptied: two tokens for four elements leave 2 and 3 empty.
    // readTextAt differs, keeping the old strings there.
    for (; i < n; ++i) strings_[i].clear();
    refreshPointers(dims);
}

void cStrArray::readTextAt(const uint32_t* dims, const cData* source, uint32_t* position) {
    const cString src = source->stringValue();
    int64_t p = *position;
    if (p >= static_cast<int64_t>(src.length())) return;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        // The scan runs on a trial position that is taken over only when a token was found, so the
        // stored position ends just where the last successful token left it.
        int64_t q = p;
        cString token;
        if (!strRules::nextToken(src, q, token)) break;
        strings_[i] = std::move(token);
        p = q;
    }
    *position = static_cast<uint32_t>(p);
    refreshPointers(dims);
}

void cStrArray::writeText(const uint32_t* dims, std::ostream& out, int32_t width, double) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n && out; ++i) strForms::writeField(out, strings_[i], width);  // a failed stream takes nothing more
}

void cStrArray::writeTextTo(const uint32_t* dims, cData* target, int32_t, int32_t, int32_t, double) const {
    cString& t = target->stringValue();
    if (&t == &cData::sharedEmptyString()) return;
    // Collected apart because the target may be this array, whose first string would otherwise
    // grow while it is being read. Each element is followed by one blank, the last included, and
    // the width is not used: "x" and "y" append "x y ".
    cString text;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        text.append(strings_[i]);
        text.append(' ');
    }
    t.append(text);
}

// Counts five bytes on top of each string's length, as the scalar does: lengths 3 and 0 give 8 + 5
// = 13.
uint64_t cStrArray::storedSize(const uint32_t* dims) const {
    uint64_t total = 0;
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) total += strings_[i].length() + 5;
    return total;
}

void cStrArray::readInput(const uint32_t* dims, cInputReader* input) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strForms::readFromInput(strings_[i], input);
    // The reader writes straight into the strings, so their pointers are renewed once all are
    // filled.
    refreshPointers(dims);
}

void cStrArray::readInputAt(uint32_t i, cInputReader* input) {
    strForms::readFromInput(strings_[i], input);
    refreshPointer(i);
}

void cStrArray::readInputLine(const uint32_t* dims, cInputReader* input) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) input->inputReadLine(strings_[i]);
    refreshPointers(dims);
}

void cStrArray::readData(const uint32_t* dims, cDataFile* file) {
    const uint32_t n = countOf(dims);
    // readDataAt renews the pointer of each element itself, so no bulk refresh follows.
    for (uint32_t i = 0; i < n; ++i) readDataAt(i, file);
}

void cStrArray::readDataAt(uint32_t i, cDataFile* file) {
    // Passing false lets only a blank end a text token, so an element can contain tabs or line
    // ends. In a binary file each element takes at most its present length, so the strings must
    // have their sizes before the read.
    strForms::readFromFile(strings_[i], file, false);
    refreshPointer(i);
}

// In a binary file the elements follow each other without separators, each cut at its first NUL;
// reading them back depends on the strings having matching lengths.
void cStrArray::writeData(const uint32_t* dims, cDataFile* file, int32_t width, double) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) strForms::writeToFile(strings_[i], file, width);
}

void cStrArray::writeDataAt(uint32_t i, cDataFile* file, int32_t width, double) const {
    strForms::writeToFile(strings_[i], file, width);
}

void cStrArray::readDataLine(const uint32_t* dims, cDataFile* file) {
    const uint32_t n = countOf(dims);
    // Each element takes a line of its own from the stream.
    for (uint32_t i = 0; i < n; ++i) strRules::readLine(file->stream(), strings_[i]);
    refreshPointers(dims);
}

void cStrArray::readTape(const uint32_t* dims, cTape& tape) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) tape.readString(strings_[i]);
    refreshPointers(dims);
}

// The number of elements is not written, so readTape has to be called with the same count to stay
// in step.
void cStrArray::writeTape(const uint32_t* dims, cTape& tape) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) tape.writeString(strings_[i]);
}

bool cStrArray::readFile(const uint32_t* dims, cFileStream& stream) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) stream.readString(strings_[i]);
    // Done before the status is looked at, because strings may have changed even when the stream
    // reports an error.
    refreshPointers(dims);
    return stream.status() == 0;
}

bool cStrArray::writeFile(const uint32_t* dims, cFileStream& stream) const {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) stream.writeString(strings_[i]);
    // One check after the loop covers all elements; an error does not stop the remaining writes
    // from being tried.
    return stream.status() == 0;
}

void cStrArray::compact(const uint32_t* dims) {
    const uint32_t n = countOf(dims);
    for (uint32_t i = 0; i < n; ++i) {
        const size_t k = strings_[i].first('\0');
        // Shortening goes through the string's own resize, so the pointers are renewed below as
        // after other changes. Elements without a NUL keep their length.
        if (k != cString::npos) strings_[i].resize(k);
    }
    refreshPointers(dims);
}
