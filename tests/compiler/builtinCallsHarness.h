// Runs one built-in call action by its rule number on hand-made argument descriptors: once as
// the first pass (the code and the depth change it makes) and once as the final pass (the
// messages and the result descriptor).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/actionFixture.h"
#include "compiler/ruleActions.h"

inline cExprDesc desc(int type, int rank) {
    cExprDesc d;
    d.kind = 2;
    d.type = int8_t(type);
    d.rank = int8_t(rank);
    return d;
}

struct ActionCall {
    int opcode = -1, operand = -1, depthChange = 0;
    cExprDesc result;
    Messages messages;
    std::vector<std::pair<int, int>> appended;  // the code the call appended

    ActionCall(int rule, const std::vector<cExprDesc>& args) {
        CompiledText t("");
        cParser& p = t.p;
        cRuleAction action = ruleAction(rule);
        if (!action) {
            ADD_FAILURE() << "no action for rule " << rule;
            return;
        }
        // keyword '(' a ',' b ... closeParen
        std::vector<cValueCell> rhs(2 * args.size() + 2);
        for (size_t k = 0; k < args.size(); ++k) rhs[2 + 2 * k].desc = args[k];
        cFunction* f = p.symbols.mainFunction;
        p.symbols.currentFunction = f;
        p.stopFlag = 0;
        p.firstPass = 1;
        p.finalPass = 0;
        p.pushDepth(8);
        int before = f->depth;
        size_t codeBefore = t.code().size();
        action(p, rhs.data());
        depthChange = f->depth - before;
        auto code = t.code();
        appended.assign(code.begin() + long(codeBefore), code.end());
        if (!appended.empty()) {
            opcode = appended.back().first;
            operand = appended.back().second;
        }
        p.firstPass = 0;
        p.finalPass = 1;
        size_t messagesBefore = t.messages().size();
        action(p, rhs.data());
        result = p.stacks.reducedValue.desc;
        auto all = t.messages();
        messages.assign(all.begin() + long(messagesBefore), all.end());
    }
};

struct BuiltinRow {
    const char* text;
    int rule, opcode, operand, depthChange;
    std::vector<cExprDesc> args;
    int type, rank;
};

inline void checkRow(const BuiltinRow& r) {
    SCOPED_TRACE(r.text);
    ActionCall call(r.rule, r.args);
    EXPECT_EQ(call.opcode, r.opcode);
    EXPECT_EQ(call.operand, r.operand);
    EXPECT_EQ(call.depthChange, r.depthChange);
    EXPECT_EQ(call.result.type, r.type);
    EXPECT_EQ(call.result.rank, r.rank);
}

// The code from the first `opcode` on (a function's code starts with its parameter set-up).
inline std::vector<std::pair<int, int>> codeFrom(const std::vector<std::pair<int, int>>& code, int opcode) {
    for (size_t i = 0; i < code.size(); ++i)
        if (code[i].first == opcode) return {code.begin() + long(i), code.end()};
    return {};
}
