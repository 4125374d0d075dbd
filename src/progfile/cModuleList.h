// The ordered list of the modules of one program or module, with the module directory that
// their file names are resolved against, the resolution of its entries into the tree, and the
// module-list section of program-family files.
#pragma once
#include <cstdint>
#include <string>

#include "platform/cString.h"

class cModule;
class cModuleHost;
class cFileStream;

enum : uint8_t { moduleListTag = 0xA0 };
enum : uint8_t { entryCodeFollows = 1 };
enum : int16_t { moduleListLimit = 32767 };

// Requests the module pane and dialog leave for the program window.
enum : int32_t {
    requestDialogClosed = 1, requestReloadAll = 2, requestOpenModule = 3, requestCloseModule = 4,
    requestModuleRemoved = 5, requestNameChanged = 6, requestModuleMoved = 7, requestDialogActive = 8,
};

class cModuleList {
public:
    int32_t fileVersion = 0;
    cModuleHost* ownerWindow = nullptr;
    int16_t count = 0;
    int16_t capacity = 0;
    cModule** modules = nullptr;
    cModule* ownerModule = nullptr;
    cString pendingName;
    std::string directory;
    int32_t requestCode = 0;
    int16_t requestIndex = 0;
    bool changed = false;
    bool relinkNeeded = false;
    bool editable = false;
    int32_t autoDir = 0;

    cModuleList(cModuleHost* ownerWindow, cModule* ownerModule, bool autoDirectory, int32_t fileVersion);
    ~cModuleList();
    cModuleList(const cModuleList&) = delete;
    cModuleList& operator=(const cModuleList&) = delete;

    cModule* at(int32_t i) const { return i >= 0 && i < count ? modules[i] : nullptr; }
    bool insert(int32_t index, const char* name, const char* path);
    void remove(int32_t index);
    void moveUp(int32_t index);
    void moveDown(int32_t index);
    std::string defaultDirectory() const;
    void setDirectory(const std::string& folder);
    bool autoDirectory() const { return autoDir != 0; }
    void setAutoDirectory(bool on);

    std::string resolvePath(const std::string& fileName) const;
    std::string resolvedPathOf(int32_t index) const;
    std::string makeRelative(const std::string& path) const;
    void setFile(int32_t index, const std::string& path);
    bool resolveAll(cModuleList* root);
    cModule* findEarlier(cModuleList* list, int32_t index, const std::string& path);
    cModule* findLater(int32_t index, const std::string& path);
    cModule* nextToCompile();
    bool reloadFile(const std::string& path, cModuleList* root);
    void reparent(cModule* module);
    void detachAll();
    void releaseAll();
    bool askSaveTree(cModule* top);
    bool writeCode(cFileStream& s, bool forPlayer);

    // The section: tag, directory, count and the entries. `codeBlocks` marks the entries whose
    // code block follows (executables and libraries).
    bool write(cFileStream& s, bool codeBlocks = false) const;
    // `flaggedOut` (optional) receives the entries whose code block follows, as bits by index
    // order through `entryFlags`.
    bool read(cFileStream& s, bool autoDirectory);
    // Entry flags as read, one per module (entryCodeFollows).
    uint8_t* entryFlags = nullptr;

private:
    bool grow();
    void deleteModules();
    bool resolveOne(int32_t index, cModuleList* root);
};
