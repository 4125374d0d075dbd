// Array declarations, fill declarations, assignments and appends, with their targets and the
// expression lists they take. A target's value cell holds its symbol; a list's holds its count.
#include "compiler/emitterNames.h"
#include "compiler/parser.h"
#include "compiler/ruleActions.h"
#include "compiler/statementActions.h"

namespace {

using namespace emitters;

// Turns reductions of array statements into emitted code and into facts about the target symbol.
// The first pass emits the declaration, fill, store or append; kinds, types and ranks are noted in
// every pass; checks and unused notices wait for the final pass. An element target leaves its
// selection rank on targetRanks, and a list or literal has its element type on listTypes, until
// the statement's action takes them off. Each action has to pop just what its own target and value
// left, or a later statement reads the wrong entry.
enum { plainForm = 0, vectorForm = 1, matrixForm = 2 };
// A symbol declared or filled with the vector or matrix keyword gets shapedKind; lists, block
// literals and plain declarations give valueKind.
constexpr int valueKind = 2, shapedKind = 3;

// ---- targets
void targetName(cParser& p, cValueCell* rhs) {
    if (p.firstPass) setLineMarkerLine(p, 0);
    bindName(p, rhs[0].symbol);
    p.stacks.reducedValue.symbol = rhs[0].symbol;
}

void elementTarget(cParser& p, cValueCell* rhs) {
    if (p.firstPass) setLineMarkerLine(p, 0);
    bindName(p, rhs[0].symbol);
    // The index list's count becomes the variable's rank, so a target with two indexes passes rank
    // 2.
    p.setRank(rhs[0].symbol, rhs[1].count);
    // The selection's rank is pushed in the final pass only, so whoever consumes this target must
    // also pop only in the final pass.
    if (p.finalPass) p.semantic.targetRanks.push(rhs[1].desc.aux);
    p.stacks.reducedValue.symbol = rhs[0].symbol;
}

// ---- lists
void listValue(cParser& p, cValueCell* rhs) {
    // Pushed in every pass, because multiValue settles the list's type in every pass; the rank
    // check lets an item be a scalar or a vector.
    p.semantic.argumentTypes.push(rhs[0].desc.type);
    if (p.finalPass) p.checkRankAtMostOne(rhs[0].desc.rank);
}
void valueListOne(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }
void valueListMore(cParser& p, cValueCell* rhs) { p.stacks.reducedValue.count = rhs[0].count + 1; }

// listValue "," valueList: settles the list's element type on listTypes and takes the elements'
// entries off argumentTypes.
void multiValue(cParser& p, cValueCell* rhs) {
    // The first item stands outside the valueList, hence the one added: for three items
    // valueListOne gives 1, valueListMore 2, and n is 3.
    int32_t n = rhs[2].count + 1;
    settleListType(p, n);
    p.stacks.reducedValue.count = n;
}
// After a syntax error the list still needs a count, since the store and append actions emit it as
// the item count.
void multiValueError(cParser& p, cValueCell*) { p.stacks.reducedValue.count = 1; }

// ---- declarations
void declareShape(cParser& p, cSymbol*& target, int form) {
    if (p.firstPass) {
        if (form == vectorForm) emitVectorDeclaration(p, target);
        else if (form == matrixForm) emitMatrixDeclaration(p, target);
        else emitArrayDeclaration(p, target);
    }
    // Set in every pass, not just the one that emits. The target can be null here, so it is tested
    // before it is dereferenced.
    if (target) target->kind = int8_t(form == plainForm ? valueKind : shapedKind);
}

void declaration(cParser& p, cValueCell* rhs, int form) {
    cSymbol*& target = rhs[1].symbol;
    declareShape(p, target, form);
    if (p.finalPass) {
        // The plain form accepts whatever rank the symbol has; only the two keyword forms restrict
        // it.
        if (target && form == vectorForm) p.checkVector(target->rank);
        if (target && form == matrixForm) p.checkMatrix(target->rank);
        p.noticeUnused(target);
    }
}
void arrayDeclaration(cParser& p, cValueCell* rhs) { declaration(p, rhs, plainForm); }
void vectorDeclaration(cParser& p, cValueCell* rhs) { declaration(p, rhs, vectorForm); }
void matrixDeclaration(cParser& p, cValueCell* rhs) { declaration(p, rhs, matrixForm); }

// target[lengths] : fill value
void fill(cParser& p, cSymbol*& target, const cExprDesc& value, int form) {
    // Shared by the three fill rules, whose wrappers differ in cell offsets: a leading keyword
    // moves the target from cell 0 to 1 and the value from 2 to 3.
    if (p.firstPass) emitFillDeclaration(p, target, form);
    if (form == plainForm) p.setNameKind(target, value.kind);
    else if (target) target->kind = shapedKind;
    p.widenType(target, value.type);
    if (p.finalPass) {
        if (target && form == vectorForm) p.checkVector(target->rank);
        if (target && form == matrixForm) p.checkMatrix(target->rank);
        // Takes off the entry elementTarget pushed for the bracketed lengths. It must be popped
        // even though the target is being declared rather than indexed.
        p.checkLengthScalar(p.semantic.targetRanks.pop());
        // The type is compared only when checkScalar returns false, and against the target's
        // attributes as they stand after the widening above.
        if (!p.checkScalar(value.rank)) p.checkOperandType(value, p.variableAttributes(target).type);
        p.noticeUnused(target);
    }
}
void shapeFill(cParser& p, cValueCell* rhs) { fill(p, rhs[0].symbol, rhs[2].desc, plainForm); }
void vectorFill(cParser& p, cValueCell* rhs) { fill(p, rhs[1].symbol, rhs[3].desc, vectorForm); }
void matrixFill(cParser& p, cValueCell* rhs) { fill(p, rhs[1].symbol, rhs[3].desc, matrixForm); }

// ---- assignments. The keyword forms follow the assignment's code with the declaration.
enum { exprShape, listShape, blockShape };
// The store action has already emitted its code and noted the unused target by the time this runs,
// so only the declaration and the shape checks remain. A vector is checked for an expression, a
// matrix for an expression or a block; lists and the plain form have no check here.
void keywordAssignment(cParser& p, cValueCell* rhs, int form, int shape) {
    cSymbol*& target = rhs[1].symbol;
    declareShape(p, target, form);
    if (p.finalPass && target) {
        if (form == vectorForm && shape == exprShape) p.checkVector(target->rank);
        if (form == matrixForm && shape != listShape) p.checkMatrix(target->rank);
    }
}
void arrayExpr(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, plainForm, exprShape); }
void vectorExpr(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, vectorForm, exprShape); }
void matrixExpr(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, matrixForm, exprShape); }
void arrayList(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, plainForm, listShape); }
void vectorList(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, vectorForm, listShape); }
void arrayBlock(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, plainForm, blockShape); }
void matrixBlock(cParser& p, cValueCell* rhs) { keywordAssignment(p, rhs, matrixForm, blockShape); }

