/*
 * Builds, stores, reloads and tears down the tables of a compiled module. A module is filled
 * either by the building constructor from a compiler's output or by read() from the record that
 * write() produces; both run verifyModule last, and ok becomes 1 only after it passes. Either may
 * stop halfway, leaving a partly filled module with ok 0 for the destructor to release. The
 * functions must be in place before the common list, because its entries refer to variables of
 * functions[0], which the list then owns and deletes.
 */
#include "interp/cExModule.h"

#include <cstring>

#include "interp/cExFunction.h"
#include "interp/cVar.h"
#include "interp/codeFields.h"
#include "interp/heapObject.h"

namespace {
// Set on a variable of the main function once a common list holds it and will delete it.
constexpr uint8_t sharedVar = 0x20;
}

// Because these allocators are noexcept, a null from globalAlloc makes the new expression yield
// null without running the constructor, so callers test the pointer instead of catching bad_alloc.
void* cGlobalVarList::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cGlobalVarList::operator delete(void* block) noexcept { globalFree(block); }
void* cExFuncRoute::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cExFuncRoute::operator delete(void* block) noexcept { globalFree(block); }
void* cExModule::operator new(size_t bytes) noexcept { return globalAlloc(bytes, true); }
void cExModule::operator delete(void* block) noexcept { globalFree(block); }

cGlobalVarList* cGlobalVarList::cGlobalVarListOfCount(int32_t count) {
    cGlobalVarList* l = new cGlobalVarList();
    if (!l) return nullptr;
    if (count > 0) {
        l->entries = heapArray<Entry>(size_t(count));
        if (!l->entries) { delete l; return nullptr; }
        // Slot -1 marks an entry that is not filled yet; restore() skips it.
        for (int32_t i = 0; i < count; ++i) l->entries[i].slot = -1;
    }
    // Set only once the array exists, so the delete above meets a list with count 0 and touches no
    // entries.
    l->count = count;
    l->ok = 1;
    return l;
}

cGlobalVarList* cGlobalVarList::cGlobalVarListFromNames(const char* const* names, int32_t count, cExFunction* main) {
    cGlobalVarList* l = cGlobalVarListOfCount(count);
    if (!l) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        int slot = main ? main->findVariableIndex(names[i], false) : -1;
        // An unknown name does not end the loop: its entry keeps slot -1 and the list is still
        // returned, so callers must test ok as well as the pointer.
        if (slot < 0) { l->ok = 0; continue; }
        l->entries[i] = {int16_t(slot), main->vars[slot]};
        main->vars[slot]->flags |= sharedVar;
    }
    return l;
}

bool cGlobalVarList::readEntries(cFileStream& s, cExFunction* main) {
    for (int32_t i = 0; i < count; ++i) {
        int16_t slot = -1;
        getI16(s, slot);
        if (!s.good()) return false;
        // The slot comes from the file and is used as an index into main->vars, so it must name an
        // existing variable before anything is stored.
        if (slot < 0 || !main || slot >= main->varCount || !main->vars || !main->vars[slot]) {
            s.setFailed();
            return false;
        }
        // A slot named twice would be destroyed twice.
        for (int32_t j = 0; j < i; ++j)
            if (entries[j].slot == slot) { s.setFailed(); return false; }
        entries[i] = {slot, main->vars[slot]};
        main->vars[slot]->flags |= sharedVar;
    }
    return true;
}

// Also takes the list out of any chain by clearing next, even when there is no main function to
// write to.
void cGlobalVarList::restore(cExFunction* main) {
    next = nullptr;
    if (!main || !main->vars) return;
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].slot >= 0 && entries[i].slot < main->varCount) main->vars[entries[i].slot] = entries[i].var;
}

cGlobalVarList::~cGlobalVarList() {
    for (int32_t i = 0; i < count && entries; ++i) delete entries[i].var;
    globalFree(entries);
}

// The three arrays run in parallel: index i in each describes one rerouting. If one allocation
// fails, the whole object is given up and null returned.
cExFuncRoute* cExFuncRoute::cExFuncRouteOfCount(int32_t count) {
    cExFuncRoute* r = new cExFuncRoute();
    if (!r) return nullptr;
    if (count > 0) {
        r->fromIndex = heapArray<int16_t>(size_t(count));
        r->toIndex = heapArray<int16_t>(size_t(count));
        r->line = heapArray<int32_t>(size_t(count));
        if (!r->fromIndex || !r->toIndex || !r->line) { delete r; return nullptr; }
    }
    r->count = count;
    r->ok = 1;
    return r;
}

bool cExFuncRoute::readEntries(cFileStream& s) {
    for (int32_t i = 0; i < count; ++i) {
        getI16(s, fromIndex[i]);
        getI16(s, toIndex[i]);
        getI32(s, line[i]);
    }
    // The stream is tested once, after the loop; on false the arrays may hold unread values and
    // must not be used.
    return s.good();
}

