// A compiled module: its functions (the main program first), constants, common variables,
// reroutings and DLLs; the compiled-code format that program, library and executable files carry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class cVar;
class cExFunction;
class cFileStream;
class cModule;   // the program-side module, owned by the program window
class cLinkMessages;

// The common variables of a module's main function.
class cGlobalVarList {
public:
    struct Entry { int16_t slot = -1; cVar* var = nullptr; };
    cGlobalVarList* next = nullptr;
    int32_t ok = 0;
    int32_t count = 0;
    Entry* entries = nullptr;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    cGlobalVarList() = default;
    cGlobalVarList(const cGlobalVarList&) = delete;
    cGlobalVarList& operator=(const cGlobalVarList&) = delete;
    ~cGlobalVarList();

    static cGlobalVarList* cGlobalVarListFromNames(const char* const* names, int32_t count, cExFunction* main);
    static cGlobalVarList* cGlobalVarListOfCount(int32_t count);
    bool readEntries(cFileStream& s, cExFunction* main);
    // Writes each variable back into its slot of the main function.
    void restore(cExFunction* main);
};

// Reroutings whose parameter counts are checked when modules are linked.
class cExFuncRoute {
public:
    int32_t ok = 0;
    int32_t count = 0;
    int16_t* fromIndex = nullptr;
    int16_t* toIndex = nullptr;
    int32_t* line = nullptr;

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    cExFuncRoute() = default;
    cExFuncRoute(const cExFuncRoute&) = delete;
    cExFuncRoute& operator=(const cExFuncRoute&) = delete;
    ~cExFuncRoute();

    static cExFuncRoute* cExFuncRouteOfCount(int32_t count);
    bool readEntries(cFileStream& s);
};

// What a compiler hands over besides the functions.
struct cExModuleSource {
    struct Route { int16_t from; int16_t to; int32_t line; };
    std::vector<cVar*> constants;           // taken over
    std::vector<const char*> commonNames;
    std::vector<Route> routes;
    std::vector<char*> dllNames;            // taken over
};

class cExModule {
public:
    int32_t ok = 0;
    cModule* owner = nullptr;
    cModule** linkedModules = nullptr;
    void** dllHandles = nullptr;
    char** dllNames = nullptr;
    cExFunction** functions = nullptr;
    cVar** constants = nullptr;
    cGlobalVarList* commons = nullptr;
    cVar** sharedVars = nullptr;
    cExFuncRoute* routes = nullptr;
    int16_t linkedCount = 0;
    int16_t functionCount = 0;
    int16_t constantCount = 0;
    int16_t dllCount = 0;
    int16_t sharedCapacity = 0;
    int32_t borrowedLinks = 0;
    // The module's name for messages ("Main" names the program itself); linking gives a used
    // module the name the using program's list gives it.
    const char* name = "Main";

    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* block) noexcept;
    // An empty module, ready to be read.
    explicit cExModule(cModule* owner = nullptr) : owner(owner) {}
    // Builds from built functions (entry 0 the main program; taken over) and the rest of a compile.
    cExModule(cModule* owner, std::vector<cExFunction*>& functions, cExModuleSource& source);
    cExModule(const cExModule&) = delete;
    cExModule& operator=(const cExModule&) = delete;
    ~cExModule();
    // Takes a copy of the text as the module's name; an empty text leaves the name as it is.
    void setName(const char* text, size_t length);

    bool write(cFileStream& s, bool forPlayer) const;
    // Reads the module record into an empty module; false on damaged or truncated code. A module
    // that reads but fails verification keeps `ok` 0.
    bool read(cFileStream& s);

    cExFunction* mainFunction() const { return functionCount > 0 ? functions[0] : nullptr; }
    // Prepares every function for a new run; a full reset also undoes the links and releases
    // the libraries (cExLinker.cpp).
    void reset(bool full);
    void closeFiles();

    // Linking with the modules the program uses (cExLinker.cpp).
    int32_t allocModuleTable(int32_t n);
    void removeModule(cModule* module);
    bool link(cLinkMessages& pane);
    bool resolveRoutes(cLinkMessages& pane);
    bool matchFunction(cExModule* target, cExFunction* declaration);
    void routeUnresolved(cExModule* other);
    static void chainCommonLists(cExModule* module, cGlobalVarList* head, cGlobalVarList** tail);
    static void shareCommonVariables(cExModule* module, cGlobalVarList* head);
    bool checkReroutes(cLinkMessages& pane);
    bool loadLibraries(cLinkMessages& pane);
    static bool shareMainVariables(cExModule* lender, cExModule* borrower);
    bool dropRoutesTo(cExModule* module);
    // A variable named "name" (main program) or "function:name"; null when there is none.
    cVar* findVariable(const char* text, bool withSignature) const;

private:
    void releaseLibraries();
    // The used modules take the names this module's list gives them.
    void nameLinkedModules();

    char* ownName_ = nullptr;
};

// Checks every operand of the module's code against its tables: labels, formal expressions,
// variable slots, constants, function numbers, counts and subscript lists. A module that fails is
// unusable: its code would reach outside its tables.
bool verifyModule(const cExModule& m);