// The value's kind, type and rank go to the target.
void takeDescriptor(cParser& p, cSymbol* target, const cExprDesc& value) {
    p.setNameKind(target, value.kind);
    p.widenType(target, value.type);
    p.setRank(target, value.rank);
}

// The value's descriptor is taken before the check, so checkAssignTypes sees the target's
// attributes with this assignment included.
void storeExpr(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    const cExprDesc& value = rhs[2].desc;
    if (p.firstPass) emitStoreVariable(p, target);
    takeDescriptor(p, target, value);
    if (p.finalPass) {
        p.checkAssignTypes(p.variableAttributes(target), value);
        p.noticeUnused(target);
    }
}

void storeElementExpr(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    const cExprDesc& value = rhs[2].desc;
    if (p.firstPass) emitIndexedAssignment(p, target);
    // Unlike storeExpr, no rank is passed on: the value's rank describes the selected part, and
    // elementTarget has already set the variable's rank from its indexes.
    p.setNameKind(target, value.kind);
    p.widenType(target, value.type);
    if (p.finalPass) {
        int32_t selection = p.semantic.targetRanks.pop();
        // Ranks are compared only if the type check returns false, and only a value of higher rank
        // than the selection goes on: rank 2 into a selection of rank 1 does, a scalar into the
        // same selection does not.
        if (!p.checkAssignTypes(p.variableAttributes(target), value) && value.rank > selection)
            p.checkAssignDims(selection, value.rank);
        p.noticeUnused(target);
    }
}

// The whole variable takes a list's or literal's values: kind, type and rank, the final
// pass's checks, and the list's element type is done with.
void settleWholeTarget(cParser& p, cSymbol*& target, int32_t rank) {
    p.setNameKind(target, valueKind);
    p.widenType(target, p.semantic.listTypes.peek());
    p.setRank(target, rank);
    if (p.finalPass) {
        p.checkAssignValueType(p.variableAttributes(target), p.semantic.listTypes.peek());
        p.noticeUnused(target);
    }
    // Popped last and in every pass, because the widening and the final check above both peek at
    // this entry.
    p.semantic.listTypes.pop();
}

void storeList(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) {
        // The count is emitted ahead of the list opcode, here and in the other list stores and
        // appends.
        emitItemCount(p, rhs[2].count);
        emitListAssignment(p, target);
    }
    settleWholeTarget(p, target, 1);
}

