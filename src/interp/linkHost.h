// What linking modules needs of the layers above the interpreter: the program-side modules
// (their names, compiled code and folders), the message pane that lists link errors, and the
// loader of external libraries. The program window and the external library interface implement
// these; tests use small fakes.
#pragma once
#include <cstdint>

#include "platform/cString.h"

class cModule;
class cExModule;
class cExFunction;

// Link error numbers (help topics of the message pane).
enum : int32_t {
    linkErrReroute = 2500,      // parameter counts of a rerouting differ
    linkErrUnresolved = 2501,   // unresolved function
    linkErrOpenLibrary = 2502,  // a library cannot be opened
    linkErrLibraryName = 2503,  // a library does not export a function or variable
};

// The program-side modules of every program window.
class cModuleDirectory {
public:
    virtual ~cModuleDirectory() = default;
    // The module's compiled code; null when it has none.
    virtual cExModule* compiledModule(cModule* module) = 0;
    // The first instance of the same code when the module only refers to it; else the module.
    virtual cModule* resolvedModule(cModule* module) = 0;
    // The name by which declarations name the module.
    virtual cString moduleName(cModule* module) = 0;
    // The folder in which the module's libraries are looked for (null module: the program).
    virtual cString folder(cModule* module) = 0;
};

// The registered directory; null until the program windows register one.
cModuleDirectory* moduleDirectory();
void setModuleDirectory(cModuleDirectory* directory);

// The message pane of the window that links.
class cLinkMessages {
public:
    virtual ~cLinkMessages() = default;
    // One link error of `module` (null: the program itself) at a source line (-1: none).
    virtual void addLinkError(int32_t line, int32_t helpId, const cString& text, cModule* module) = 0;
};

// Loading external libraries and finding their exports.
class cLibraryLoader {
public:
    virtual ~cLibraryLoader() = default;
    // Opens a library named as declared; a relative name is looked for in `folder` first. Null
    // when it cannot be opened. Hands the library the interpreter's error routine when it asks.
    virtual void* openLibrary(const char* name, const cString& folder) = 0;
    // The entry point (or, for a library variable, the address) that `name` names for the
    // declared function f; null when the library does not export it usably.
    virtual void* findSymbol(void* handle, const char* name, const cExFunction& f) = 0;
    virtual void closeLibrary(void* handle) = 0;
};

// The registered loader; null until the external library interface registers one (then no
// library can be opened).
cLibraryLoader* libraryLoader();
void setLibraryLoader(cLibraryLoader* loader);
