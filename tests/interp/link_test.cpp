// Linking modules: routes of declared functions, shared common variables, the Extra module's
// view of the program, reroute checks, external libraries, resets and variable lookup.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/linkHost.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"

namespace {
// Program-side modules: opaque tokens with a name, compiled code and a folder.
class FakeModules : public cModuleDirectory {
public:
    struct Entry { cExModule* code = nullptr; std::string name; cModule* resolved = nullptr; };
    // The token is the address of an int inside this object, used purely as an identity and not to
    // be dereferenced. Addresses stay distinct and fixed while the directory lives; there is room
    // for 32.
    cModule* add(const char* name, cExModule* code) {
        cModule* token = reinterpret_cast<cModule*>(&tokens_[count_++]);
        entries_[token] = {code, name, nullptr};
        return token;
    }
    Entry& operator[](cModule* m) { return entries_[m]; }
    // Looks the token up with count first, because indexing the map would insert an empty entry
    // for an unknown one.
    cExModule* compiledModule(cModule* m) override { return entries_.count(m) ? entries_[m].code : nullptr; }
    // A module stands for itself unless its entry names another one.
    cModule* resolvedModule(cModule* m) override { return entries_.count(m) && entries_[m].resolved ? entries_[m].resolved : m; }
    cString moduleName(cModule* m) override { return cString(entries_.count(m) ? entries_[m].name.c_str() : ""); }
    cString folder(cModule*) override { return cString("/work/libs/"); }

private:
    std::map<cModule*, Entry> entries_;
    int tokens_[32] = {};
    int count_ = 0;
};

class FakePane : public cLinkMessages {
public:
    struct Error { int32_t line, help; std::string text; cModule* module; };
    std::vector<Error> errors;
    // Keeps the errors in the order of arrival, which the tests compare as well.
    void addLinkError(int32_t line, int32_t help, const cString& text, cModule* m) override {
        errors.push_back({line, help, text.str(), m});
    }
    // Just the messages, so that a test can compare the whole list at once and notice extra or
    // missing reports.
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const Error& e : errors) t.push_back(e.text);
        return t;
    }
};

class FakeLoader : public cLibraryLoader {
public:
    std::map<std::string, std::set<std::string>> libraries;   // name -> exports
    std::vector<std::string> opened;
    std::vector<void*> closed;
    std::vector<std::string> folders;
    // The request is recorded before the lookup, so failed attempts count as well. The handle is
    // the address of the export set in the map, whose nodes do not move, so it stays valid while
    // the entry exists.
    void* openLibrary(const char* name, const cString& folder) override {
        opened.push_back(name);
        folders.push_back(folder.str());
        auto it = libraries.find(name);
        return it == libraries.end() ? nullptr : &it->second;
    }
    // The address of the stored name serves as entry point: non-null and different for each
    // export, but good only for comparison, not for a call.
    void* findSymbol(void* handle, const char* name, const cExFunction&) override {
        auto* exports = static_cast<std::set<std::string>*>(handle);
        auto it = exports->find(name);
        return it == exports->end() ? nullptr : const_cast<std::string*>(&*it);
    }
    void closeLibrary(void* handle) override { closed.push_back(handle); }
};

class Link : public ::testing::Test {
protected:
    FakeModules dir;
    FakePane pane;
    FakeLoader loader;
    std::vector<std::unique_ptr<cExModule>> modules;   // outlive the harness's program

    void SetUp() override {
        setModuleDirectory(&dir);
        setLibraryLoader(&loader);
    }
    // Runs before the fixture's members are destroyed, so modules still held at that time are
    // freed with neither directory nor loader installed.
    void TearDown() override {
        setModuleDirectory(nullptr);
        setLibraryLoader(nullptr);
    }
    // Hands the module to the fixture, which frees it. A module given to a harness must not pass
    // through here, or it would have two owners.
    cExModule* keep(cAssembler& a) {
        cExModule* m = a.build();
        modules.emplace_back(m);
        EXPECT_TRUE(m && m->ok);
        return m;
    }
    // The table has to be allocated before its entries can be filled in. It holds tokens, not
    // compiled modules; linking translates them through the directory.
    static void useModules(cExModule* m, std::vector<cModule*> table) {
        ASSERT_TRUE(m->allocModuleTable(int32_t(table.size())));
        for (size_t i = 0; i < table.size(); ++i) m->linkedModules[i] = table[i];
    }
    // Reads whatever the slot holds at the moment: the module's own variable before linking,
    // possibly a lent one afterwards.
    static cVar* mainVar(cExModule* m, const char* name) { return m->mainFunction()->findVariable(name, false); }
};

