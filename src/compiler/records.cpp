/*
 * Builds, searches and frees the heap records a compile collects: integer stacks, symbol lists,
 * operation lists, routes and function records with their DLL descriptors. Lists grow at the tail,
 * and clearing one frees its nodes and leaves it ready for reuse. Long symbol lists and the
 * function list get lookup tables beside their chains, built on demand inside const lookups and
 * dropped when memory fails. The chain stays the authority, so losing a table costs speed but not
 * correctness. Function records own nested function lists, so freeing one frees the tree below it.
 */
#include "compiler/records.h"

#include <cstring>
#include <new>

#include "compiler/nameIndex.h"
#include "platform/heap.h"

namespace {
// Shorter lists are walked: a few comparisons cost less than hashing the name.
constexpr int32_t indexFromLength = 24;
}  // namespace

// The length is taken as given, so the text needs no terminator; 3 characters take 4 bytes.
char* copyName(const char* text, size_t length) {
    char* p = static_cast<char*>(globalAlloc(length + 1, false));
    if (!p) return nullptr;
    // With length 0 the text is not touched, so it may then be null.
    if (length) std::memcpy(p, text, length);
    p[length] = 0;
    return p;
}

// ---- cIntStack

int32_t cIntStack::push(int32_t value, bool* ok) {
    Node* n = static_cast<Node*>(globalAlloc(sizeof(Node), false));
    if (ok) *ok = n != nullptr;
    // The value comes back even when no node was made, so a caller that must know has to pass ok.
    if (!n) return value;
    n->next = head_;
    n->value = value;
    head_ = n;
    return value;
}

// Asking for more than is held just empties the stack: with 7 above 3, pop(5) returns 3. An n of 0
// or less removes nothing and returns 0.
int32_t cIntStack::pop(int32_t n) {
    int32_t last = 0;
    while (n-- > 0 && head_) {
        Node* top = head_;
        last = top->value;
        head_ = top->next;
        globalFree(top);
    }
    return last;
}

// With 9, 5, 2 from the top, peek(2) takes one step and gives 5, and peek(8) stops at 2.
int32_t cIntStack::peek(int32_t n) const {
    const Node* p = head_;
    if (!p) return 0;
    while (--n > 0 && p->next) p = p->next;
    return p->value;
}

int32_t cIntStack::maxValue() const {
    int32_t best = 0;
    for (const Node* p = head_; p; p = p->next)
        if (p->value > best) best = p->value;
    return best;
}

void cIntStack::clear() {
    while (head_) pop(1);
}

// ---- cSymbolList

void cSymbolList::append(cSymbol* s) {
    // The list owns the symbol from here on, since clear frees it. The old link is reset because
    // the symbol becomes the tail.
    s->next = nullptr;
    if (tail) tail->next = s;
    else head = s;
    tail = s;
    ++size_;
    // A name that cannot be entered would make the index incomplete, so the whole index goes and a
    // later lookup builds it again. The table by index is left alone here; catchUpIndexes extends
    // it.
    if (index_ && !index_->enter(s)) dropIndex();
}

// Must be called while index_ is null, as findByName does, because the pointer is overwritten.
// Names go in from head to tail, the order in which the plain walk meets them.
bool cSymbolList::buildIndex() const {
    index_ = cNameIndex::create(uint32_t(size_));
    if (!index_) return false;
    for (cSymbol* s = head; s; s = s->next) {
        if (!index_->enter(s)) {
            dropIndex();
            return false;
        }
    }
    return true;
}

void cSymbolList::dropIndex() const {
    cNameIndex::destroy(index_);
    index_ = nullptr;
}

cSymbol* cSymbolList::addName(const char* name, size_t length) {
    cSymbol* s = static_cast<cSymbol*>(globalAlloc(sizeof(cSymbol), true));
    if (!s) return nullptr;
    // The name is copied before the symbol is linked, so on failure this one block is all there is
    // to undo.
    s->name = copyName(name, length);
    if (!s->name) {
        globalFree(s);
        return nullptr;
    }
    s->state = symScanned;
    s->index = -1;
    s->scope = -1;
    append(s);
    return s;
}

cSymbol* cSymbolList::addName(const char* name) { return addName(name, std::strlen(name)); }

cSymbol* cSymbolList::findByName(const char* name) const {
    // The result of the build can be ignored: after a failure index_ is null and the walk below
    // answers.
    if (!index_ && size_ >= indexFromLength) buildIndex();
    if (index_) return index_->find(name);
    for (cSymbol* s = head; s; s = s->next)
        if (std::strcmp(s->name, name) == 0) return s;
    return nullptr;
}

