/*
 * Pass-dependent parser steps: names are declared in the first pass and looked up afterwards,
 * while list element types are checked only in the final pass.
 */
#include "compiler/statementActions.h"

#include "compiler/parser.h"

void bindName(cParser& p, cSymbol*& s) {
    if (p.firstPass) p.declareVariable(s, 0);
    else p.lookupVariable(s);
}

void settleListType(cParser& p, int n) {
    int32_t first = p.semantic.argumentTypes.peek(n);
    if (p.semantic.listTypes.peek() == 0 && first > 0) p.semantic.listTypes.push(first);
    if (p.finalPass) {
        int32_t top = p.semantic.listTypes.peek();
        if (p.checkTypeList(n, top)) {
            p.semantic.listTypes.pop();
            p.semantic.listTypes.push(-top);
        } else if (top >= 4) {
            // With top 4 and widest 6, the entry becomes 6.
            int32_t widest = p.semantic.argumentTypes.maxValue();
            if (widest > top) {
                p.semantic.listTypes.pop();
                p.semantic.listTypes.push(widest);
            }
        }
    }
    // Popped last, since maxValue above still reads these entries.
    p.semantic.argumentTypes.pop(n);
}