// A library with COMMON x and addx(a) = a + x.
int buildAddxLibrary(cAssembler& a) {
    // x is listed as common, so linking can replace it with the variable of the same name in the
    // program.
    auto& m = a.main();
    const int x = m.var("x");
    a.common("x");
    m.op(opLINE, 0).op(opEND);
    auto& f = a.function("addx", {"a"});
    // Slot 1 is the parameter a, as slot 0 holds the result. Between opOUTER_ENTER and
    // opOUTER_LEAVE slot numbers refer to main's variables, so x is read there and not from the
    // function's own slots.
    f.op(opPARAMS, 1).op(opLINE, 10).op(opPUSH_VAR, 1).op(opOUTER_ENTER).op(opPUSH_VAR, x).op(opOUTER_LEAVE)
        .op(opADD).op(opRETURN_VALUE);
    return a.functionNumber(f);
}

TEST_F(Link, ModuleWithCommonVariablesAndARouteLinksAndRuns) {
    cAssembler libAsm;
    const int addx = buildAddxLibrary(libAsm);
    cExModule* lib = keep(libAsm);
    cModule* libEntry = dir.add("lib", lib);

    cAssembler p;
    // A declaration takes a function number of its own in the program. opCALL uses that number,
    // and the route filled in by linking leads to the library's code.
    const int call = p.declare("lib.addx", {typeNumeric});
    auto& m = p.main();
    const int x = m.var("x"), y = m.var("y");
    p.common("x");
    const int three = p.constReal(3), four = p.constReal(4);
    // x becomes 3 in the program, then addx is called with 4. The library never assigns x itself,
    // so the 7 in y shows that it read the program's variable.
    m.op(opLINE, 0).op(opPUSH_CONST, three).op(opASSIGN, x).op(opPUSH_CONST, four).op(opCALL, call)
        .op(opASSIGN, y).op(opLINE, 1).op(opEND);
    cRunHarness h;
    // Not passed to keep(), because the harness takes this module over in h.start. The library
    // stays with the fixture and so outlives it.
    cExModule* prog = p.build();
    ASSERT_NE(prog, nullptr);
    useModules(prog, {libEntry});

    ASSERT_TRUE(prog->link(pane));
    EXPECT_TRUE(pane.errors.empty());
    cExFunction* d = prog->functions[call];
    EXPECT_EQ(d->routeModule, lib);
    // The route is stored as a module and a function number within that module, here the library's
    // number for addx.
    EXPECT_EQ(d->runIndex, addx);
    cVar* libX = mainVar(lib, "x");
    EXPECT_EQ(libX, prog->mainFunction()->vars[x]);   // the library's x is the program's

    h.start(prog);   // a reset between runs keeps the links
    prog->mainFunction()->stepStatus = 0;
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(prog->mainFunction()->vars[y]->data->realValue(), 7.0);

    // A full reset undoes the route and gives the library its own x back.
    prog->reset(true);
    EXPECT_EQ(d->routeModule, nullptr);
    EXPECT_EQ(d->runIndex, -1);
    EXPECT_EQ(prog->linkedCount, 0);
    EXPECT_NE(mainVar(lib, "x"), prog->mainFunction()->vars[x]);
    // The common list remembers the library's own variable while the slot is lent out, and the
    // slot must now point to it again.
    EXPECT_EQ(lib->commons->entries[0].var, mainVar(lib, "x"));
}