// Resumes after the last symbol entered: with 30 entered and 2 appended since, just those 2 are
// added. On failure the table and the resume point go together.
bool cSymbolList::catchUpIndexes() const {
    for (const cSymbol* s = byIndexLast_ ? byIndexLast_->next : head; s; s = s->next) {
        if (!byIndex_.enter(s->index, const_cast<cSymbol*>(s))) {
            dropIndexes();
            return false;
        }
        byIndexLast_ = s;
    }
    return true;
}

void cSymbolList::dropIndexes() const {
    byIndex_.reset();
    byIndexLast_ = nullptr;
}

cSymbol* cSymbolList::findByIndex(int32_t index) const {
    if (size_ >= indexFromLength && index >= 0 && index < cNumberTable::limit) {
        // A stale entry or a repeated index may come from indexes changed since they were
        // entered: the table is entered afresh once.
        for (int attempt = 0; attempt < 2 && catchUpIndexes(); ++attempt) {
            auto* s = static_cast<cSymbol*>(byIndex_.get(index));
            // A miss proves nothing, since a symbol may have been entered before its index was
            // set; the walk below decides.
            if (!s) break;
            if (!byIndex_.duplicates && s->index == index) return s;
            dropIndexes();
        }
    }
    for (cSymbol* s = head; s; s = s->next)
        if (s->index == index) return s;
    return nullptr;
}

// Compares spelling, not value, so "1.0" and "1.00" are separate entries. The type test keeps a
// string "12" from answering for the number 12.
cSymbol* cSymbolList::findNumericConst(const char* text) const {
    for (cSymbol* s = head; s; s = s->next)
        if (s->type >= typeInteger && s->type <= typeComplex && std::strcmp(s->name, text) == 0) return s;
    return nullptr;
}

// The lengths are compared first, so memcmp stays within the stored name and the text needs no
// terminator.
cSymbol* cSymbolList::findStringConst(const char* text, size_t length) const {
    for (cSymbol* s = head; s; s = s->next)
        if (s->type == typeString && std::strlen(s->name) == length && std::memcmp(s->name, text, length) == 0) return s;
    return nullptr;
}

bool cSymbolList::unlink(cSymbol* s) {
    cSymbol* prev = nullptr;
    for (cSymbol* p = head; p; prev = p, p = p->next) {
        if (p != s) continue;
        cSymbol* after = p->next;
        if (prev) prev->next = after;
        else head = after;
        if (tail == p) tail = prev;
        p->next = nullptr;
        --size_;
        // byIndexLast_ may be the very symbol taken out, whose next link is now null; resuming
        // from it would miss the rest of the list.
        dropIndexes();
        // A later symbol of the same name, if any, is now the first one.
        if (index_ && index_->remove(p) && index_->duplicates) {
            const char* name = cNameIndex::nameOf(p);
            for (cSymbol* q = after; q; q = q->next) {
                if (std::strcmp(cNameIndex::nameOf(q), name) != 0) continue;
                if (!index_->enter(q)) dropIndex();
                break;
            }
        }
        return true;
    }
    return false;
}

void cSymbolList::freeSymbol(cSymbol* s) {
    if (!s) return;
    globalFree(s->name);
    globalFree(s);
}

void cSymbolList::clear() {
    while (head) {
        cSymbol* s = head;
        head = s->next;
        freeSymbol(s);
    }
    tail = nullptr;
    size_ = 0;
    // Both tables refer to the symbols just freed, so they must go before the list is used again.
    dropIndex();
    dropIndexes();
}

// ---- cOpcodeList

cOpcode* appendOpcode(cOpcodeList& list, uint16_t opcode, int16_t operand) {
    // The memory is not zeroed, so each field has to be set here, next included.
    cOpcode* op = static_cast<cOpcode*>(globalAlloc(sizeof(cOpcode), false));
    if (!op) return nullptr;
    op->opcode = opcode;
    op->operand = operand;
    op->next = nullptr;
    if (list.tail) list.tail->next = op;
    else list.head = op;
    list.tail = op;
    ++list.count;
    return op;
}

void cOpcodeList::clear() {
    while (head) {
        cOpcode* op = head;
        head = op->next;
        globalFree(op);
    }
    tail = nullptr;
    count = 0;
}

// ---- cFuncRouteList

cFuncRoute* cFuncRouteList::add(int16_t fromIndex, int16_t toIndex, int32_t line) {
    cFuncRoute* r = static_cast<cFuncRoute*>(globalAlloc(sizeof(cFuncRoute), false));
    if (!r) return nullptr;
    r->fromIndex = fromIndex;
    r->toIndex = toIndex;
    r->line = line;
    r->next = nullptr;
    if (tail) tail->next = r;
    else head = r;
    tail = r;
    ++count;
    return r;
}

