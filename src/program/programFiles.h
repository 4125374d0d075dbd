// The files of one program window: its program file (saved with one backup, the header
// rewritten with the section offsets, read back with recovery from a damaged document), the
// executable and the library, the stand-alone Report and Draft, the input file and the Save As
// dialogs that name them. The window hands over its editors, documents and compiled code.
#pragma once
#include <cstdint>
#include <string>

#include "progfile/backupFiles.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "progfile/progFileHeader.h"
#include "util/cFileName.h"

class cProgramHost;
class cProgramDocument;
class cProgEditor;
class cProc;
class cFileStream;

enum cSaveAsKind : int32_t {
    saveAsProgram = 0, saveAsReport = 2, saveAsDraft = 3, saveAsExecutable = 4, saveAsLibrary = 5, saveAsInputFile = 7,
};

// The window's open status bits set by the readers.
enum : int32_t { openReadError = 0x40, openNoMemory = 0x80 };

class cProgramFiles {
public:
    // The editors and documents stay the window's; the files object owns the program module,
    // the Extra module, the module list and the compiled-code holder.
    cProgramFiles(cProgramHost* host, cProgEditor* programEditor, cProgEditor* extraEditor, cProgramDocument* report,
                  cProgramDocument* draft);
    ~cProgramFiles();
    cProgramFiles(const cProgramFiles&) = delete;
    cProgramFiles& operator=(const cProgramFiles&) = delete;

    cProgramHost* host;
    cProgEditor* programEditor;
    cProgEditor* extraEditor;
    cProgEditor* inputEditor = nullptr;
    cProgramDocument* report;
    cProgramDocument* draft;
    cModule programModule;
    cModule extraModule;
    cProc* code = nullptr;
    cModuleList* moduleList = nullptr;
    cProgFileHeader header;

    cFileName programFile{".cav"};
    cFileName reportFile{".rep"};
    cFileName draftFile{".drf"};
    cFileName executableFile{".cex"};
    cFileName libraryFile{".clb"};
    cFileName frozenFile{".frz"};
    cFileName inputFile;
    bool savedElsewhere = false;
    // The program file as it was on disk when this window last read or wrote it: a save asks
    // before it overwrites a file another program changed since.
    cFileStamp diskStamp;
    std::string stampedPath;
    bool inputNameChanged = false;
    int32_t untitledNumber = 0;
    int32_t openStatus = 0;
    // An Extra record that could not be read, kept to be written back as it was.
    std::string extraRaw;

    // ---- program files
    bool saveProgram();
    // Opens a program file or a stand-alone document: header, input path, sections. False
    // after the reason was reported.
    bool openFile(const std::string& path);
    bool readProgramFile(cFileStream& s);
    bool readStandaloneDocument(cFileStream& s);
    bool openInputEditor();
    // The program's folder: the program file's, else the current one; with its separator.
    std::string programFolder() const;

    // ---- executables and libraries
    bool createExecutable();
    bool createLibrary();

    // ---- stand-alone documents and the input file
    bool saveReportAs() { return saveDocument(true); }
    bool saveDraftAs() { return saveDocument(false); }
    bool openInputFile();
    bool saveInputFile();

    // ---- Save As
    bool saveAsDialog(cSaveAsKind kind);

private:
    bool writeProgramSections(cFileStream& s, uint32_t offsets[4]);
    bool saveDocument(bool isReport);
    bool writeCodeFile(bool library);
    bool readCompiledCode(cFileStream& s);
};

// Reads only the program text of the program file at the path into the editor; with `report`
// a failure is shown as "Cannot Open File <path>   ".
bool readProgramText(const std::string& path, cProgEditor* editor, bool report);
