// The module list: editing, the module directory and its paths, resolving entries into the
// tree, the searches for same-file instances, and the list section of program-family files.
#include "progfile/cModuleList.h"

#include <cstring>
#include <unistd.h>

#include "compiler/cProc.h"
#include "platform/heap.h"
#include "progfile/cModule.h"
#include "progfile/moduleHost.h"
#include "progfile/moduleText.h"
#include "progfile/programPaths.h"
#include "util/cFileStream.h"

// Keeps the ordered entries of one module and ties them into the tree. Editing changes the array
// and sets changed and relinkNeeded; insert() leaves its entry unresolved until setFile() or
// resolveAll() reaches it. Resolving chains an entry to a module with the same path found from the
// root list, or else loads the file, whose own list is then resolved against the same root. The
// searches enter a list only through the module that holds it, so shared content is not walked
// twice. read() and write() carry the section to and from a stream.
cModuleList::cModuleList(cModuleHost* window, cModule* owner, bool autoDirectory, int32_t version)
    : fileVersion(version), ownerWindow(window), ownerModule(owner), autoDir(autoDirectory ? 1 : 0) {
    directory = defaultDirectory();
}

cModuleList::~cModuleList() { deleteModules(); }

void cModuleList::deleteModules() {
    // Each module leaves the list before it goes, so that a hand-over inside the tree never
    // reaches a module already deleted.
    while (count > 0) {
        cModule* m = modules[--count];
        modules[count] = nullptr;
        delete m;
    }
    globalFree(modules);
    globalFree(entryFlags);
    modules = nullptr;
    entryFlags = nullptr;
    capacity = 0;
}

// Grows by four entries up to the limit, which is the largest value the 16-bit capacity can take:
// from 32764 the sum would be 32768, so room becomes 32767.
bool cModuleList::grow() {
    if (count < capacity) return true;
    if (capacity >= moduleListLimit) return false;
    int32_t room = capacity + 4 > moduleListLimit ? moduleListLimit : capacity + 4;
    auto** bigger = static_cast<cModule**>(globalAlloc(sizeof(cModule*) * size_t(room), true));
    if (!bigger) return false;
    if (count) std::memcpy(bigger, modules, sizeof(cModule*) * size_t(count));
    globalFree(modules);
    modules = bigger;
    capacity = int16_t(room);
    return true;
}

// An index equal to count appends. Room and module are obtained before anything moves, so a
// failure leaves the entries as they were. entryFlags is not shifted along and matches the indexes
// only as long as the list stands as read.
bool cModuleList::insert(int32_t index, const char* name, const char* path) {
    if (index < 0 || index > count || !grow()) return false;
    auto* m = new (std::nothrow) cModule(name, path, ownerModule, fileVersion, ownerWindow);
    if (!m) return false;
    for (int32_t i = count; i > index; --i) modules[i] = modules[i - 1];
    modules[index] = m;
    ++count;
    changed = relinkNeeded = true;
    return true;
}

void cModuleList::remove(int32_t index) {
    if (index < 0 || index >= count) return;
    cModule* m = modules[index];
    // The link table holds plain pointers to entries, so this one is taken out while it still
    // exists. The table belongs to the compiled code, which the head of the owner's chain holds.
    if (ownerModule) ownerModule->resolvedModule()->removeLinkedModule(m);
    for (int32_t i = index; i + 1 < count; ++i) modules[i] = modules[i + 1];
    modules[--count] = nullptr;
    delete m;
    changed = relinkNeeded = true;
}

void cModuleList::moveUp(int32_t index) {
    if (index <= 0 || index >= count) return;
    std::swap(modules[index], modules[index - 1]);
    // Link tables are filled in list order, so a mere swap calls for a new link too.
    changed = relinkNeeded = true;
}

void cModuleList::moveDown(int32_t index) {
    if (index < 0 || index + 1 >= count) return;
    std::swap(modules[index], modules[index + 1]);
    changed = relinkNeeded = true;
}

std::string cModuleList::defaultDirectory() const {
    std::string folder;
    if (ownerModule && ownerModule->parent)
        folder = ownerModule->folder();
    else if (ownerWindow)
        folder = ownerWindow->programFolder();
    // Without a folder from the owner or the window the working directory is used, with a slash at
    // its end; if that cannot be had either, the result is "/".
    if (folder.empty()) {
        char buffer[512];
        if (::getcwd(buffer, sizeof buffer)) folder = buffer;
        if (folder.empty() || folder.back() != '/') folder += '/';
    }
    return folder;
}

