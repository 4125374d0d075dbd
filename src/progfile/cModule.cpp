// The module tree's nodes: names from files, chains of same-file instances with the hand-over of
// what the first instance holds, and the tables of linked modules.
#include "progfile/cModule.h"

#include <cctype>

#include "compiler/cProc.h"
#include "interp/cExModule.h"
#include "interp/linkHost.h"
#include "progfile/cModuleList.h"
#include "progfile/moduleHost.h"
#include "progfile/moduleText.h"
#include "progfile/programPaths.h"

// Builds and takes apart a tree in which one file may stand at several places. Nodes of the same
// file are joined through previousInstance and nextInstance, and questions about the file's
// compiled state go to the head of that chain, reached with resolvedModule(). When a head leaves,
// detach() passes what it holds to an instance outside its own subtree, or frees it when there is
// none. Before a link, prepareLinkTables() walks the lists from module to module, and the
// directory at the end answers the linker from the same nodes.
cModule::cModule(const char* nameText, const char* path, cModule* parentModule, int32_t version,
                 cModuleHost* windowHost)
    : parent(parentModule), fileVersion(version), host(windowHost) {
    if (nameText) name = cString(nameText);
    if (path) fileName = new cFileName(".cav", path);
}

cModule::~cModule() {
    if (parent && parent != this && host) host->removeModuleMessages(this);
    delete fileName;
    fileName = nullptr;
    detach();
}

// Looks at this node alone, so a later instance gives null; callers that mean the file ask
// resolvedModule() first.
cExModule* cModule::compiledModule() const { return code ? code->compiledModule : nullptr; }

cModule* cModule::resolvedModule() {
    cModule* m = this;
    while (m->previousInstance) m = m->previousInstance;
    return m;
}

bool cModule::hasFile() const { return fileName && !fileName->name().isNull(); }

int32_t cModule::depth() const {
    int32_t d = 0;
    for (const cModule* p = parent; p; p = p->parent) ++d;
    return d;
}

std::string cModule::fullPath() {
    if (!fileName) return std::string();
    if (!parent) return normalisePath(fileName->fullName().str());
    // A later instance of the parent holds no list, so the directory is asked of the head of its
    // chain; without a list there, the parent's folder serves.
    cModule* owner = parent->resolvedModule();
    if (owner->list) return owner->list->resolvePath(fileName->fullName().str());
    return resolveModulePath(parent->folder(), fileName->fullName().str());
}

std::string cModule::folder() {
    if (!parent) return host ? host->programFolder() : std::string();
    return folderOf(fullPath());
}

void cModule::deriveName() {
    if (!hasFile()) {
        name.clear();
        return;
    }
    name = name.strip();
    if (!name.isNull()) return;
    const std::string base = fileName->name().str();
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    size_t i = 0;
    while (i < base.size() && !word(base[i])) ++i;
    if (i == base.size()) {
        name = cString("???");
        return;
    }
    size_t j = i;
    while (j < base.size() && word(base[j]) && j - i < 16) ++j;
    name = cString(base.substr(i, j - i)).strip();
}

cModule* cModule::lastInstance() {
    cModule* m = this;
    while (m->nextInstance) m = m->nextInstance;
    return m;
}

// Appends a lone node at the chain's end. One that already has neighbours is ignored, since
// relinking it would break the chain it is in.
void cModule::addInstance(cModule* first, cModule* other) {
    if (!first || !other || first == other || other->previousInstance || other->nextInstance) return;
    cModule* last = first->lastInstance();
    last->nextInstance = other;
    other->previousInstance = last;
    cModule* resolved = first->resolvedModule();
    // The list's owner is meant to be the instance nearest the root, so a new one at the same
    // depth changes nothing.
    if (resolved->list && resolved->list->ownerModule && other->depth() < resolved->list->ownerModule->depth())
        resolved->list->ownerModule = other;
}

void cModule::removeFromChain() {
    if (previousInstance) previousInstance->nextInstance = nextInstance;
    if (nextInstance) nextInstance->previousInstance = previousInstance;
    previousInstance = nextInstance = nullptr;
}

cModule* cModule::nearestInstance() {
    cModule* best = this;
    int32_t bestDepth = depth();
    for (cModule* m = resolvedModule(); m; m = m->nextInstance) {
        int32_t d = m->depth();
        if (d >= 1 && d < bestDepth) {
            best = m;
            bestDepth = d;
        }
    }
    return best;
}

bool cModule::isAncestorOf(const cModule* other) const {
    for (const cModule* p = other ? other->parent : nullptr; p; p = p->parent)
        if (p == this) return true;
    return false;
}

void cModule::clearHeld() {
    flags = 0;
    previousInstance = nextInstance = nullptr;
    editor = nullptr;
    code = nullptr;
    list = nullptr;
    tab = -1;
}

