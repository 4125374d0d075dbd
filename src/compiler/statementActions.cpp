#include "compiler/statementActions.h"

#include "compiler/parser.h"

void bindName(cParser& p, cSymbol*& s) {
    if (p.firstPass) p.declareVariable(s, 0);
    else p.lookupVariable(s);
}

void settleListType(cParser& p, int n) {
    int32_t first = p.argumentTypes.peek(n);
    if (p.listTypes.peek() == 0 && first > 0) p.listTypes.push(first);
    if (p.finalPass) {
        int32_t top = p.listTypes.peek();
        if (p.checkTypeList(n, top)) {
            p.listTypes.pop();
            p.listTypes.push(-top);
        } else if (top >= 4) {
            int32_t widest = p.argumentTypes.maxValue();
            if (widest > top) {
                p.listTypes.pop();
                p.listTypes.push(widest);
            }
        }
    }
    p.argumentTypes.pop(n);
}
