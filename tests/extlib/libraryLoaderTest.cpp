/*
 * Opens real shared objects from CAV_TESTLIB_DIR and checks how names and folders resolve, which
 * symbols a declaration may bind to, and how the error routine reaches a library. OpenLib ties a
 * handle to a scope, and Declared supplies the declaration that findSymbol judges a symbol by.
 * Tests that call into a library cast the address found, so the OpenLib must outlive that pointer.
 * Error reports arrive in the shared dllErrorCode and dllErrorMessage.
 */
#include "extlib/libraryLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "interp/cExFunction.h"
#include "interp/runHost.h"

namespace {

const std::string libDir = CAV_TESTLIB_DIR;

struct OpenLib {
    // Must stay declared before handle, whose initializer already calls the loader.
    cSharedObjectLoader loader;
    void* handle;
    OpenLib(const char* name, const cString& folder) : handle(loader.openLibrary(name, folder)) {}
    // Runs for a failed open too, so closeLibrary is also given null handles.
    ~OpenLib() { loader.closeLibrary(handle); }
};

// A declared DLL function (popBytes >= 0) or variable (popBytes < 0) of one type code.
struct Declared {
    cExFunction f;
    Declared(int16_t popBytes, uint8_t code) {
        f.dllCall = new cDllFunc;
        char* alias = nullptr;
        EXPECT_TRUE(f.dllCall->setup(1, &alias));
        f.dllCall->popBytes = popBytes;
        f.dllCall->typeCodes[0] = code;
    }
};

TEST(LibraryLoader, OpensRelativeNamesInTheModuleFolderAndAbsolutePaths) {
    OpenLib relative("cavtestlib.so", cString(libDir.c_str()));
    EXPECT_NE(relative.handle, nullptr);
    OpenLib withSlash("cavtestlib.so", cString((libDir + "/").c_str()));
    EXPECT_NE(withSlash.handle, nullptr);
    OpenLib absolute((libDir + "/cavtestlib.so").c_str(), cString());
    EXPECT_NE(absolute.handle, nullptr);
    // The file is found despite its different case, whereas symbol names must match exactly.
    OpenLib otherCase("CavTestLib.SO", cString(libDir.c_str()));
    EXPECT_NE(otherCase.handle, nullptr);
    OpenLib subPath("./cavtestlib.so", cString(libDir.c_str()));
    EXPECT_NE(subPath.handle, nullptr);
}

TEST(LibraryLoader, RefusesWhatCannotBeOpened) {
    // The folder is a good one, so each refusal comes from the name alone; "cavtestlib" shows that
    // no extension is added.
    const cString dir(libDir.c_str());
    for (const char* name : {"", "missing.so", "nowhere/cavtestlib.so", "cavtestlib",
                             "/nonexistent/cavtestlib.so"}) {
        OpenLib lib(name, dir);
        EXPECT_EQ(lib.handle, nullptr) << name;
    }
    // Without a folder a relative name is not searched in the process's folder.
    OpenLib noFolder("cavtestlib.so", cString());
    EXPECT_EQ(noFolder.handle, nullptr);
}

TEST(LibraryLoader, HandsTheErrorRoutineToTheLibrary) {
    OpenLib lib("cavtestlib.so", cString(libDir.c_str()));
    ASSERT_NE(lib.handle, nullptr);
    Declared decl(8, 5);
    auto report = reinterpret_cast<int32_t (*)(int32_t)>(lib.loader.findSymbol(lib.handle, "reportError", decl.f));
    ASSERT_NE(report, nullptr);
    // Cleared first, so that the 40 below can only come from this call.
    dllErrorCode = 0;
    // reportError returns 0 while the library's CavorinError is null, so a 1 shows that the
    // routine's address was in place by the time findSymbol returned.
    EXPECT_EQ(report(40), 1);
    EXPECT_EQ(dllErrorCode, 40);
    EXPECT_STREQ(dllErrorMessage.data(), "library failure");
    // The code is shared state, so it is reset for the tests that follow.
    dllErrorCode = 0;
}

TEST(LibraryLoader, LeavesAnErrorExportTooSmallForAnAddressAlone) {
    OpenLib lib("cavtestsmall.so", cString(libDir.c_str()));
    ASSERT_NE(lib.handle, nullptr);
    Declared decl(0, 5);
    auto item = reinterpret_cast<int32_t (*)()>(lib.loader.findSymbol(lib.handle, "errorItem", decl.f));
    ASSERT_NE(item, nullptr);
    // The export is a 4-byte integer. Where addresses take 8 bytes, storing one would change this
    // value and run into the memory behind it.
    EXPECT_EQ(item(), 0x11223344);
}

TEST(LibraryLoader, BindsFunctionsAndVariablesOfSufficientWidth) {
    OpenLib lib("cavtestlib.so", cString(libDir.c_str()));
    ASSERT_NE(lib.handle, nullptr);
    struct Case { const char* name; int16_t popBytes; uint8_t code; bool found; };
    const Case cases[] = {
        {"addInts", 8, 5, true},
        {"addints", 8, 5, false},      // names are used exactly as written
        {"missing", 8, 5, false},
        {"dvDouble", -1, 8, true},
        {"dvDouble", -1, 5, true},     // a wider object may be read narrower
        {"dvByte", -1, 1, true},
        {"dvByte", -1, 8, false},      // a double would overrun a one-byte object
        {"addInts", -1, 5, false},     // code is no variable
        {"dvDouble", 8, 5, true},      // a function name is not checked for kind
    };
    for (const Case& c : cases) {
        // A fresh declaration for each case, so no lookup can affect the next.
        Declared decl(c.popBytes, c.code);
        EXPECT_EQ(lib.loader.findSymbol(lib.handle, c.name, decl.f) != nullptr, c.found)
            << c.name << " code " << int(c.code);
    }
    Declared add(8, 5);
    auto addInts = reinterpret_cast<int32_t (*)(int32_t, int32_t)>(lib.loader.findSymbol(lib.handle, "addInts", add.f));
    ASSERT_NE(addInts, nullptr);
    // A non-null address alone could be the wrong one; the sum 40 + 2 shows that it really is
    // addInts.
    EXPECT_EQ(addInts(40, 2), 42);
}

TEST(LibraryLoader, InstallsItselfForTheLinker) {
    cLibraryLoader* before = libraryLoader();
    installLibraryLoader();
    EXPECT_NE(libraryLoader(), nullptr);
    // Puts the earlier loader back for other tests. The check above is an EXPECT, so this line
    // runs even when it fails.
    setLibraryLoader(before);
}

}  // namespace
