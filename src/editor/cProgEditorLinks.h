// What the program editor asks of the windows around it: the message pane's error list, the
// program window (inspection and its status bar) and the shared block-glyph strip. The program
// window and the shell implement them; tests give doubles.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"

class cExFunction;
class cModule;
class zDisplay;

// The message pane's links from messages to source lines, which follow the program's lines.
class cEditorErrorList {
public:
    virtual ~cEditorErrorList() = default;
    virtual void shiftForInsertedLine(int32_t line, cModule* module) = 0;
    virtual void shiftForRestoredLine(int32_t line, cModule* module) = 0;
    virtual void markDeletedLine(int32_t line, cModule* module) = 0;
};

// The program window as its program editors see it.
class cProgEditorHost {
public:
    virtual ~cProgEditorHost() = default;
    // Opens the inspector on a variable of the function (name null: the function itself).
    virtual void inspectVariable(cExFunction* function, const char* name) = 0;
    // Compiles again when the text changed since the last compile; true when it did.
    virtual bool ensureCompiledForInspect() = 0;
    // The program status bar: the caret's row and column (from 1) and the message field.
    virtual void showLineColumn(int32_t row, int32_t column) = 0;
    virtual void setMessageText(const char* text) = 0;
};

// The shared strip of block-marker glyphs, one character cell each.
class cGlyphStrip {
public:
    virtual ~cGlyphStrip() = default;
    virtual void setColors(zColor background, zColor highlightLine, zColor highlightFill) = 0;
    virtual bool copyTo(zDisplay& target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                        int32_t sourceY) = 0;
};
