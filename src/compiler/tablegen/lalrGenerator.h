// LALR(1) table generator for the language's grammar file. It runs at build time as a host tool
// (tablegen/main.cpp) and writes the packed tables the parser driver reads; the tests run it
// in-process to pin the automaton's shape and its conflict resolutions.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lalr {

enum class Assoc { none, left, right, nonassoc };

struct Symbol {
    std::string name;
    bool terminal = false;
    int token = -1;       // token number of a terminal
    int precedence = 0;   // 0: none; higher binds tighter
    Assoc assoc = Assoc::none;
};

struct Rule {
    int number = 0;
    int lhs = 0;             // symbol index
    std::vector<int> rhs;    // symbol indexes
    int precedence = 0;
    Assoc assoc = Assoc::none;
    std::string actionGroup;  // the action file's group; empty: no action of its own
    std::string action;       // the action as that file names it
};

struct Grammar {
    std::vector<Symbol> symbols;
    std::vector<Rule> rules;  // rules[i].number == i
    int startSymbol = -1;
    int endSymbol = -1;       // the END terminal
    int errorSymbol = -1;
    int acceptSymbol = -1;
};

// Reads the grammar text. On failure returns false and describes the first problem in `error`.
bool readGrammar(const std::string& text, Grammar& g, std::string& error);

// One conflict the generator settled.
struct Conflict {
    enum Kind { byPrecedence, shiftPreferred, reduceReduce } kind;
    int state;
    int token;      // token number of the lookahead
    int rule;       // the rule whose reduction competed
    int otherRule;  // for reduce/reduce: the rule that lost; else -1
    int action;     // resulting action: >0 shift target, <0 reduce -rule, 0 error
};

struct Tables {
    int stateCount = 0;
    int nonterminalCount = 0;  // including the accept symbol, which is number 0
    std::vector<int16_t> actionBase, packedAction, check, defaultAction, exceptions,
        exceptionStart, exceptionPairs, ruleLength, ruleLeft, gotoBase;
    std::vector<Conflict> conflicts;
    std::vector<std::string> stateDescriptions;  // first kernel item of each state, for reports
    std::vector<std::string> nonterminalNames;   // by nonterminal number
};

// Builds the LALR(1) automaton and packs it. Returns false with a message on failure.
bool buildTables(const Grammar& g, Tables& t, std::string& error);

// Writes the tables as a C++ header.
std::string emitHeader(const Tables& t);
// Writes the rules' action bindings, one CAV_ACTION_<group>(rule, action) line per bound rule.
std::string emitActions(const Grammar& g);

}  // namespace lalr