void cModuleList::setDirectory(const std::string& folder) {
    if (folder == directory) return;
    // A new directory gives the stored names new paths, so the entries first leave their chains
    // and drop what they hold, and are then resolved afresh.
    detachAll();
    directory = folder;
    resolveAll(this);
    changed = relinkNeeded = true;
}

void cModuleList::setAutoDirectory(bool on) {
    autoDir = on ? 1 : 0;
    if (ownerWindow && ownerModule && !ownerModule->parent) ownerWindow->setAutoModuleDirectory(on);
}

std::string cModuleList::resolvePath(const std::string& fileName) const { return resolveModulePath(directory, fileName); }

std::string cModuleList::resolvedPathOf(int32_t index) const {
    cModule* m = at(index);
    if (!m || !m->fileName) return std::string();
    return resolvePath(m->fileName->fullName().str());
}

std::string cModuleList::makeRelative(const std::string& path) const { return makeRelativeTo(directory, path); }

void cModuleList::setFile(int32_t index, const std::string& path) {
    cModule* m = at(index);
    if (!m || path.empty()) return;
    std::string stored = path;
    for (char& c : stored)
        if (c == '\\') c = '/';
    if (!m->fileName) m->fileName = new cFileName(".cav");
    m->fileName->setPath(stored.c_str());
    // The old file's content is handed on or freed before the new one is resolved; otherwise
    // load() would find code present and return at once. deriveName() fills in a name only when
    // the present one is blank.
    m->detach();
    m->deriveName();
    resolveOne(index, this);
    changed = relinkNeeded = true;
}

bool cModuleList::resolveOne(int32_t index, cModuleList* root) {
    cModule* m = modules[index];
    const std::string path = resolvedPathOf(index);
    cModule* rootOwner = root->ownerModule;
    // The root's own module stands in no list searched here, so it is compared first. Without this
    // a module that lists its own file would load it again and again.
    if (rootOwner && rootOwner->fullPath() == path) {
        cModule::addInstance(rootOwner->resolvedModule(), m);
        return true;
    }
    cModule* found = root->findEarlier(this, index, path);
    if (found && found != m) {
        cModule::addInstance(found->resolvedModule(), m);
        return true;
    }
    // In the root list itself the search goes on behind the entry. For an entry deeper down the
    // whole root list is searched from its start, index -1.
    found = root == this ? findLater(index, path) : root->findLater(-1, path);
    if (found && found != m) {
        cModule::addInstance(found->resolvedModule(), m);
        return true;
    }
    return m->load(path, root);
}

bool cModuleList::resolveAll(cModuleList* root) {
    bool ok = true;
    for (int32_t i = 0; i < count; ++i) {
        cModule* m = modules[i];
        // An entry whose code came with a library's or executable's code block is already complete
        // and is not looked up on disk.
        if (m->resolvedModule()->compiledModule() || !m->hasFile()) continue;
        if (m->previousInstance) continue;
        if (!resolveOne(i, root)) ok = false;
    }
    return ok;
}

namespace {
// Searches depth first and stops at the target entry, returning that entry itself, which
// resolveOne() takes as nothing found. For a, b with the list b1, b2, and c, a search for b2
// compares a, b and b1. `done` tells the outer levels to stop as well.
cModule* searchEarlier(cModuleList* in, cModuleList* target, int32_t index, const std::string& path, bool& done) {
    for (int32_t j = 0; j < in->count; ++j) {
        cModule* m = in->modules[j];
        if (in == target && j == index) {
            done = true;
            return m;
        }
        if (m->hasFile() && m->fullPath() == path) {
            done = true;
            return m;
        }
        if (m->list && !m->previousInstance) {
            cModule* r = searchEarlier(m->list, target, index, path, done);
            if (done) return r;
        }
    }
    return nullptr;
}
}  // namespace

cModule* cModuleList::findEarlier(cModuleList* list, int32_t index, const std::string& path) {
    bool done = false;
    return searchEarlier(this, list, index, path, done);
}

cModule* cModuleList::findLater(int32_t index, const std::string& path) {
    for (int32_t j = index + 1; j < count; ++j) {
        cModule* m = modules[j];
        // A module not yet loaded has nothing to share, so chaining to it would leave the entry
        // without content.
        if (!(m->flags & moduleLoaded)) continue;
        if (m->fullPath() == path) return m;
        if (m->list && !m->previousInstance)
            if (cModule* r = m->list->findLater(-1, path)) return r;
    }
    return nullptr;
}

