/*
 * Compiles source text into an executable module and saves or loads that module as a section of a
 * stream. A compile creates a parser, runs it, copies its counts into the object, builds the
 * module from it and then deletes it. The object owns the module until releaseModule hands it
 * over; a new compile discards the old one first, as does a read that finds its section tag.
 */
#include "compiler/cProc.h"

#include <new>

#include "compiler/parser.h"
#include "interp/cExModule.h"
#include "platform/heap.h"
#include "util/cFileStream.h"

namespace {

cParser* newParser(cCharSource* text, cMessageSink* pane, const cSourceModule* source) {
    void* block = globalAlloc(sizeof(cParser), false);
    if (!block) return nullptr;
    return new (block) cParser(text, pane, source, source && source->hasParentModule());
}

// Undoes newParser by hand: placement new on a globalAlloc block rules out a plain delete.
void deleteParser(cParser* p) {
    if (!p) return;
    p->~cParser();
    globalFree(p);
}

}  // namespace

cProc::~cProc() {
    deleteParser(compiler);
    delete compiledModule;
}

cExModule* cProc::releaseModule() {
    cExModule* m = compiledModule;
    compiledModule = nullptr;
    return m;
}

int cProc::compile(cCharSource* text, cMessageSink* pane, const cObjectTable* draftObjects,
                   const cObjectTable* reportObjects) {
    deleteParser(compiler);
    compiler = nullptr;
    delete compiledModule;
    compiledModule = nullptr;
    hasErrors = hasWarnings = hasNotices = 0;
    passCount = 0;

    compiler = newParser(text, pane, source);
    if (!compiler) return -1;
    // The parser must have these tables and the observer before compile runs.
    compiler->symbols.draftObjects = draftObjects;
    compiler->symbols.reportObjects = reportObjects;
    compiler->reduceObserver = reduceObserver;
    compiler->observerContext = observerContext;
    // The standard containers of the compile report running out of memory by std::bad_alloc:
    // it ends the compile with the message for it, as every other failed allocation does.
    try {
        compiler->compile();
    } catch (const std::bad_alloc&) {
        compiler->outOfMemory();
    }
    // Copied now because the parser is deleted on every path below.
    passCount = compiler->passCount;
    hasErrors = compiler->errorCount > 0;
    hasWarnings = compiler->warningCount > 0;
    hasNotices = compiler->noticeCount > 0;
    if (hasErrors) {
        deleteParser(compiler);
        compiler = nullptr;
        return 1;
    }
    cExModule* m = nullptr;
    try {
        m = buildModule(*compiler, owner);
    } catch (const std::bad_alloc&) {
        m = nullptr;
    }
    deleteParser(compiler);
    compiler = nullptr;
    if (!m || !m->ok) {
        delete m;
        return -1;
    }
    compiledModule = m;
    // 1 also means errors, so callers must look at hasErrors to know whether a module exists; -1
    // means none could be built.
    return hasWarnings || hasNotices ? 1 : 0;
}

int cProc::readCompiled(cFileStream& s) {
    uint8_t tag = 0, presence = 0;
    s.readByte(tag).readByte(presence);
    // A wrong tag returns 0 and leaves the current module in place.
    if (!s.good() || tag != sectionTag) return 0;
    delete compiledModule;
    compiledModule = nullptr;
    if (presence == 0) return 1;
    cExModule* m = new cExModule(owner);
    if (!m) return 1;
    if (!m->read(s) || !m->ok) {
        delete m;
        return 1;
    }
    compiledModule = m;
    return 1;
}

int cProc::writeCompiled(cFileStream& s, bool omitCode, bool forPlayer) const {
    bool withModule = compiledModule && !omitCode;
    // Any nonzero presence byte makes readCompiled expect a module after it.
    s.writeByte(sectionTag).writeByte(withModule ? 255 : 0);
    if (!withModule) return 1;
    return compiledModule->write(s, forPlayer) ? 1 : 0;
}
