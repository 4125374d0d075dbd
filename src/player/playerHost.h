// What a run without a window needs of the program window: the Draft is standard output, message
// boxes print to standard error and take their default answer, the input dialog reads a line of
// standard input, and the program's input file is a file's lines.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "interp/runHost.h"
#include "platform/outsideFile.h"
#include "values/numeric/inputReader.h"

class cStdoutDocument : public cRunDocument {
public:
    explicit cStdoutDocument(FILE* out) : out_(out) {}
    void appendProgramText(const char* text, size_t length) override;

private:
    FILE* out_;
};

// The Report: program output never goes there; objects it would show do not exist here.
class cNullDocument : public cRunDocument {
public:
    void appendProgramText(const char*, size_t) override {}
};

class cConsoleDialogs : public cRunDialogs {
public:
    int messageBox(int kind, const cString& caption, const cString& text) override;
    bool inputDialog(const cString& prompt, const cString& defaultText, cString* answer) override;
    cString fileDialog(bool save, const cString& caption, const cString& initialName, const cString* filters,
                       int filterCount) override;
    int popupMenu(int x, int y, const cString* entries, int count) override;
};

// The lines of a text file (line feeds end lines; a carriage return before one is dropped).
class cFileLines : public cInputLines {
public:
    // Why the file could not be read, or ok.
    outsideFile load(const char* path);
    void setText(const std::string& text);
    int32_t lineCount() const override { return int32_t(lines_.size()); }
    const char* lineText(int32_t line, int32_t* length) const override;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

