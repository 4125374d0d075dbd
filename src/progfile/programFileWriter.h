// A whole program file written from its models, with or without a program window: the header,
// the input file's name, the Report, the Draft's format, the program text, the module list, the
// compiled code and the Extra module, then the header's section offsets. The program window's
// Save adds the backup and the messages around the same writer.
#pragma once
#include <cstdint>
#include <string>

class cFileStream;
class cModuleList;
class cModuleText;
class cProc;
class cProgFileHeader;
class cProgramFileDocument;

struct cProgramFileModels {
    // Its flags and shares as the owner set them; the section offsets are the writer's.
    cProgFileHeader* header = nullptr;
    // The input file's full name (empty: none); stored relative to the program file.
    std::string inputFile;
    cProgramFileDocument* report = nullptr;
    cProgramFileDocument* draft = nullptr;
    cModuleText* program = nullptr;
    const cModuleList* modules = nullptr;
    // Written when it was compiled from the program text as it stands.
    const cProc* code = nullptr;
    // The Extra module's text when it holds any, or its record kept as read when that could
    // not be read (written back as it came).
    cModuleText* extra = nullptr;
    std::string extraRaw;
};

// The sections from the stream's start, the header's offsets zero; `offsets` gets the program
// text's, the module list's, the code's and the Extra module's (0: none). `path` is the program
// file the input file's name is relative to. False when the stream failed.
bool writeProgramSections(cFileStream& s, const std::string& path, const cProgramFileModels& m, uint32_t offsets[4]);
// The header with the offsets, written over the start of the file written at `file`.
bool writeSectionOffsets(const std::string& file, cProgFileHeader& header, const uint32_t offsets[4]);
// The whole file at `path`, with no backup and no message: whether it was written.
bool saveProgramFile(const std::string& path, const cProgramFileModels& m);