void cFuncRouteList::clear() {
    while (head) {
        cFuncRoute* r = head;
        head = r->next;
        globalFree(r);
    }
    tail = nullptr;
    count = 0;
}

// ---- cFunction and cFunctionList

cFunction* cFunction::create() {
    void* p = globalAlloc(sizeof(cFunction), true);
    if (!p) return nullptr;
    // The storage is raw, so the record is constructed in place; the member initialisers supply
    // the values that are not 0, such as nextFunctionNumber 1.
    return new (p) cFunction();
}

void cFunction::destroy(cFunction* f) {
    if (!f) return;
    // The counterpart of the construction in place: the destructor runs by hand, then the block
    // goes back to the heap it came from.
    f->~cFunction();
    globalFree(f);
}

cFunction::~cFunction() {
    freeDllParams();
    // Destroys the nested functions, each of which comes through this destructor in turn. The
    // record's own symbol is merely pointed to and is not freed here.
    functions.clear();
    code.clear();
    labels.clear();
    variables.clear();
    commonNames.clear();
    functionSymbols.clear();
    pendingArgTypes.clear();
    globalFree(dllAlias);
}

void cFunction::freeDllParams() {
    while (dllParamsHead) {
        cDParam* d = dllParamsHead;
        dllParamsHead = d->next;
        // The callback entries hang from the descriptor, so they are freed before it.
        while (d->callbackHead) {
            cDParamFuncParam* e = d->callbackHead;
            d->callbackHead = e->next;
            globalFree(e);
        }
        globalFree(d);
    }
    dllParamsTail = nullptr;
}

int cFunction::appendDParam(uint8_t typeCode, uint8_t dimCount, uint8_t passFlag, int32_t count1, int32_t count2) {
    cDParam* d = static_cast<cDParam*>(globalAlloc(sizeof(cDParam), true));
    if (!d) return 0;
    d->typeCode = typeCode;
    d->dimCount = dimCount;
    d->passFlag = passFlag;
    d->count1 = count1;
    d->count2 = count2;
    if (dllParamsTail) dllParamsTail->next = d;
    else dllParamsHead = d;
    dllParamsTail = d;
    return 1;
}

int cFunction::appendDParamFuncParam(uint8_t f1, uint8_t f2, uint8_t f3, uint8_t f4, int32_t v1, int32_t v2) {
    // An entry joins the newest descriptor, so a descriptor's signature must be appended before
    // the next descriptor is.
    if (!dllParamsTail) return 0;
    cDParamFuncParam* e = static_cast<cDParamFuncParam*>(globalAlloc(sizeof(cDParamFuncParam), true));
    if (!e) return 0;
    e->field1 = f1;
    e->field2 = f2;
    e->field3 = f3;
    e->field4 = f4;
    e->value1 = v1;
    e->value2 = v2;
    cDParam* d = dllParamsTail;
    if (d->callbackTail) d->callbackTail->next = e;
    else d->callbackHead = e;
    d->callbackTail = e;
    return 1;
}

namespace {
int32_t numberOf(const cFunction* f) { return f->symbol ? f->symbol->index : 0; }
}  // namespace

cFunction* cFunctionList::add(cSymbol* functionSymbol) {
    cFunction* f = cFunction::create();
    if (!f) return nullptr;
    f->symbol = functionSymbol;
    if (tail) tail->next = f;
    else head = f;
    tail = f;
    // The number is read now and not checked again at lookup, so once the table exists a symbol
    // needs its final index before its record is added.
    if (indexed_ && !byNumber_.enter(numberOf(f), f)) dropNumbers();
    return f;
}

void cFunctionList::dropNumbers() const {
    byNumber_.reset();
    indexed_ = false;
}

// Numbers outside the table's range are found by walking.
cFunction* cFunctionList::findByNumber(int32_t number) const {
    if (number >= 0 && number < cNumberTable::limit) {
        if (!indexed_) {
            // Set before the loop because the loop tests it: a failed entry calls dropNumbers,
            // which clears the flag and ends the loop.
            indexed_ = true;
            for (cFunction* f = head; f && indexed_; f = f->next)
                if (!byNumber_.enter(numberOf(f), f)) dropNumbers();
        }
        // While indexed_ holds, the table covers the whole list, so a miss is final and needs no
        // walk.
        if (indexed_) return static_cast<cFunction*>(byNumber_.get(number));
    }
    for (cFunction* f = head; f; f = f->next)
        if ((f->symbol ? f->symbol->index : 0) == number) return f;
    return nullptr;
}

void cFunctionList::clear() {
    while (head) {
        cFunction* f = head;
        head = f->next;
        cFunction::destroy(f);
    }
    tail = nullptr;
    dropNumbers();
}