cExFuncRoute::~cExFuncRoute() {
    globalFree(fromIndex);
    globalFree(toIndex);
    globalFree(line);
}

// A constructor cannot return a failure, so every early return leaves ok at 0 and the caller must
// check it. Entries are set to null in the source vectors as they are taken over; whatever is
// still non-null there after an early return remains the caller's.
cExModule::cExModule(cModule* o, std::vector<cExFunction*>& built, cExModuleSource& src) : owner(o) {
    // Function numbers are 16-bit, so 32767 is the largest count functionCount can hold. Nothing
    // has been taken over at this point.
    if (built.empty() || built.size() > 32767) return;
    functions = heapArray<cExFunction*>(built.size());
    if (!functions) return;
    functionCount = int16_t(built.size());
    for (size_t i = 0; i < built.size(); ++i) {
        functions[i] = built[i];
        built[i] = nullptr;
    }
    // An invalid main function does not stop the build here; it is only weighed at the end, where
    // it keeps ok at 0.
    for (int i = 0; i < functionCount; ++i)
        if (!functions[i] || (i > 0 && !functions[i]->valid)) return;
    // Functions built before their module existed run their own code in it.
    for (int i = 0; i < functionCount; ++i) {
        cExFunction* f = functions[i];
        if (!f->routeModule && (f->isCompiled() || f->isDll())) f->routeModule = f->runModule = this;
    }
    if (!src.constants.empty()) {
        constants = heapArray<cVar*>(src.constants.size());
        if (!constants) return;
        constantCount = int16_t(src.constants.size());
        for (size_t i = 0; i < src.constants.size(); ++i) {
            constants[i] = src.constants[i];
            src.constants[i] = nullptr;
            if (!constants[i]) return;
            constants[i]->flags |= varOwnedBits;
        }
    }
    // Names are looked up among the main function's variables, so this has to follow the takeover
    // of the functions. The names themselves are only read, unlike the constants and DLL names.
    commons = cGlobalVarList::cGlobalVarListFromNames(src.commonNames.data(), int32_t(src.commonNames.size()),
                                                      functions[0]);
    if (!commons || !commons->ok) return;
    if (!src.routes.empty()) {
        routes = cExFuncRoute::cExFuncRouteOfCount(int32_t(src.routes.size()));
        if (!routes) return;
        for (size_t i = 0; i < src.routes.size(); ++i) {
            routes->fromIndex[i] = src.routes[i].from;
            routes->toIndex[i] = src.routes[i].to;
            routes->line[i] = src.routes[i].line;
        }
    }
    if (!src.dllNames.empty()) {
        dllNames = heapArray<char*>(src.dllNames.size());
        dllHandles = heapArray<void*>(src.dllNames.size());
        if (!dllNames || !dllHandles) return;
        dllCount = int16_t(src.dllNames.size());
        for (size_t i = 0; i < src.dllNames.size(); ++i) {
            dllNames[i] = src.dllNames[i];
            src.dllNames[i] = nullptr;
        }
    }
    ok = functions[0]->valid && verifyModule(*this) ? 1 : 0;
}

// The order matters: the common variables go back into their slots before the functions are
// deleted, and the list that owns them goes last. Deleting it earlier would leave those slots
// pointing at dead variables while the functions are being destroyed.
cExModule::~cExModule() {
    globalFree(ownName_);
    delete routes;
    // A borrowed link table belongs to another holder and must not be freed here.
    if (!borrowedLinks) globalFree(linkedModules);
    if (functions) {
        if (commons) commons->restore(functions[0]);
        for (int i = 0; i < functionCount; ++i) delete functions[i];
        globalFree(functions);
    }
    for (int i = 0; i < constantCount && constants; ++i) delete constants[i];
    globalFree(constants);
    for (int i = 0; i < sharedCapacity && sharedVars; ++i) delete sharedVars[i];
    globalFree(sharedVars);
    // Runs while dllHandles still exists, since the handles are freed just below.
    releaseLibraries();
    globalFree(dllHandles);
    for (int i = 0; i < dllCount && dllNames; ++i) globalFree(dllNames[i]);
    globalFree(dllNames);
    delete commons;
}

void cExModule::setName(const char* text, size_t length) {
    if (!text || length == 0) return;
    auto* copy = static_cast<char*>(globalAlloc(length + 1, true));
    if (!copy) return;
    std::memcpy(copy, text, length);
    // The old name is freed only after the copy is made, so text may point into the present name.
    globalFree(ownName_);
    ownName_ = copy;
    name = ownName_;
}


