// A node of a program window's module tree: the program itself, its Extra module, or an entry of
// some module's list. Instances of one file form a chain whose first instance (the resolved
// module) alone holds the editor, the compiled code and the module list.
#pragma once
#include <cstdint>
#include <string>

#include "compiler/messageSink.h"
#include "platform/cString.h"
#include "util/cFileName.h"

class cModuleList;
class cModuleHost;
class cModuleText;
class cProc;
class cExModule;
class cFileStream;

enum : uint8_t { moduleLoaded = 1, moduleLibrary = 2, moduleCompiled = 4 };

class cModule : public cSourceModule {
public:
    uint8_t flags = 0;
    cModule* parent = nullptr;
    cModule* previousInstance = nullptr;
    cModule* nextInstance = nullptr;
    int32_t fileVersion = 0;
    cString name;
    cFileName* fileName = nullptr;
    // The editor that shows the module's text, while one does.
    cModuleText* editor = nullptr;
    cProc* code = nullptr;
    cModuleList* list = nullptr;
    int16_t tab = -1;
    cModuleHost* host = nullptr;

    cModule(const char* name, const char* path, cModule* parent, int32_t fileVersion, cModuleHost* host);
    ~cModule() override;
    cModule(const cModule&) = delete;
    cModule& operator=(const cModule&) = delete;

    // ---- what the compiler and the linker ask
    cString moduleName() const override { return name; }
    bool hasParentModule() const override { return parent != nullptr; }
    cExModule* compiledModule() const;
    cModule* resolvedModule();
    std::string folder();
    // The full path of the module's file through the parent's list; empty without a parent.
    std::string fullPath();
    bool hasFile() const;
    int32_t depth() const;

    // ---- names and chains
    void deriveName();
    static void addInstance(cModule* first, cModule* other);
    void removeFromChain();
    cModule* nearestInstance();
    bool isAncestorOf(const cModule* other) const;
    void detach();
    void release();
    void closeEditor();
    void dropCompiledCode();
    void removeLinkedModule(cModule* module);
    void resetCode();
    bool prepareLinkTables(bool reset);

    // ---- files
    bool load(const std::string& fullPath, cModuleList* ownerList);
    bool createFile();
    bool save();
    bool askSave();
    bool askSaveTree(cModule* top = nullptr);
    bool writeCode(cFileStream& s, bool forPlayer);
    // Reads one module-code block of a library or executable: the module's list section and its
    // compiled code, then the blocks of its own flagged entries.
    bool readCode(cFileStream& s);

private:
    cModule* lastInstance();
    void clearHeld();
};

// The tree's modules as the linker sees them; registered by the program windows.
class cModuleDirectory;
cModuleDirectory& programModuleDirectory();

// Writes an empty program text record: tag 11, no flags, an empty compact form.
bool writeEmptyContent(cFileStream& s);
// Writes a compiled-code section without a module: its tag and 0.
void writeNoCode(cFileStream& s);
