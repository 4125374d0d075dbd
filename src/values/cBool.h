// The value of a Boolean scalar variable: one byte, 0 false, 1 true. Writes store the byte
// they are given; reading text stores 0 or 1.
#pragma once
#include <cstdint>

#include "values/cData.h"

// Answers the element methods as if it were an array whose elements all equal v_: the index is
// ignored, which lets array code read a scalar operand without a special case. Dimension arguments
// are ignored too, so cBoolArray can pass null for them.
class cBool : public cData {
public:
    // A new Boolean holding v; null with status 34 when memory runs out.
    static cBool* make(uint8_t v, int32_t* status);

    uint8_t value() const { return v_; }

    // the overrides marked d in this kind's column of cDataOps.def; those written here follow
#define CDATA_COLUMN CDATA_COLUMN_boolean
#include "values/cDataOverrides.def"

    // reads
    uint8_t boolValue() const override { return v_; }
    uint8_t boolAt(uint32_t) const override { return v_; }
    // A non-zero byte reads as 1.0, so bytes 1 and 2 are equal as reals though the comparisons
    // below tell them apart.
    double realValue() const override { return v_ ? 1.0 : 0.0; }
    double realAt(uint32_t) const override { return v_ ? 1.0 : 0.0; }
    // The address is writable although the method is const; a write through it changes v_
    // directly.
    void* storageAddress() const override { return const_cast<uint8_t*>(&v_); }
    // The scalar stands for each of its elements: the caller gets this object itself, not a copy,
    // and must not destroy it as a separate value.
    cData* elementValue(uint32_t) const override { return const_cast<cBool*>(this); }

    // writes
    void setBool(const uint8_t* b) override { v_ = *b; }
    void setBoolAt(uint32_t, const uint8_t* b) override { v_ = *b; }
    void assignFromElement(const cData* other, uint32_t j) override { v_ = other->boolAt(j); }
    void zero(const uint32_t*) override { v_ = 0; }
    void setTrue(const uint32_t*) override { v_ = 1; }

    // sign tests
    int32_t isPositiveAt(uint32_t) const override { return v_; }
    // The byte is unsigned and so cannot be negative: this test always holds, the next never does,
    // and non-positive means the same as zero.
    int32_t isNonNegativeAt(uint32_t) const override { return 1; }
    int32_t isNegativeAt(uint32_t) const override { return 0; }
    int32_t isNonPositiveAt(uint32_t) const override { return !v_; }
    int32_t isZeroAt(uint32_t) const override { return !v_; }
    int32_t isNonZeroAt(uint32_t) const override { return v_ != 0; }

    // comparisons: the bytes as small integers
    int32_t greater(const cData* o) const override { return v_ > o->boolValue(); }
    // The index applies to o alone: this one byte is compared with element i of o.
    int32_t greaterAt(const cData* o, uint32_t i) const override { return v_ > o->boolAt(i); }
    int32_t greaterEqual(const cData* o) const override { return v_ >= o->boolValue(); }
    int32_t greaterEqualAt(const cData* o, uint32_t i) const override { return v_ >= o->boolAt(i); }
    int32_t less(const cData* o) const override { return v_ < o->boolValue(); }
    int32_t lessAt(const cData* o, uint32_t i) const override { return v_ < o->boolAt(i); }
    int32_t lessEqual(const cData* o) const override { return v_ <= o->boolValue(); }
    int32_t lessEqualAt(const cData* o, uint32_t i) const override { return v_ <= o->boolAt(i); }
    int32_t equal(const cData* o) const override { return v_ == o->boolValue(); }
    int32_t equalAt(const cData* o, uint32_t i) const override { return v_ == o->boolAt(i); }
    int32_t notEqual(const cData* o) const override { return v_ != o->boolValue(); }
    int32_t notEqualAt(const cData* o, uint32_t i) const override { return v_ != o->boolAt(i); }
    int32_t contains(const cData* o, const uint32_t*) const override { return equal(o); }
    // this = a compared with b
    void greaterMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->greater(b) != 0; }
    // The kind of a decides how the two are compared; != 0 turns the int32_t answer into 0 or 1
    // before it is narrowed to a byte.
    void greaterEqualMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->greaterEqual(b) != 0; }
    void lessMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->less(b) != 0; }
    void lessEqualMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->lessEqual(b) != 0; }
    void equalMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->equal(b) != 0; }
    void notEqualMask(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->notEqual(b) != 0; }

    // logic, bitwise on the bytes
    void andAssign(const cData* o, const uint32_t*) override { v_ = v_ & o->boolValue(); }
    // Bitwise results agree with logical ones only while the bytes are 0 or 1: 2 & 1 gives 0
    // though both operands count as true.
    void and_(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->boolValue() & b->boolValue(); }
    void orAssign(const cData* o, const uint32_t*) override { v_ = v_ | o->boolValue(); }
    void or_(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->boolValue() | b->boolValue(); }
    void xorAssign(const cData* o, const uint32_t*) override { v_ = v_ ^ o->boolValue(); }
    void xor_(const cData* a, const cData* b, const uint32_t*, const uint32_t*) override { v_ = a->boolValue() ^ b->boolValue(); }
    // The test against 0 yields 0 or 1 from any byte; ~ would turn 1 into 254, which still counts
    // as true.
    void not_(const uint32_t*) override { v_ = v_ == 0; }
    void notOf(const cData* o, const uint32_t*) override { v_ = o->boolValue() == 0; }

    // reductions
    void maxInto(const uint32_t*, cData* result) const override { result->setBool(&v_); }
    // One value is both its own maximum and minimum, so it is handed on unchanged.
    void minInto(const uint32_t*, cData* result) const override { result->setBool(&v_); }

    // text and binary forms
    uint64_t storedSize(const uint32_t*) const override { return 1; }

protected:
    // Neither this nor the constructor is public, so objects come from make and cannot live on the
    // stack or be deleted through cBool from outside.
    ~cBool() override = default;

private:
    explicit cBool(uint8_t v) : v_(v) {}
    uint8_t v_ = 0;
};