// The layout must match read() step by step: tags 11 to 14 open the functions, constants, common
// slots and reroutings, and the DLL names follow without a tag. Function, constant and DLL counts
// take 16 bits, the other two 32. Only slot numbers are written for common variables, as read()
// finds the variables again through the main function.
bool cExModule::write(cFileStream& s, bool forPlayer) const {
    putU8(s, 11);
    putI16(s, functionCount);
    for (int i = 0; i < functionCount; ++i)
        if (!functions[i]->write(s, forPlayer)) return false;
    putU8(s, 12);
    putI16(s, constantCount);
    for (int i = 0; i < constantCount; ++i)
        if (!constants[i]->writeFile(s)) return false;
    putU8(s, 13);
    putI32(s, commons ? commons->count : 0);
    for (int32_t i = 0; commons && i < commons->count; ++i) putI16(s, commons->entries[i].slot);
    putU8(s, 14);
    putI32(s, routes ? routes->count : 0);
    for (int32_t i = 0; routes && i < routes->count; ++i) {
        putI16(s, routes->fromIndex[i]);
        putI16(s, routes->toIndex[i]);
        putI32(s, routes->line[i]);
    }
    putI16(s, dllCount);
    for (int i = 0; i < dllCount; ++i) codeFields::writeString(s, dllNames[i]);
    return s.good();
}

namespace {
// A wrong tag means reader and data are out of step, so the stream itself is marked failed.
bool expectTag(cFileStream& s, uint8_t tag) {
    uint8_t t = 0;
    getU8(s, t);
    if (!s.good()) return false;
    if (t != tag) { s.setFailed(); return false; }
    return true;
}
}  // namespace

bool cExModule::read(cFileStream& s) {
    ok = 0;
    if (!expectTag(s, 11)) return false;
    int16_t n = 0;
    getI16(s, n);
    if (!s.good()) return false;
    if (n <= 0) { s.setFailed(); return false; }
    functions = heapArray<cExFunction*>(size_t(n));
    if (!functions) { s.setFailed(); return false; }
    functionCount = n;
    bool allValid = true;
    for (int i = 0; i < n; ++i) {
        functions[i] = new cExFunction();
        if (!functions[i]) { s.setFailed(); return false; }
        if (!functions[i]->read(s, this)) { s.setFailed(); return false; }
        // An invalid function does not stop the reading, because the rest of the record must still
        // be consumed.
        allValid = allValid && functions[i]->valid;
    }
    if (!expectTag(s, 12)) return false;
    n = -1;
    getI16(s, n);
    if (!s.good()) return false;
    if (n < 0) { s.setFailed(); return false; }
    if (n > 0) {
        constants = heapArray<cVar*>(size_t(n));
        if (!constants) { s.setFailed(); return false; }
        for (int i = 0; i < n; ++i) {
            cVar* v = new cVar();
            if (!v) { s.setFailed(); return false; }
            constants[i] = v;
            // Raised one at a time, so after a failure the destructor deletes just the constants
            // created so far, including the one being read.
            constantCount = int16_t(i + 1);
            if (!v->readFile(s) || !s.good()) { s.setFailed(); return false; }
            v->flags |= varOwnedBits;
        }
    }
    if (!expectTag(s, 13)) return false;
    int32_t count = -1;
    getI32(s, count);
    if (!s.good()) return false;
    cExFunction* main = functions[0];
    // Slots may not repeat, so a main function with 4 variables can have at most 4 common ones; a
    // count of 5 is refused before allocating.
    if (count < 0 || count > (main ? main->varCount : 0)) { s.setFailed(); return false; }
    commons = cGlobalVarList::cGlobalVarListOfCount(count);
    if (!commons) { s.setFailed(); return false; }
    if (!commons->readEntries(s, main)) return false;
    if (!expectTag(s, 14)) return false;
    count = -1;
    getI32(s, count);
    if (!s.good()) return false;
    // Caps what a damaged count can make the next step allocate.
    if (count < 0 || count > 65536) { s.setFailed(); return false; }
    if (count > 0) {
        routes = cExFuncRoute::cExFuncRouteOfCount(count);
        if (!routes) { s.setFailed(); return false; }
        if (!routes->readEntries(s)) return false;
    }
    n = -1;
    getI16(s, n);
    if (!s.good()) return false;
    if (n < 0) { s.setFailed(); return false; }
    if (n > 0) {
        dllNames = heapArray<char*>(size_t(n));
        dllHandles = heapArray<void*>(size_t(n));
        if (!dllNames || !dllHandles) { s.setFailed(); return false; }
        dllCount = n;
        for (int i = 0; i < n; ++i)
            if (!codeFields::readString(s, &dllNames[i])) return false;
    }
    if (!s.good()) return false;
    // Code whose operands reach outside its tables is refused, not run.
    if (!verifyModule(*this)) { s.setFailed(); return false; }
    // A record with an invalid function thus returns true with ok 0, while a failed verification
    // returns false.
    ok = allValid ? 1 : 0;
    return true;
}
