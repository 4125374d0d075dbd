/*
 * Links a compiled module for a run, alone or with its module tree. Both ways replace the shared
 * module directory while linking, since the error pane looks module names up there, and put the
 * earlier one back before returning.
 */
#include "player/playerLink.h"

#include "interp/cExModule.h"
#include "interp/linkHost.h"
#include "progfile/cModule.h"
#include "util/paneLines.h"

namespace {

// The program is the only module: it has no name of its own and its folder is the run's.
class cPlayerModules : public cModuleDirectory {
public:
    explicit cPlayerModules(const std::string& folder) : folder_(folder.c_str()) {}
    cExModule* compiledModule(cModule*) override { return nullptr; }
    cModule* resolvedModule(cModule* module) override { return module; }
    cString moduleName(cModule*) override { return cString(); }
    cString folder(cModule*) override { return folder_; }

private:
    cString folder_;
};

class cPlayerLinkPane : public cLinkMessages {
public:
    explicit cPlayerLinkPane(FILE* err) : err_(err) {}
    void addLinkError(int32_t, int32_t, const cString& text, cModule* module) override {
        cModuleDirectory* dir = moduleDirectory();
        cString name = module && dir ? dir->moduleName(module) : cString();
        std::fprintf(err_, "%s\n", (paneLinePrefix(cPaneLine::linkError, name, 0) + text).c_str());
    }

private:
    FILE* err_;
};

}  // namespace

bool linkForRun(cExModule& m, const std::string& folder, FILE* err) {
    cPlayerModules modules(folder);
    cModuleDirectory* before = moduleDirectory();
    setModuleDirectory(&modules);
    cPlayerLinkPane pane(err);
    m.reset(true);
    // The link runs only once the module table is allocated; a failed allocation makes the result
    // false without trying it.
    bool linked = m.allocModuleTable(0) && m.link(pane);
    // The directory in use is a local of this function, so the earlier one must return on failure
    // too, or the shared pointer would outlive its object.
    setModuleDirectory(before);
    return linked;
}

bool linkTreeForRun(cModule& program, FILE* err) {
    cModuleDirectory* before = moduleDirectory();
    setModuleDirectory(&programModuleDirectory());
    cPlayerLinkPane pane(err);
    bool linked = program.prepareLinkTables(true) && program.compiledModule()->link(pane);
    setModuleDirectory(before);
    return linked;
}