// An error inside a module's function names that module, as the program's list names it: it
// named "Main", so the program window reported the module's line as one of the program's.
TEST_F(Link, AnErrorInAModulesFunctionNamesThatModule) {
    cAssembler libAsm;
    auto& f = libAsm.function("stall", {});
    // opPAUSE stops the run inside the library function, between its two line markers, which gives
    // the test a moment to plant an error.
    f.op(opLINE, 10).op(opPAUSE).op(opLINE, 11).op(opPUSH_CONST, libAsm.constReal(1)).op(opRETURN_VALUE);
    libAsm.main().op(opEND);
    cExModule* lib = keep(libAsm);
    cModule* libEntry = dir.add("solver", lib);

    cAssembler p;
    const int call = p.declare("solver.stall", {});
    p.main().op(opLINE, 0).op(opCALL, call).op(opDISCARD).op(opLINE, 1).op(opEND);
    cRunHarness h;
    cExModule* prog = p.build();
    ASSERT_NE(prog, nullptr);
    useModules(prog, {libEntry});
    ASSERT_TRUE(prog->link(pane));
    h.start(prog);
    cExecutor& x = h.executor();
    ASSERT_EQ(h.step().status, runPaused);
    x.errorCode = 34;
    EXPECT_EQ(h.step().result, -34);
    EXPECT_EQ(x.errorLine, 11);
    EXPECT_STREQ(x.errorModule, "solver");
}

TEST_F(Link, CommonVariablesJoinTheFirstDeclarationOfTheirName) {
    struct Case { int8_t programType, libraryType; bool shared; int8_t typeAfter; };
    const std::vector<Case> cases = {
        {typeNumeric, typeNumeric, true, typeNumeric},
        {typeNumeric, typeUnknown, true, typeNumeric},   // an untyped x uses the program's
        {typeUnknown, typeString, true, typeString},     // an untyped program x adopts the type
        {typeNumeric, typeString, false, typeNumeric},   // different types stay apart
    };
    for (const Case& c : cases) {
        // Frees the modules of the case before. Their links were already undone by the full reset
        // that ends each round, so the order of destruction does not matter for lent variables.
        modules.clear();
        cAssembler l1, l2;
        // Two libraries declare the same x. Once an untyped program variable has taken its type
        // from the first, the second must still match it.
        for (cAssembler* a : {&l1, &l2}) {
            a->main().var("x", c.libraryType);
            a->common("x");
            a->main().op(opEND);
        }
        cExModule* lib1 = keep(l1);
        cExModule* lib2 = keep(l2);
        cAssembler p;
        p.main().var("x", c.programType);
        p.common("x");
        p.main().op(opEND);
        cExModule* prog = keep(p);
        useModules(prog, {dir.add("one", lib1), dir.add("two", lib2)});
        // Different types are not an error: linking succeeds and each library simply keeps its own
        // x.
        ASSERT_TRUE(prog->link(pane));
        cVar* px = mainVar(prog, "x");
        EXPECT_EQ(lib1->mainFunction()->vars[0] == px, c.shared) << int(c.programType) << "/" << int(c.libraryType);
        EXPECT_EQ(lib2->mainFunction()->vars[0] == px, c.shared);
        EXPECT_EQ(px->type, c.typeAfter);
        prog->reset(true);
        // Holds for both outcomes: a shared slot has been restored, and a separate one was never
        // changed.
        EXPECT_EQ(lib1->mainFunction()->vars[0], lib1->commons->entries[0].var);
    }
}

