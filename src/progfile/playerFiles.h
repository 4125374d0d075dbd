// What the command-line player reads of the program-file family, without a window: the program
// text of a program file, and the program's module tree with the compiled code of an executable
// or of the modules a program file names.
#pragma once
#include <string>
#include <vector>

#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "progfile/moduleHost.h"

class cExModule;

// The program text's lines of a program file, as the program editor holds them. False when
// the file is not a program file with a readable text.
bool readProgramFileText(const std::string& path, std::vector<std::string>& lines);
// The path of the input file a program file names, looked for beside the program file (the
// stored name in the program's folder, whether it was stored relative or in full); empty when
// the file names none.
std::string programInputFile(const std::string& path);

// A program run by the player: the program module with its compiled code and its module tree.
class cPlayerProgram : public cModuleHost {
public:
    // `folder`: the run's folder, with its separator.
    explicit cPlayerProgram(const std::string& folder);
    ~cPlayerProgram() override;

    cModule root;
    // The holder of the program's own code (owned through the root).
    cProc* code();
    // An executable or a library: the program's code, its module list and the code blocks of
    // its modules. False when the file is not one or its code cannot be read.
    bool readExecutable(const std::string& path);
    // A program file's module list, resolved against the files it names (code only: a module
    // without stored code cannot be compiled here). False when a module could not be loaded.
    bool readModules(const std::string& path);
    bool hasModules() const { return root.list && root.list->count > 0; }

    std::string programFolder() override { return folder_; }
    void replaceTabModule(cModule*, cModule*) override {}
    void codeGoesAway(cModule*) override {}
    void removeModuleMessages(cModule*) override {}
    void setAutoModuleDirectory(bool) override {}
    void destroyEditor(cModuleText*) override {}
    bool writeEmptyDocuments(cFileStream&) override { return false; }
    void setWaitCursor(bool) override {}
    void setStatusText(const char*) override {}

private:
    std::string folder_;
};
