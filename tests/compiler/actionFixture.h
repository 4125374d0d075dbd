// Compiles program text with the real grammar actions and shows what came out: a function's code
// (line markers dropped) and the messages as "number text". Operand rules that other action
// files will own are stood in for here by a reduce observer (a plain variable reference pushes
// the variable and passes its attributes up; a subscript passes its index count), so expressions over names can be exercised.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/textSource.h"
#include "interp/opcodes.h"
#include "compiler/sourceNotation.h"

struct CompiledText {
    cMessageLog log;
    cTextCharSource source;
    cParser p;

    // Rules whose actions are not built yet get a stand-in only when nothing is registered.
    static void standIns(cParser& p, int rule, cValueCell* rhs) {
        // The operand actions register on plainVariable (389); the name itself (390) has none.
        if (ruleAction(rule) || ruleAction(389)) return;
        if (rule == 390) {  // nameRef -> NAME
            cSymbol*& s = rhs[0].symbol;
            if (p.firstPass) {
                p.declareVariable(s, 0);
                p.markUsed(s);
                p.emitPushSymbol(s);
            } else {
                p.lookupVariable(s);
            }
            p.reducedValue.symbol = s;
            p.reducedValue.desc = p.variableAttributes(s);
        } else if (rule == 397) {  // indexList -> index
            p.reducedValue.count = 1;
        } else if (rule == 398) {  // indexList -> indexList ',' index
            p.reducedValue.count = rhs[0].count + 1;
        } else if (rule == 396) {  // subscript -> '[' indexList closeBracket: count, selected rank unknown
            p.reducedValue.desc = cExprDesc();
            p.reducedValue.desc.rank = int8_t(rhs[1].count);
            p.reducedValue.desc.aux = -1;
        } else if (rule == 405) {  // functionCall -> calleeName "(" closeParen (no arguments in these tests)
            cSymbol*& f = rhs[0].symbol;
            if (p.firstPass) p.emitCall(f, 0);
            p.resolveCall(f, 0);
            p.reducedValue.desc = p.callAttributes(f);
        }
    }

    // `text` in the line notation of sourceNotation.h (blocks as "+{", "+|", "+}").
    // With `owner`, the text is compiled as that module's (what the used-before-defined warning
    // needs).
    explicit CompiledText(const std::string& text, const cSourceModule* owner = nullptr)
        : source(programLines(text)), p(&source, &log, owner) {
        p.reduceObserver = &standIns;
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
    const cSymbol* function(const char* name) const { return p.mainFunction->functionSymbols.findByName(name); }
    const cSymbol* variable(const char* name, int function = 0) const {
        const cFunction* f = p.functionRecord(function);
        return f ? f->variables.findByName(name) : nullptr;
    }
};

using Messages = std::vector<std::string>;
using Opcodes = std::vector<int>;
