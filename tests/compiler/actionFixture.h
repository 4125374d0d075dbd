// Compiles program text with the real grammar actions and shows what came out: a function's code
// (line markers dropped) and the messages as "number text".
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "compiler/textSource.h"
#include "interp/opcodes.h"
#include "compiler/sourceNotation.h"

struct CompiledText {
    cMessageLog log;
    cTextCharSource source;
    cParser p;

    // `text` in the line notation of sourceNotation.h (blocks as "+{", "+|", "+}").
    // With `owner`, the text is compiled as that module's (what the used-before-defined warning
    // needs).
    explicit CompiledText(const std::string& text, const cSourceModule* owner = nullptr)
        : source(programLines(text)), p(&source, &log, owner) {
        p.compile();
    }

    // Code of function `number` (0: the main program) without line markers.
    std::vector<std::pair<int, int>> code(int number = 0) const {
        std::vector<std::pair<int, int>> out;
        const cFunction* f = p.functionRecord(number);
        if (!f) return out;
        for (const cOpcode* o = f->code.head; o; o = o->next)
            if (o->opcode != opLINE) out.emplace_back(o->opcode, o->operand);
        return out;
    }
    std::vector<int> opcodes(int number = 0) const {
        std::vector<int> out;
        for (auto& [op, operand] : code(number)) out.push_back(op);
        return out;
    }
    // "number text" per message, in the order of the pane.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries()) {
            std::string t = e.text.c_str();
            size_t at = t.find("): ");
            out.push_back(std::to_string(e.helpId) + " " + (at == std::string::npos ? t : t.substr(at + 3)));
        }
        return out;
    }
    const cSymbol* function(const char* name) const { return p.symbols.mainFunction->functionSymbols.findByName(name); }
    const cSymbol* variable(const char* name, int function = 0) const {
        const cFunction* f = p.functionRecord(function);
        return f ? f->variables.findByName(name) : nullptr;
    }
};

using Messages = std::vector<std::string>;
using Opcodes = std::vector<int>;
