// Puts a program's lines, in the tests' source notation, into a program editor as if loaded:
// no undo history and no compiled code.
#pragma once
#include <string>
#include <vector>

#include "compiler/sourceNotation.h"
#include "editor/cEditor.h"

inline void setProgramText(cEditor* e, const std::vector<std::string>& lines) {
    e->clearText();
    for (size_t i = 0; i < lines.size(); ++i) {
        const cString raw = rawProgramLine(lines[i]);
        e->insertLineAsIs(int32_t(i), raw.data(), int32_t(raw.length()));
    }
    e->undoRing().reset();
    e->undoRing().compiledMark = -1;
}