TEST_F(Link, DeclarationsResolveByModuleAndNameOrAreReported) {
    cAssembler libAsm;
    auto& lm = libAsm.main();
    lm.op(opEND);
    auto& g = libAsm.function("g", {"a", "b"});
    g.op(opPARAMS, 2).op(opLINE, 5).op(opPUSH_VAR, 1).op(opRETURN_VALUE);
    const int gn = libAsm.functionNumber(g);
    // Main is found as "main" or "Main", but not in capitals throughout.
    const int selfMain = libAsm.declare("lib.MAIN", {}, false);   // in lib itself: unresolved
    cExModule* lib = keep(libAsm);
    cModule* libEntry = dir.add("lib", lib);
    // The library lists itself, since its own declaration names the module "lib" and would
    // otherwise have no module to search.
    useModules(lib, {libEntry});

    cAssembler p;
    const int mainLower = p.declare("lib.main", {}, false);
    const int mainMixed = p.declare("lib.Main", {}, false);
    // Module names are matched with their case, so "LIB" does not find "lib".
    const int wrongCase = p.declare("LIB.main", {}, false);
    // Declared without a signature, so the parameter count is open (-1) and linking fills in the 2
    // of g.
    const int learns = p.declare("g", {}, false);
    const int fits = p.declare("lib.g", {typeNumeric, typeNumeric});
    // One parameter against the two of g: a known count must agree, so this is left unresolved
    // instead of being routed.
    const int tooFew = p.declare("g", {typeNumeric});
    // The typeStructure entries act as opening and closing brackets and take no number. The six
    // entries thus describe four parameters, written as 1,{2,3},4 in the message.
    const int structs = p.declare("f", {typeNumeric, typeStructure, typeNumeric, typeNumeric, typeStructure, typeNumeric});
    p.main().op(opEND);
    cExModule* prog = keep(p);
    useModules(prog, {libEntry});
    // Given a known value, so that both the change to 255 by linking and the return to 1 by the
    // reset can be seen.
    lib->mainFunction()->exportMark = 1;

    // Linking goes on after a failure: the declarations that do match are still routed, and every
    // unresolved one is reported.
    EXPECT_FALSE(prog->link(pane));
    for (int k : {mainLower, mainMixed}) {
        EXPECT_EQ(prog->functions[k]->routeModule, lib) << k;
        EXPECT_EQ(prog->functions[k]->runIndex, 0) << k;
    }
    EXPECT_EQ(lib->mainFunction()->exportMark, 255);
    EXPECT_EQ(prog->functions[fits]->runIndex, gn);
    EXPECT_EQ(prog->functions[learns]->runIndex, gn);
    EXPECT_EQ(prog->functions[learns]->paramCount, 2);   // learned from g
    for (int k : {wrongCase, tooFew, structs}) EXPECT_EQ(prog->functions[k]->routeModule, nullptr) << k;
    EXPECT_EQ(lib->functions[selfMain]->routeModule, nullptr);
    // The program's declarations come first, in their order, followed by those of the library it
    // uses.
    EXPECT_EQ(pane.texts(), (std::vector<std::string>{
                                "Unresolved function \"LIB.main()\"",
                                "Unresolved function \"g(1)\"",
                                "Unresolved function \"f(1,{2,3},4)\"",
                                "Unresolved function \"lib.MAIN()\"",
                            }));
    for (const auto& e : pane.errors) {
        // A declaration that finds no target has no source line to point to, so the line is -1.
        EXPECT_EQ(e.line, -1);
        EXPECT_EQ(e.help, 2501);
    }

    // A full reset forgets what was learned.
    prog->reset(true);
    // The learned count has to go as well, or a later link would insist on the signature of a
    // function that may since have changed.
    EXPECT_EQ(prog->functions[learns]->paramCount, -1);
    EXPECT_EQ(prog->functions[learns]->routeModule, nullptr);
    EXPECT_EQ(lib->mainFunction()->exportMark, 1);
}

TEST_F(Link, ReroutesWithDifferentParameterCountsAreReportedAtTheirLine) {
    cAssembler p;
    auto& f = p.function("f", {"a"});
    f.op(opPARAMS, 1).op(opLINE, 3).op(opPUSH_VAR, 1).op(opRETURN_VALUE);
    auto& g = p.function("g", {"a", "b"});
    g.op(opPARAMS, 2).op(opLINE, 4).op(opPUSH_VAR, 1).op(opRETURN_VALUE);
    auto& k = p.function("k", {"c"});
    k.op(opPARAMS, 1).op(opLINE, 5).op(opPUSH_VAR, 1).op(opRETURN_VALUE);
    // f takes one parameter and g two, so callers of f would pass the wrong number of arguments.
    // The 12 is the source line that the report must carry.
    p.reroute(p.functionNumber(f), p.functionNumber(g), 12);
    p.reroute(p.functionNumber(f), p.functionNumber(k), 13);   // same count: fine
    p.main().op(opEND);
    cExModule* prog = keep(p);
    EXPECT_FALSE(prog->link(pane));
    ASSERT_EQ(pane.errors.size(), 1u);
    EXPECT_EQ(pane.errors[0].text, "Different number of parameters rerouting - \"f(1) -> g(2)\"");
    EXPECT_EQ(pane.errors[0].line, 12);
    EXPECT_EQ(pane.errors[0].help, 2500);
}