void storeElementList(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) {
        emitItemCount(p, rhs[2].count);
        emitIndexedListAssignment(p, target);
    }
    p.setNameKind(target, valueKind);
    p.widenType(target, p.semantic.listTypes.peek());
    if (p.finalPass) {
        int32_t selection = p.semantic.targetRanks.pop();
        // A list has rank 1, so it fits any selection of rank 1 or more; only a scalar selection
        // such as a single element reaches the dimension check.
        if (!p.checkAssignValueType(p.variableAttributes(target), p.semantic.listTypes.peek()) && selection <= 0)
            p.checkAssignDims(selection, 1);
        p.noticeUnused(target);
    }
    p.semantic.listTypes.pop();
}

// name = (newline) block literal: the literal leaves one value of its rank.
void storeBlock(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) emitStoreVariable(p, target);
    // Cell 2 is the newline, so the literal is cell 3, and its count holds the literal's rank
    // instead of a number of items.
    settleWholeTarget(p, target, rhs[3].count);
}

void storeElementBlock(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    int32_t rank = rhs[3].count;
    if (p.firstPass) emitIndexedAssignment(p, target);
    p.setNameKind(target, valueKind);
    p.widenType(target, p.semantic.listTypes.peek());
    if (p.finalPass) {
        int32_t selection = p.semantic.targetRanks.pop();
        if (!p.checkAssignValueType(p.variableAttributes(target), p.semantic.listTypes.peek()) && rank > selection)
            p.checkAssignDims(selection, rank);
        p.noticeUnused(target);
    }
    p.semantic.listTypes.pop();
}

// A syntax error cut the value short: drop what a started list or literal left.
void badAssign(cParser& p, cValueCell*) { p.semantic.listTypes.pop(); }
void badElementAssign(cParser& p, cValueCell*) {
    p.semantic.listTypes.pop();
    // Follows the same rule as the push in elementTarget, which happens in the final pass only;
    // the list type above goes in every pass.
    if (p.finalPass) p.semantic.targetRanks.pop();
}

// ---- appends (no rank checks)
// "<<" has a meaning only for a whole variable outside WHERE: a masked or an element append would
// run as nothing at all, so the final pass refuses it.
void refuseAppend(cParser& p, bool element) {
    // An append to an element is refused everywhere, one to a whole variable only while a WHERE or
    // ELSEWHERE is active. Refusal only reports: the caller carries on, so its stacks still get
    // popped.
    if (!p.finalPass || !(element || p.emitter.whereActive || p.emitter.elseWhereActive)) return;
    p.reportError(msgUnexpectedWord);
    p.appendText("Unexpected '<<'");
}

void appendExpr(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    const cExprDesc& value = rhs[1].desc;
    if (p.firstPass) emitAppend(p, target);
    takeDescriptor(p, target, value);
    refuseAppend(p, false);
    if (p.finalPass) {
        p.checkAssignTypes(p.variableAttributes(target), value);
        p.noticeUnused(target);
    }
}

void appendList(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) {
        emitItemCount(p, rhs[1].count);
        emitListAppend(p, target);
    }
    refuseAppend(p, false);
    settleWholeTarget(p, target, 1);
}

void appendElementExpr(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    const cExprDesc& value = rhs[1].desc;
    if (p.firstPass) {
        emitIndexedAppend(p, target);
        // The indexed append of an expression is followed by a pop in the emitted code; the
        // indexed list append has none.
        emitPopValue(p);
    }
    refuseAppend(p, true);
    p.setNameKind(target, valueKind);
    p.widenType(target, value.type);
    if (p.finalPass) {
        // Popped although unused, to match the push in elementTarget.
        p.semantic.targetRanks.pop();  // the selection rank is not checked for appends
        p.checkAssignTypes(p.variableAttributes(target), value);
        p.noticeUnused(target);
    }
}

void appendElementList(cParser& p, cValueCell* rhs) {
    cSymbol*& target = rhs[0].symbol;
    if (p.firstPass) {
        emitItemCount(p, rhs[1].count);
        emitIndexedListAppend(p, target);
    }
    refuseAppend(p, true);
    p.setNameKind(target, valueKind);
    p.widenType(target, p.semantic.listTypes.peek());
    if (p.finalPass) {
        p.semantic.targetRanks.pop();
        p.checkAssignValueType(p.variableAttributes(target), p.semantic.listTypes.peek());
        p.noticeUnused(target);
    }
    p.semantic.listTypes.pop();
}

// Each CAV_ACTION_array row of the included list becomes a pair of rule number and handler, so a
// new action in this table needs its row there.
constexpr cRuleActionEntry entries[] = {
#define CAV_ACTION_array(rule, ...) {rule, __VA_ARGS__},
#include "compiler/ruleActions.inc"
#undef CAV_ACTION_array
};

}  // namespace

cRuleActionGroup arrayActions() { return makeActionGroup(entries); }
