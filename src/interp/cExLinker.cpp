// Linking a compiled module with the modules it uses: routes of declared functions, shared
// common variables, the Extra module's view of the program, reroute checks, external libraries,
// and the undoing of all of it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cVar.h"
#include "interp/heapObject.h"
#include "interp/linkHost.h"
#include "platform/heap.h"

namespace {
constexpr uint8_t sharedVar = 0x20;   // lent to another module's main function
// A structure brace has one code in the types of a declaring function and another in the
// descriptors of a library function; matchFunction compares the two.
constexpr int8_t typeBraceDeclared = 17;
constexpr uint8_t typeBraceLibrary = 12;

// While no directory is registered compiledOf gives null for every entry, so each function without
// a route is reported as unresolved.
cModuleDirectory* registeredDirectory = nullptr;
cLibraryLoader* registeredLoader = nullptr;

// The compiled code of a table entry; null when it has none (or nobody can tell).
cExModule* compiledOf(cModule* m) {
    cModuleDirectory* d = moduleDirectory();
    return d && m ? d->compiledModule(m) : nullptr;
}

bool sameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

bool equalsMainIgnoringCase(const char* s) {
    if (!s) return false;
    const char* main = "MAIN";
    for (int i = 0; i < 4; ++i)
        if (cChar::toUpper(static_cast<unsigned char>(s[i])) != static_cast<unsigned char>(main[i])) return false;
    // Rejects longer names that only begin with the word, such as "main2".
    return s[4] == 0;
}

// "name(1,{2,3},4)": parameters numbered, structure braces written as "{" and "}" in turn.
cString unresolvedText(const cExFunction& f) {
    std::vector<std::string> items;
    bool opening = true;
    int number = 0;
    // With an unknown parameter count (-1) or no type table the loop does not run and the message
    // shows "name()".
    for (int i = 1; i <= f.paramCount && f.types; ++i) {
        if (f.types[i] == typeBraceDeclared) {
            items.push_back(opening ? "{" : "}");
            opening = !opening;
        } else {
            items.push_back(std::to_string(++number));
        }
    }
    std::string t = "Unresolved function \"";
    t += f.name ? f.name : "";
    t += "(";
    for (size_t i = 0; i < items.size(); ++i) {
        t += items[i];
        // No comma follows an opening brace, precedes a closing one or ends the list.
        if (i + 1 < items.size() && items[i] != "{" && items[i + 1] != "}") t += ",";
    }
    t += ")\"";
    return cString(t.c_str(), t.size());
}

// Modules being walked right now: a module tree that reaches back to a module already on the
// walk is not entered again, so a cycle of modules cannot recurse without end.
std::vector<const cExModule*> walking;

// Holds a module on the walk for the life of a local object; a caller that finds entered false
// must return at once. Only an entered object pops, and locals die in reverse order, so pop_back
// removes its own module. A module leaves the list when its walk ends, so one reached through two
// branches is visited twice, and the work done on it must bear repeating.
struct Walk {
    bool entered;
    explicit Walk(const cExModule* m) : entered(std::find(walking.begin(), walking.end(), m) == walking.end()) {
        if (entered) walking.push_back(m);
    }
    ~Walk() {
        if (entered) walking.pop_back();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
};
}  // namespace

cModuleDirectory* moduleDirectory() { return registeredDirectory; }
void setModuleDirectory(cModuleDirectory* directory) { registeredDirectory = directory; }
cLibraryLoader* libraryLoader() { return registeredLoader; }
void setLibraryLoader(cLibraryLoader* loader) { registeredLoader = loader; }

// Replaces the table, not the modules it points to. A borrowed table belongs to another module and
// is only forgotten. For n of 0 or less the result is an empty table and success.
int32_t cExModule::allocModuleTable(int32_t n) {
    if (!borrowedLinks) globalFree(linkedModules);
    linkedModules = nullptr;
    borrowedLinks = 0;
    ok = 1;
    linkedCount = int16_t(n > 0 ? n : 0);
    if (n > 0) {
        linkedModules = heapArray<cModule*>(size_t(n));
        ok = linkedModules ? 1 : 0;
        if (!linkedModules) linkedCount = 0;
    }
    return ok;
}

void cExModule::removeModule(cModule* m) {
    if (!linkedModules) return;
    for (int i = 0; i < linkedCount; ++i) {
        if (linkedModules[i] != m) continue;
        // Closes the gap and keeps the order, since resolveRoutes takes the first module that
        // matches: A, B, C without B becomes A, C, null.
        for (int j = i + 1; j < linkedCount; ++j) linkedModules[j - 1] = linkedModules[j];
        --linkedCount;
        linkedModules[linkedCount] = nullptr;
        return;
    }
}

// The steps build on each other and the first one that fails ends the link, though each step
// reports all its own errors before it returns. Variables are bound last, when the routes are
// known and the common variables have been exchanged.
bool cExModule::link(cLinkMessages& pane) {
    if (!resolveRoutes(pane)) return false;
    if (borrowedLinks) {
        for (int i = 0; i < linkedCount; ++i)
            if (cExModule* m = compiledOf(linkedModules[i])) shareCommonVariables(this, m->commons);
    } else {
        // All lists are chained behind this module's own before any variable is matched. The
        // search runs from the head of the chain, so a variable of this module wins over one of
        // the same name in a linked module.
        cGlobalVarList* tail = commons;
        for (int i = 0; i < linkedCount; ++i)
            if (cExModule* m = compiledOf(linkedModules[i])) chainCommonLists(m, commons, &tail);
        for (int i = 0; i < linkedCount; ++i)
            if (cExModule* m = compiledOf(linkedModules[i])) shareCommonVariables(m, commons);
    }
    if (!loadLibraries(pane) || !checkReroutes(pane)) return false;
    for (int i = 0; i < functionCount; ++i)
        if (functions[i]) functions[i]->bindFunctionVariables(functions, functionCount);
    return true;
}

void cExModule::nameLinkedModules() {
    cModuleDirectory* dir = moduleDirectory();
    for (int i = 0; i < linkedCount && dir; ++i) {
        cModule* entry = linkedModules[i];
        cModule* resolved = entry ? dir->resolvedModule(entry) : nullptr;
        // An entry may stand for another one: the code comes from the resolved entry, while the
        // name given to it is that of the entry listed here. A module that lists itself keeps its
        // name.
        cExModule* target = entry ? dir->compiledModule(resolved ? resolved : entry) : nullptr;
        if (!target || target == this) continue;
        const cString shown = dir->moduleName(entry);
        target->setName(shown.c_str(), shown.length());
    }
}

// Gives each function without a route the first linked module that has a match, then does the same
// for the linked modules. It goes on after a failure so that one link reports every unresolved
// function. Routes already set are left alone, so linking again only looks for what is still open.
bool cExModule::resolveRoutes(cLinkMessages& pane) {
    Walk walk(this);
    if (!walk.entered) return true;
    nameLinkedModules();
    bool result = true;
    cModuleDirectory* dir = moduleDirectory();
    // Entry 0 is the main function, which needs no route.
    for (int k = 1; k < functionCount; ++k) {
        cExFunction* d = functions[k];
        if (!d || d->routeModule) continue;
        bool found = false;
        bool stop = false;
        for (int i = 0; i < linkedCount && !found && !stop && dir; ++i) {
            cModule* entry = linkedModules[i];
            if (!entry) continue;
            cModule* resolved = dir->resolvedModule(entry);
            cExModule* target = dir->compiledModule(resolved ? resolved : entry);
            if (!target) continue;
            if (d->moduleName) {
                const cString program = dir->moduleName(entry);
                // strcmp stops at the first zero byte, so the length is compared as well: a name
                // with a zero byte inside would otherwise pass for its first part.
                if (std::strcmp(program.c_str(), d->moduleName) != 0 || program.length() != std::strlen(d->moduleName))
                    continue;
                // A module's main function is reached by its module name and "main" in any case.
                // It sits at index 0, which matchFunction never looks at.
                if (equalsMainIgnoringCase(d->localName)) {
                    cExFunction* main = target->mainFunction();
                    if (target == this || !main) {
                        // The named module was found but offers no main function to call, so no
                        // other entry is tried and the function is reported as unresolved.
                        stop = true;
                        break;
                    }
                    d->routeModule = d->runModule = target;
                    d->routeIndex = d->runIndex = 0;
                    // 255 marks an exported function that is in use, so that writing for the
                    // player keeps its code.
                    if (main->exportMark) main->exportMark = 255;
                    found = true;
                    break;
                }
            }
            found = matchFunction(target, d);
        }
        if (!found) {
            pane.addLinkError(d->callLine, linkErrUnresolved, unresolvedText(*d), owner);
            result = false;
        }
    }
    // Borrowed modules are not descended into here.
    if (!borrowedLinks) {
        for (int i = 0; i < linkedCount; ++i) {
            cExModule* m = compiledOf(linkedModules[i]);
            if (m && m != this && !m->resolveRoutes(pane)) result = false;
        }
    }
    return result;
}

// Routes d to the first function of target with the same name and a fitting parameter count. Only
// compiled and library functions qualify, so a route never ends at another declaration. On failure
// d is left unchanged.
bool cExModule::matchFunction(cExModule* target, cExFunction* d) {
    if (!target || !d) return false;
    for (int k = 1; k < target->functionCount; ++k) {
        cExFunction* c = target->functions[k];
        if (!c || !(c->isCompiled() || c->isDll())) continue;
        if (!sameText(c->name, d->localName)) continue;
        // A count of -1 on the declaring side means unknown and fits any function.
        if (d->paramCount >= 0 && d->paramCount != c->paramCount) continue;
        if (c->isDll() && c->paramCount > 0 && d->paramCount >= 0) {
            // A structure parameter of a library function must be one on the declaring side too.
            for (int j = 0; j < c->paramCount; ++j) {
                if (c->params[j + 1].type != typeBraceLibrary) continue;
                // Ends the search of the whole module, not just of this candidate.
                if (j >= d->paramCount || !d->types || d->types[j + 1] != typeBraceDeclared) return false;
            }
        }
        d->routeModule = d->runModule = target;
        d->routeIndex = d->runIndex = int16_t(k);
        if (d->paramCount < 0) {
            // From here on the declaration has a fixed count, so the next candidate it is compared
            // with must have the same one.
            d->paramCount = c->paramCount;
            d->varCount = 1;   // the count was learned; a full reset forgets it
        }
        if (c->exportMark) c->exportMark = 255;
        return true;
    }
    return false;
}

// Tries a single further module for what is still open. It reports nothing, and only the local
// name counts, not the module part of a declared name.
void cExModule::routeUnresolved(cExModule* other) {
    for (int k = 1; k < functionCount; ++k)
        if (functions[k] && !functions[k]->routeModule) matchFunction(other, functions[k]);
}

// Appends the lists of m and the modules below it, depth first. The tail is passed by address so
// that each nested call goes on where the last one ended.
void cExModule::chainCommonLists(cExModule* m, cGlobalVarList* head, cGlobalVarList** tail) {
    Walk walk(m);
    if (!m || !tail || !walk.entered) return;
    cGlobalVarList* list = m->commons;
    if (list) {
        // The same compiled module reached twice joins the chain once; twice would close a loop.
        bool chained = false;
        for (cGlobalVarList* l = head; l && !chained; l = l->next) chained = l == list;
        // The modules below were handled when this list was first reached, so there is no need to
        // descend again.
        if (chained) return;
        // The link may still point into a chain of an earlier link run.
        list->next = nullptr;
        if (*tail) (*tail)->next = list;
        *tail = list;
    }
    for (int i = 0; i < m->linkedCount; ++i)
        if (cExModule* sub = compiledOf(m->linkedModules[i])) chainCommonLists(sub, head, tail);
}

// Lets the main function of m use the variable of an earlier list wherever name and type agree.
// The search stops at the module's own list, so with a chain of A, B, C a variable in all three
// ends up as A's: B finds it there, and C meets A's before B's.
void cExModule::shareCommonVariables(cExModule* m, cGlobalVarList* head) {
    Walk walk(m);
    if (!m || !walk.entered) return;
    cExFunction* main = m->mainFunction();
    cGlobalVarList* own = m->commons;
    for (int32_t e = 0; own && main && e < own->count; ++e) {
        cVar* v = own->entries[e].var;
        const int slot = own->entries[e].slot;
        // Entries without a variable occur: shareMainVariables clears those whose variable it
        // deletes.
        if (!v || !v->name || slot < 0 || slot >= main->varCount) continue;
        cVar* match = nullptr;
        for (cGlobalVarList* l = head; l && l != own && !match; l = l->next) {
            for (int32_t j = 0; j < l->count; ++j) {
                cVar* c = l->entries[j].var;
                if (!c || c == v || !sameText(c->name, v->name)) continue;
                // A type of 0 or less is not settled yet and goes with any other type.
                if (c->type == v->type || c->type <= 0 || v->type <= 0) {
                    match = c;
                    break;
                }
            }
        }
        if (!match) continue;
        // The shared variable takes its shape from the first module that knows it, so that later
        // modules are compared with a settled type.
        if (match->type <= 0) {
            int32_t status = 0;
            match->kind = v->kind;
            match->type = v->type;
            match->rank = v->rank;
            if (match->rank > 0 && !match->dims) match->allocDims(&status);
        }
        // Only the slot of the main function changes. The list entry still points to v, so the
        // module's own variable is not lost and a later link compares it again.
        main->vars[slot] = match;
    }
    if (!m->borrowedLinks) {
        for (int i = 0; i < m->linkedCount; ++i)
            if (cExModule* sub = compiledOf(m->linkedModules[i]); sub && sub != m) shareCommonVariables(sub, head);
    }
}

// Both ends of a reroute must take the same number of parameters. Going from f with 2 to g with 3
// reports "f(2) -> g(3)". Pairs with an index outside the function table or an empty entry are
// passed over.
bool cExModule::checkReroutes(cLinkMessages& pane) {
    Walk walk(this);
    if (!walk.entered) return true;
    bool result = true;
    for (int32_t i = 0; routes && i < routes->count; ++i) {
        const int from = routes->fromIndex[i], to = routes->toIndex[i];
        if (from < 0 || to < 0 || from >= functionCount || to >= functionCount) continue;
        const cExFunction* a = functions[from];
        const cExFunction* b = functions[to];
        if (!a || !b || a->paramCount == b->paramCount) continue;
        cString t("Different number of parameters rerouting - \"");
        t += a->name ? a->name : "";
        t += "(";
        t += std::to_string(a->paramCount).c_str();
        t += ") -> ";
        t += b->name ? b->name : "";
        t += "(";
        t += std::to_string(b->paramCount).c_str();
        t += ")\"";
        pane.addLinkError(routes->line[i], linkErrReroute, t, owner);
        result = false;
    }
    for (int i = 0; i < linkedCount; ++i) {
        cExModule* m = compiledOf(linkedModules[i]);
        if (m && m != this && !m->checkReroutes(pane)) result = false;
    }
    return result;
}

void cExModule::releaseLibraries() {
    for (int i = 0; i < dllCount && dllHandles; ++i) {
        void* h = dllHandles[i];
        if (!h) continue;
        bool earlier = false;
        // Entries with the same library name share one handle, which must be closed once: of h1,
        // h2, h1 the third is passed over.
        for (int j = 0; j < i && !earlier; ++j) earlier = dllHandles[j] == h;
        if (!earlier && libraryLoader()) libraryLoader()->closeLibrary(h);
    }
    // Cleared in a loop of its own, because the search above compares with handles that have
    // already been closed.
    for (int i = 0; i < dllCount && dllHandles; ++i) dllHandles[i] = nullptr;
}

bool cExModule::loadLibraries(cLinkMessages& pane) {
    Walk walk(this);
    if (!walk.entered) return true;
    bool result = true;
    if (dllHandles && dllCount > 0) {
        // Linking again would otherwise overwrite open handles without closing them.
        releaseLibraries();
        cModuleDirectory* dir = moduleDirectory();
        const cString folder = dir ? dir->folder(owner) : cString();
        cLibraryLoader* loader = libraryLoader();
        for (int i = 0; i < dllCount; ++i) {
            const char* name = dllNames[i] ? dllNames[i] : "";
            int same = -1;
            for (int j = 0; j < i && same < 0; ++j)
                if (dllNames[j] && std::strcmp(dllNames[j], name) == 0) same = j;
            if (same >= 0) {
                // If the first entry of that name failed to open, the null is shared too and the
                // library is reported only once.
                dllHandles[i] = dllHandles[same];
                continue;
            }
            dllHandles[i] = loader ? loader->openLibrary(name, folder) : nullptr;
            if (!dllHandles[i]) {
                cString t("Cannot open DLL: \"");
                t += name;
                t += "\"";
                pane.addLinkError(-1, linkErrOpenLibrary, t, owner);
                result = false;
            }
        }
        for (int k = 0; k < functionCount; ++k) {
            cExFunction* f = functions[k];
            if (!f || !f->isDll() || !f->dllCall) continue;
            // Cleared before the lookup, so that no address from a library closed above survives
            // when the new search fails.
            f->dllCall->entryPoint = nullptr;
            void* h = f->dllIndex >= 0 && f->dllIndex < dllCount ? dllHandles[f->dllIndex] : nullptr;
            if (!h) continue;   // its library failed to open and was reported
            const char* symbol = f->dllCall->aliasName ? f->dllCall->aliasName : (f->name ? f->name : "");
            f->dllCall->entryPoint = loader ? loader->findSymbol(h, symbol, *f) : nullptr;
            if (!f->dllCall->entryPoint) {
                // popBytes is negative for variables only: popBytesFor gives -1 and -2 for access
                // 3 and 4.
                cString t(f->dllCall->popBytes < 0 ? "Unresolved DLL variable \"" : "Unresolved DLL function \"");
                t += symbol;
                t += "\"";
                pane.addLinkError(-1, linkErrLibraryName, t, owner);
                result = false;
            }
        }
    }
    if (!borrowedLinks) {
        for (int i = 0; i < linkedCount; ++i) {
            cExModule* m = compiledOf(linkedModules[i]);
            if (m && m != this && !m->loadLibraries(pane)) result = false;
        }
    }
    return result;
}

// Makes equally named variables of both main functions one and the same object, the lender's.
// Returns true when either main function is missing, as there is nothing to share then, and false
// only when memory for the table runs out, before any variable has been replaced.
bool cExModule::shareMainVariables(cExModule* lender, cExModule* borrower) {
    cExFunction* from = lender ? lender->mainFunction() : nullptr;
    cExFunction* to = borrower ? borrower->mainFunction() : nullptr;
    if (!from || !to) return true;
    // Takes back the marks of the previous link first; variables that are still lent get theirs
    // again in the loop below.
    for (int i = 0; i < lender->sharedCapacity && lender->sharedVars; ++i) {
        if (lender->sharedVars[i]) lender->sharedVars[i]->flags &= uint8_t(~sharedVar);
        lender->sharedVars[i] = nullptr;
    }
    if (lender->sharedCapacity < to->varCount) {
        cVar** table = heapArray<cVar*>(size_t(to->varCount));
        if (!table) return false;
        globalFree(lender->sharedVars);
        lender->sharedVars = table;
        lender->sharedCapacity = to->varCount;
    }
    int next = 0;
    for (int i = 0; i < to->varCount; ++i) {
        cVar* v = to->vars[i];
        if (!v || !v->name) continue;
        const int w = from->findVariableIndex(v->name, false);
        if (w < 0) continue;
        cVar* lent = from->vars[w];
        // When they are equal the slot already holds the lent variable from an earlier link, and
        // deleting it would destroy the lender's.
        if (lent != v) {
            to->vars[i] = lent;
            // The borrower's common list may still refer to the variable deleted next, so its
            // entry is emptied first.
            for (int32_t e = 0; borrower->commons && e < borrower->commons->count; ++e)
                if (borrower->commons->entries[e].slot == i) borrower->commons->entries[e].var = nullptr;
            delete v;
        }
        // Lent again on a later link too: the flag keeps both main functions from freeing it.
        if (!(lent->flags & sharedVar) && next < lender->sharedCapacity) {
            lent->flags |= sharedVar;
            lender->sharedVars[next++] = lent;
        }
    }
    return true;
}

// Tells whether any route was dropped. A module's own functions run in the module itself, so m ==
// this is excluded to keep their routes.
bool cExModule::dropRoutesTo(cExModule* m) {
    bool any = false;
    for (int k = 0; k < functionCount; ++k) {
        if (functions[k] && functions[k]->runModule == m && m != this) {
            functions[k]->dropRoute();
            any = true;
        }
    }
    return any;
}

// A plain reset touches only this module's functions. A full one also undoes the link, starting
// with the linked modules, because the table that leads to them is given up right afterwards.
void cExModule::reset(bool full) {
    Walk walk(this);
    if (!walk.entered) return;
    if (full) {
        if (!borrowedLinks) {
            for (int i = 0; i < linkedCount && linkedModules; ++i) {
                cExModule* m = compiledOf(linkedModules[i]);
                if (m && m != this) m->reset(true);
            }
            globalFree(linkedModules);
        }
        linkedModules = nullptr;
        linkedCount = 0;
        if (commons) {
            // Runs while the main function's slots may still hold variables of other modules, put
            // there by shareCommonVariables, and before the functions are reset. The chain link is
            // cut as well, so the list no longer leads into modules that are not linked any more.
            commons->restore(mainFunction());
            commons->next = nullptr;
        }
        releaseLibraries();
    }
    for (int i = 0; i < functionCount; ++i)
        if (functions[i]) functions[i]->reset(full);
}

void cExModule::closeFiles() {
    Walk walk(this);
    if (!walk.entered) return;
    for (int i = 0; i < functionCount; ++i)
        if (functions[i]) functions[i]->closeFiles();
    // Files of borrowed modules are left open here.
    if (borrowedLinks) return;
    for (int i = 0; i < linkedCount && linkedModules; ++i) {
        cExModule* m = compiledOf(linkedModules[i]);
        if (m && m != this) m->closeFiles();
    }
}

// Takes "name" for a variable of the main function or "function:name" for one of another function.
// An empty text, a leading colon or nothing after the colon gives null.
cVar* cExModule::findVariable(const char* text, bool withSignature) const {
    if (!text || !*text || *text == ':') return nullptr;
    const char* colon = std::strchr(text, ':');
    if (!colon) {
        const cExFunction* main = mainFunction();
        return main ? main->findVariable(text, withSignature) : nullptr;
    }
    if (!colon[1]) return nullptr;
    const size_t n = size_t(colon - text);
    for (int k = 1; k < functionCount; ++k) {
        const cExFunction* f = functions[k];
        // The length is compared too, so "sum:i" finds the function "sum" and not "summary".
        if (!f || !f->name || std::strlen(f->name) != n || std::memcmp(f->name, text, n) != 0) continue;
        // The first function of that name decides; without a route there is no code whose
        // variables could be searched.
        if (!f->routeModule) return nullptr;
        // A declared function has its variables where its code runs, so the search moves to the
        // target of the route.
        if (f->runIndex >= 0 && f->runModule && f->runIndex < f->runModule->functionCount)
            f = f->runModule->functions[f->runIndex];
        return f ? f->findVariable(colon + 1, withSignature) : nullptr;
    }
    return nullptr;
}