cModule* cModuleList::nextToCompile() {
    for (int32_t i = 0; i < count; ++i) {
        cModule* m = modules[i];
        if (!m->previousInstance && m->hasFile()) {
            // A module comes before the entries of its own list. Stale code is dropped here, so
            // the call changes the tree, and the caller can repeat it until it gives null.
            if (!m->compiledModule()) return m;
            if (m->editor && m->editor->changedSinceCompile()) {
                m->dropCompiledCode();
                return m;
            }
        }
        if (m->list && !m->previousInstance)
            if (cModule* r = m->list->nextToCompile()) return r;
    }
    return nullptr;
}

bool cModuleList::reloadFile(const std::string& path, cModuleList* root) {
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        cModule* m = modules[i];
        // A module open in an editor keeps its text and is passed over. release() leaves the chain
        // intact, so other instances see the reloaded content through this one.
        if (m->code && !m->editor && m->fullPath() == path) {
            m->release();
            m->load(path, root);
            any = true;
        }
        if (m->list && !m->previousInstance && m->list->reloadFile(path, root)) any = true;
    }
    return any;
}

void cModuleList::reparent(cModule* module) {
    for (int32_t i = 0; i < count; ++i) modules[i]->parent = module;
}

void cModuleList::detachAll() {
    for (int32_t i = 0; i < count; ++i) modules[i]->detach();
}

void cModuleList::releaseAll() {
    for (int32_t i = 0; i < count; ++i) {
        modules[i]->release();
        // Its place in a chain would name a module that no longer holds the file.
        modules[i]->removeFromChain();
    }
}

bool cModuleList::askSaveTree(cModule* top) {
    for (int32_t i = 0; i < count; ++i)
        if (!modules[i]->askSaveTree(top)) return false;
    return true;
}

bool cModuleList::writeCode(cFileStream& s, bool forPlayer) {
    // The test and the order must match those in write(), since the reader finds the blocks by the
    // entry flags alone: flags 1, 0, 1 mean two blocks, for the first and third entries.
    for (int32_t i = 0; i < count; ++i)
        if (modules[i]->code && !modules[i]->writeCode(s, forPlayer)) return false;
    return true;
}

bool cModuleList::write(cFileStream& s, bool codeBlocks) const {
    putU8(s, moduleListTag);
    s.writeCString(directory.c_str());
    putI16(s, count);
    for (int32_t i = 0; i < count; ++i) {
        const cModule* m = modules[i];
        s.writeString(m->name);
        s.writeCString(m->fileName ? m->fileName->fullName().c_str() : "");
        putU8(s, uint8_t(codeBlocks && m->code ? entryCodeFollows : 0));
    }
    return s.good();
}

bool cModuleList::read(cFileStream& s, bool autoDirectory) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (!s.good() || tag != moduleListTag) return false;
    cString stored;
    s.readString(stored);
    if (!s.good()) return false;
    autoDir = autoDirectory ? 1 : 0;
    directory = autoDirectory ? defaultDirectory() : stored.str();
    // From here on a failure leaves the list empty or partly filled; the former entries are gone.
    deleteModules();
    int16_t n = 0;
    getI16(s, n);
    // The count is checked against the bytes left before memory is asked for: 300 entries need at
    // least 2100 bytes, so with 1000 left the section is refused.
    if (!s.good() || n < 0) return false;
    // Each entry takes at least seven bytes: two empty strings and its flags.
    if (int64_t(n) * 7 > s.remaining()) return false;
    if (n > 0) {
        modules = static_cast<cModule**>(globalAlloc(sizeof(cModule*) * size_t(n), true));
        entryFlags = static_cast<uint8_t*>(globalAlloc(size_t(n), true));
        if (!modules || !entryFlags) return false;
        capacity = n;
    }
    for (int32_t i = 0; i < n; ++i) {
        cString name, file;
        uint8_t flags = 0;
        s.readString(name);
        s.readString(file);
        getU8(s, flags);
        if (!s.good()) return false;
        auto* m = new (std::nothrow) cModule(name.c_str(), file.isNull() ? nullptr : file.c_str(), ownerModule,
                                             fileVersion, ownerWindow);
        if (!m) return false;
        modules[count++] = m;
        entryFlags[i] = flags;
    }
    changed = relinkNeeded = false;
    return true;
}