void cModule::detach() {
    const bool wasListOwner = list && list->ownerModule == this;
    cModule* remaining = nullptr;
    if (!previousInstance && nextInstance) {
        cModule* successor = nextInstance;
        while (successor && isAncestorOf(successor)) successor = successor->nextInstance;
        if (successor) {
            successor->flags = flags;
            successor->editor = editor;
            successor->code = code;
            successor->list = list;
            successor->tab = tab;
            // The code and its compiled module point back at their holder; left alone they would
            // name a node that is about to be cleared or deleted.
            if (code) {
                code->owner = successor;
                code->source = successor;
                if (code->compiledModule) code->compiledModule->owner = successor;
            }
            if (list) list->reparent(successor);
            if (editor && host) host->replaceTabModule(this, successor);
            // The instances below this module go with it: the chain goes on from the successor,
            // with them at its end until they are deleted.
            cModule* between = nextInstance;
            nextInstance = nullptr;
            successor->previousInstance->nextInstance = nullptr;
            successor->previousInstance = nullptr;
            cModule* last = successor->lastInstance();
            if (between != successor) {
                last->nextInstance = between;
                between->previousInstance = last;
            }
            editor = nullptr;
            code = nullptr;
            list = nullptr;
            remaining = successor;
        } else {
            // Here the followers all stand below this module. Their links are cut first because
            // deleting the list further down deletes them, and their own detach() would otherwise
            // walk back into this node.
            for (cModule* m = nextInstance; m;) {
                cModule* n = m->nextInstance;
                m->previousInstance = m->nextInstance = nullptr;
                m = n;
            }
            nextInstance = nullptr;
        }
    } else if (previousInstance) {
        remaining = resolvedModule();
        removeFromChain();
    }
    // No instance is left to take over. The host is told while the editor and the code still
    // exist. A module without a parent frees nothing here; clearHeld() merely forgets its
    // pointers.
    if (!remaining && parent) {
        if (host) {
            if (editor) host->replaceTabModule(this, nullptr);
            if (code) host->codeGoesAway(this);
        }
        if (editor && host) host->destroyEditor(editor);
        delete code;
        delete list;
        editor = nullptr;
        code = nullptr;
        list = nullptr;
    }
    if (remaining) {
        cModuleList* shared = remaining->resolvedModule()->list;
        // A later instance can be the list's owner without holding the list, hence the second
        // test. The shallowest instance left below the root takes over.
        if (shared && (wasListOwner || shared->ownerModule == this)) shared->ownerModule = remaining->nearestInstance();
    }
    clearHeld();
}

// Unlike detach() this keeps the place in the chain and the file name, so load() can fill the same
// node again for its other instances.
void cModule::release() {
    if (editor) {
        if (host) {
            host->replaceTabModule(this, nullptr);
            host->destroyEditor(editor);
        }
        editor = nullptr;
    }
    if (code && host) host->codeGoesAway(this);
    delete code;
    delete list;
    code = nullptr;
    list = nullptr;
    flags = 0;
    tab = -1;
}

void cModule::closeEditor() {
    if (!editor) return;
    if (host) host->replaceTabModule(this, nullptr);
    // Must come before the editor is destroyed, because dropCompiledCode() still calls it.
    if (code && editor->changedSinceCompile()) dropCompiledCode();
    if (host) host->destroyEditor(editor);
    editor = nullptr;
}

void cModule::dropCompiledCode() {
    if (!code) return;
    if (host) host->codeGoesAway(this);
    delete code;
    code = nullptr;
    if (editor) editor->useCompiledCode(nullptr);
}

void cModule::removeLinkedModule(cModule* module) {
    if (cExModule* m = compiledModule()) m->removeModule(module);
}

void cModule::resetCode() {
    if (cExModule* m = compiledModule()) m->reset(false);
    if (!list) return;
    // An entry that shares code held elsewhere has none itself and is skipped, which also ends the
    // walk when a module lists its own file.
    for (int32_t i = 0; i < list->count; ++i)
        if (list->modules[i]->code) list->modules[i]->resetCode();
}

// Compiled entries are counted first and then entered in list order without gaps: of four entries
// with the second not compiled, n is 3 and entries 0, 2 and 3 fill slots 0 to 2.
bool cModule::prepareLinkTables(bool reset) {
    cExModule* m = compiledModule();
    if (!m) return false;
    m->reset(reset);
    int32_t n = 0;
    const int32_t entries = list ? list->count : 0;
    for (int32_t i = 0; i < entries; ++i)
        if (list->modules[i]->resolvedModule()->compiledModule()) ++n;
    // A table left from an earlier make would keep entries that were removed since.
    if (!m->allocModuleTable(n)) return false;
    int32_t k = 0;
    for (int32_t i = 0; i < entries; ++i) {
        cModule* e = list->modules[i];
        if (!e->resolvedModule()->compiledModule()) continue;
        m->linkedModules[k++] = e;
        if (e->code && !e->prepareLinkTables(reset)) return false;
    }
    return true;
}

namespace {
// The linker's view of the tree.
class cTreeDirectory : public cModuleDirectory {
public:
    cExModule* compiledModule(cModule* m) override { return m ? m->compiledModule() : nullptr; }
    cModule* resolvedModule(cModule* m) override { return m ? m->resolvedModule() : nullptr; }
    cString moduleName(cModule* m) override { return m ? m->name : cString(); }
    cString folder(cModule* m) override { return m ? cString(m->folder()) : cString(); }
};
}  // namespace

cModuleDirectory& programModuleDirectory() {
    static cTreeDirectory directory;
    return directory;
}
