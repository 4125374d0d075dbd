// The packed LALR(1) tables, generated at build time from grammar/language.grammar.
//   actionBase[state]   index base for the state's shifts; -1000: no shifts, default action only
//   packedAction[]      target states; valid when check[target] is the symbol looked up
//   check[state]        the symbol that enters the state: a token, or minus a nonterminal
//   defaultAction[state] rule to reduce by default; 0 error; -2 the exception list decides
//   exceptions[]        groups: -1 state, (token, action) pairs, then (-2, default action);
//                       an action is a rule, 0 for error, -1 for accept
//   exceptionStart[state] index of the state's group, -1 when none
//   exceptionPairs[state] number of (token, action) pairs in the group, sorted by token
//   ruleLength, ruleLeft per rule; gotoBase per nonterminal (the entry at the base itself is
//   the nonterminal's default goto target)
#pragma once
#include "compiler/parseTables.inc"