TEST_F(Link, LibrariesLoadOnceAndEveryFailureIsReported) {
    loader.libraries["libm.so"] = {"sin", "cos", "level"};
    cAssembler p;
    // m1 and m2 are separate entries for the same library name, the third names a library the
    // loader does not know.
    const int m1 = p.library("libm.so"), m2 = p.library("libm.so"), none = p.library("nolib.so");
    const int sinFn = p.libraryFunction("sin", m1, {8});
    // The last argument is the alias. The library exports "cos" and not "cosine", so the search
    // has to use the alias.
    const int cosFn = p.libraryFunction("cosine", m2, {8}, "cos");
    p.libraryFunction("tan", m1, {8});
    // The final true declares a variable instead of a function, which changes the wording of the
    // report.
    p.libraryFunction("gain", m1, {}, nullptr, true);
    // Its library cannot be opened. That is reported once for the library, without a second
    // message for the function.
    const int lost = p.libraryFunction("lost", none, {8});
    p.main().op(opEND);
    cExModule* prog = keep(p);

    EXPECT_FALSE(prog->link(pane));
    // Two requests for three entries: the second entry for libm.so reuses the handle of the first.
    EXPECT_EQ(loader.opened, (std::vector<std::string>{"libm.so", "nolib.so"}));
    EXPECT_EQ(loader.folders[0], "/work/libs/");
    EXPECT_EQ(prog->dllHandles[0], prog->dllHandles[1]);
    EXPECT_NE(prog->functions[sinFn]->dllCall->entryPoint, nullptr);
    EXPECT_NE(prog->functions[cosFn]->dllCall->entryPoint, nullptr);   // found by its alias
    EXPECT_EQ(prog->functions[lost]->dllCall->entryPoint, nullptr);
    EXPECT_EQ(pane.texts(), (std::vector<std::string>{
                                "Cannot open DLL: \"nolib.so\"",
                                "Unresolved DLL function \"tan\"",
                                "Unresolved DLL variable \"gain\"",
                            }));
    EXPECT_EQ(pane.errors[0].help, 2502);
    EXPECT_EQ(pane.errors[1].help, 2503);
    EXPECT_EQ(pane.errors[2].line, -1);

    // One release per distinct library, at a full reset and not again at destruction.
    prog->reset(true);
    // Entries 0 and 1 hold the same handle, which must be closed once and not once per entry. The
    // library that failed to open has nothing to close.
    EXPECT_EQ(loader.closed.size(), 1u);
    EXPECT_EQ(prog->dllHandles[0], nullptr);
    // Destroys the program. The reset has cleared the handles, so the count of closed libraries
    // stays at 1.
    modules.clear();
    EXPECT_EQ(loader.closed.size(), 1u);
}

TEST_F(Link, FunctionVariablesReceiveTheEntryPointsOfLibraryFunctions) {
    loader.libraries["libm.so"] = {"sin"};
    cAssembler p;
    const int sinFn = p.libraryFunction("sin", p.library("libm.so"), {8});
    const int slot = p.main().var("fv", typeFunction, 1);
    p.main().op(opEND);
    cExModule* prog = keep(p);
    cVar* fv = prog->mainFunction()->vars[slot];
    ASSERT_NE(fv->dims, nullptr);
    // Before linking, the variable refers to its function by number, stored in the first element
    // of dims. Linking looks that function up and stores its entry point in the variable.
    fv->dims[0] = uint32_t(sinFn);
    ASSERT_TRUE(prog->link(pane));
    EXPECT_NE(fv->entryPoint, nullptr);
    EXPECT_EQ(fv->entryPoint, prog->functions[sinFn]->dllCall->entryPoint);
}

// The sharing goes by name and in one direction: a variable of the Extra module that also exists
// in the program is replaced by the program's, while names found in only one of the two stay where
// they are.
TEST_F(Link, ExtraModuleSeesTheProgramsVariablesAndItsFunctions) {
    cAssembler p;
    p.main().var("x");
    p.main().var("onlyProgram");
    auto& h = p.function("h");
    h.op(opLINE, 1).op(opPUSH_TRUE).op(opRETURN_VALUE);
    p.main().op(opEND);
    cExModule* prog = keep(p);

    cAssembler e;
    e.main().var("x");
    e.main().var("onlyExtra");
    // Declared without a signature; routing to the program's h, which takes nothing, sets the
    // count to 0.
    const int call = e.declare("h", {}, false);
    e.main().op(opEND);
    cExModule* extra = keep(e);

    for (int round = 0; round < 2; ++round) {   // linking again keeps the lent variable alive
        ASSERT_TRUE(cExModule::shareMainVariables(prog, extra));
        EXPECT_EQ(mainVar(extra, "x"), mainVar(prog, "x"));
        EXPECT_NE(mainVar(extra, "onlyExtra"), nullptr);
        EXPECT_EQ(mainVar(extra, "onlyProgram"), nullptr);
    }
    extra->routeUnresolved(prog);
    EXPECT_EQ(extra->functions[call]->runModule, prog);
    EXPECT_EQ(extra->functions[call]->paramCount, 0);
    // The Extra module goes before the program; the lent variable is freed once (the sanitizer
    // checks).
    modules.pop_back();
    modules.clear();
}

