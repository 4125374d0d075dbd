// A compiler object set up for driving the semantic layer directly: names are made as the scanner
// makes them (pending, with the scope of the function being read) and messages are collected.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "interp/opcodes.h"

struct SemanticHarness {
    cMessageLog log;
    cParser p{nullptr, &log};

    SemanticHarness() { p.firstPass = 1; }

    // A pending name as the scanner leaves it; `mainMark` gives it the main program's scope.
    cSymbol* name(const char* text, bool mainMark = false) {
        cSymbol* s = p.scanner.scannedNames.addName(text);
        s->scope = int16_t(mainMark ? 0 : p.currentFunctionNumber());
        return s;
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries()) out.push_back(e.text.c_str());
        return out;
    }
    std::string lastLine() const { return log.entries().empty() ? "" : log.entries().back().text.c_str(); }
    // A function's code (the current one by default) as {opcode, operand} pairs.
    std::vector<std::pair<int, int>> code(const cFunction* f = nullptr) const {
        std::vector<std::pair<int, int>> out;
        for (const cOpcode* o = (f ? f : p.symbols.currentFunction)->code.head; o; o = o->next)
            out.emplace_back(o->opcode, o->operand);
        return out;
    }
    // The same as a listing, "MNEMONIC operand; ...".
    std::string listing(const cFunction* f = nullptr) const {
        std::string out;
        for (const auto& [opcode, operand] : code(f)) {
            if (!out.empty()) out += "; ";
            out += std::string(opcodeName(opcode)) + " " + std::to_string(operand);
        }
        return out;
    }
    // FUNCTION fname(params...) as the first pass reads its header.
    cSymbol* defineFunction(const char* fname, std::initializer_list<const char*> params) {
        cSymbol* f = name(fname);
        p.beginFunction(f);
        for (const char* a : params) {
            cSymbol* s = name(a);
            p.declareVariable(s, 1);
        }
        p.finishFunctionHeader(int32_t(params.size()));
        return f;
    }
    cSymbol* variable(const char* text, bool mainMark = false) {
        cSymbol* s = name(text, mainMark);
        p.declareVariable(s, 0);
        return s;
    }
};

class SemanticTest : public ::testing::Test, public SemanticHarness {};

using Code = std::vector<std::pair<int, int>>;