TEST_F(Link, VariableLookupByText) {
    cAssembler libAsm;
    libAsm.main().op(opEND);
    auto& g = libAsm.function("g");
    g.var("z");
    g.op(opLINE, 1).op(opPUSH_TRUE).op(opRETURN_VALUE);
    cExModule* lib = keep(libAsm);

    cAssembler p;
    p.main().var("x");
    auto& f = p.function("f");
    f.var("y");
    f.op(opLINE, 1).op(opPUSH_TRUE).op(opRETURN_VALUE);
    // Lookup through "lib.g" depends on this declaration, whose route leads to the function in the
    // library.
    p.declare("lib.g", {}, false);
    p.declare("lib.none", {}, false);
    p.main().op(opEND);
    cExModule* prog = keep(p);
    useModules(prog, {dir.add("lib", lib)});
    // The result is not checked: "lib.none" has no target, so this link fails, yet the route of
    // "lib.g" is set all the same.
    prog->link(pane);

    struct Case { const char* text; cVar* expected; };
    // A plain name is looked up in main. A name before the colon selects a function, and a module
    // name before the dot goes through the declaration. An empty name on either side of the colon,
    // an unknown function, empty text and null all give null.
    const std::vector<Case> cases = {
        {":x", nullptr}, {"f:", nullptr}, {"nof:x", nullptr}, {"", nullptr}, {nullptr, nullptr},
        {"x", mainVar(prog, "x")},
        {"f:y", prog->functions[p.functionNumber(f)]->findVariable("y", false)},
        {"lib.g:z", lib->functions[libAsm.functionNumber(g)]->findVariable("z", false)},
        {"lib.none:z", nullptr},   // unresolved
    };
    for (const Case& c : cases) {
        EXPECT_EQ(prog->findVariable(c.text, false), c.expected) << (c.text ? c.text : "(null)");
    }
    // Guards the table itself: if these expected values were null, a lookup that finds nothing
    // would pass. Index 5 is "x" and index 7 is "lib.g:z".
    EXPECT_NE(cases[5].expected, nullptr);
    EXPECT_NE(cases[7].expected, nullptr);
}

TEST_F(Link, ModuleTableAndModulesReachedTwice) {
    cAssembler l;
    l.main().var("x");
    l.common("x");
    l.main().op(opEND);
    cExModule* lib = keep(l);
    cModule* libEntry = dir.add("lib", lib);
    cModule* other = dir.add("other", nullptr);   // no compiled code: skipped

    cAssembler p;
    p.main().var("x");
    p.common("x");
    p.main().op(opEND);
    cExModule* prog = keep(p);
    // The library is listed twice, with a module without code between the two entries.
    useModules(prog, {libEntry, other, libEntry});
    useModules(lib, {libEntry});   // a module that reaches itself
    ASSERT_TRUE(prog->link(pane));
    EXPECT_EQ(mainVar(lib, "x"), mainVar(prog, "x"));
    // A second visit to the library must not add its common list to the chain again, since a list
    // linked to itself would never end.
    EXPECT_EQ(lib->commons->next, nullptr);   // chained once: no loop

    prog->removeModule(other);
    // Removal closes the gap: of library, other, library the two library entries remain, so index
    // 1 now holds the library.
    EXPECT_EQ(prog->linkedCount, 2);
    EXPECT_EQ(prog->linkedModules[1], libEntry);
    // Removing a module that is no longer listed changes nothing.
    prog->removeModule(other);
    EXPECT_EQ(prog->linkedCount, 2);
    // Size 0 counts as success and leaves no table behind, so the pointer is null and not an empty
    // array.
    EXPECT_EQ(prog->allocModuleTable(0), 1);
    EXPECT_EQ(prog->linkedCount, 0);
    EXPECT_EQ(prog->linkedModules, nullptr);
    prog->reset(true);
    // The emptied table no longer leads from the program to the library, so the library gets a
    // full reset of its own before the modules are destroyed.
    lib->reset(true);
}
}  // namespace
