// Final-pass checks of built-in arguments (see builtinChecks.h for the shape conventions).
#include "compiler/builtinChecks.h"

#include <initializer_list>

#include "compiler/parser.h"

namespace {

// Imaginary counts as Complex. A type not yet determined is neither, so it never causes a Complex
// warning.
bool isComplex(const cExprDesc& d) { return d.type == typeImaginary || d.type == typeComplex; }
// A negative rank satisfies this test and the two below, so an unknown shape is accepted whichever
// shape is asked for. A known scalar, rank 0, fails here and in twoDim.
bool oneDim(int rank) { return rank == 1 || rank < 0; }
bool twoDim(int rank) { return rank == 2 || rank < 0; }
bool scalar(int rank) { return rank <= 0; }

// Opens the message first, because the appended text and any ranks that follow belong to the
// message last reported. The result is always 1, so a caller can return it directly as its own
// "reported" value. A null name leaves out the "name - " prefix.
int warn(cParser& p, int number, const char* name, const char* text) {
    p.reportWarning(number);
    if (name) p.appendText(name).appendText(" - ");
    p.appendText(text);
    return 1;
}

int complexWarning(cParser& p, const char* name) {
    return warn(p, msgComplexArgument, name, "Argument seems to be Complex (must be Real)");
}

// "(r1,r2,...)" closing a message.
void ranks(cParser& p, std::initializer_list<int> values) {
    p.appendText(" (");
    bool first = true;
    for (int r : values) {
        if (!first) p.appendChar(',');
        p.appendLong(r);
        first = false;
    }
    p.appendChar(')');
}

// "name - Argument n seems to be Complex (must be Real)"
int numberedComplex(cParser& p, const char* name, int n) {
    // The number n is the position as the user counts it, from 1.
    p.reportWarning(msgComplexArgument);
    p.appendText(name).appendText(" - Argument ").appendLong(n).appendText(" seems to be Complex (must be Real)");
    return 1;
}

// The text in what brings its own leading space: " must be a scalar" with n = 1 gives "MENU -
// Argument 1 must be a scalar".
int numberedShape(cParser& p, int number, const char* name, int n, const char* what) {
    p.reportWarning(number);
    p.appendText(name).appendText(" - Argument ").appendLong(n).appendText(what);
    return 1;
}

// The formal built-ins: either argument Complex, then a formula with dimensions.
int formalChecks(cParser& p, const char* name, const cExprDesc& formal, std::initializer_list<const cExprDesc*> args) {
    bool complexArg = isComplex(formal);
    for (const cExprDesc* a : args) complexArg = complexArg || isComplex(*a);
    // A Complex argument ends the checks, so the formula's rank is not reported as well and one
    // call gives one message at most.
    if (complexArg) return complexWarning(p, name);
    if (formal.rank > 0) {
        warn(p, msgFormalDimensions, name, "Formal expression cannot have dimensions");
        ranks(p, {formal.rank});
        return 1;
    }
    return 0;
}

}  // namespace

// A type not yet determined passes, as in every other type test.
int checkLocArgument(cParser& p, const cExprDesc& a) {
    // A wrong type is reported as an error, whereas a wrong shape further down is only a warning.
    if (a.type > 0 && a.type != typeBool) {
        p.reportError(msgLocArguments);
        p.appendText("Loc - Argument must be Boolean");
        return 1;
    }
    // Scalars, vectors and unknown ranks all pass; only a matrix or more is reported.
    if (a.rank < 2) return 0;
    warn(p, msgLocDimensions, "Loc", "Wrong dimensions in argument");
    ranks(p, {a.rank});
    return 1;
}

int checkLocArguments(cParser& p, const cExprDesc& a, const cExprDesc& b) {
    if (!cParser::typesCompatible(a.type, b.type)) {
        p.reportError(msgLocArguments);
        p.appendText("Loc - Arguments are of different types");
        return 1;
    }
    // The first argument must be a scalar and the second an array, with unknown ranks accepted for
    // both. Ranks 0 and 1 pass; 1 and 1 are reported as "(1,1)", and 0 and 0 as "(0,0)".
    if (scalar(a.rank) && b.rank != 0) return 0;
    warn(p, msgLocDimensions, "Loc", "Wrong dimensions in arguments");
    ranks(p, {a.rank, b.rank});
    return 1;
}

int checkLocMinMaxArgument(cParser& p, const char* name, const cExprDesc& a) {
    // Only a rank known to be 0 is reported; a negative rank may still turn out to be an array.
    return a.rank == 0 ? warn(p, msgLocExtremeArgument, name, "Argument must be an array") : 0;
}

int checkErfArgument(cParser& p, const cExprDesc& a) { return isComplex(a) ? complexWarning(p, "Erf") : 0; }

int checkBesselArguments(cParser& p, const char* name, const cExprDesc& order, const cExprDesc& x) {
    // Type comes before shape and ends the check. Only the order's rank is restricted; x may have
    // any shape.
    if (isComplex(order) || isComplex(x)) return complexWarning(p, name);
    if (scalar(order.rank)) return 0;
    warn(p, msgBesselOrder, name, "Order must be a scalar");
    ranks(p, {order.rank});
    return 1;
}

int checkInterpolationArguments(cParser& p, const char* name, const cExprDesc& x, const cExprDesc& y,
                                const cExprDesc& at) {
    int reported = 0;
    // This warning does not end the check, so a Complex argument and a wrong shape can give two
    // messages for one call. The rank of at is not tested.
    if (isComplex(x) || isComplex(y) || isComplex(at)) reported = complexWarning(p, name);
    if (oneDim(x.rank) && oneDim(y.rank)) return reported;
    warn(p, msgInterpolationArrays, name, "Interpolation arrays must be 1-dimensional");
    ranks(p, {x.rank, y.rank});
    return 1;
}

namespace {

// A null w means the call has no weights: it is then left out of both the test and the list of
// ranks. The result covers only the shape message, so callers must add their own Complex result.
int fittedArrays(cParser& p, const char* name, const cExprDesc& x, const cExprDesc& y, const cExprDesc* w) {
    if (oneDim(x.rank) && oneDim(y.rank) && (!w || oneDim(w->rank))) return 0;
    warn(p, msgFitArrays, name, "Fitted arrays must be 1-dimensional");
    if (w) ranks(p, {x.rank, y.rank, w->rank});
    else ranks(p, {x.rank, y.rank});
    return 1;
}

}  // namespace

int checkFitLineArguments(cParser& p, const cExprDesc& x, const cExprDesc& y, const cExprDesc* weights) {
    int reported = 0;
    if (isComplex(x) || isComplex(y) || (weights && isComplex(*weights))) reported = complexWarning(p, "Fitline");
    // The bitwise or keeps an earlier Complex warning in the result: with sound shapes, 0 | 1
    // still returns 1.
    return fittedArrays(p, "Fitline", x, y, weights) | reported;
}

int checkFitArguments(cParser& p, const char* name, const cExprDesc& order, const cExprDesc& x, const cExprDesc& y,
                      const cExprDesc* weights) {
    int reported = 0;
    if (isComplex(order) || isComplex(x) || isComplex(y) || (weights && isComplex(*weights)))
        reported = complexWarning(p, name);
    // An order with dimensions ends the check, so the arrays' shapes are then not reported. A
    // Complex warning may already have been given.
    if (!scalar(order.rank)) {
        warn(p, msgFitOrder, name, "Order must be a scalar");
        ranks(p, {order.rank});
        return 1;
    }
    return fittedArrays(p, name, x, y, weights) | reported;
}

int checkFitBasisArguments(cParser& p, const cExprDesc& basis, const cExprDesc& x, const cExprDesc* y) {
    int reported = 0;
    if (isComplex(basis) || isComplex(x) || (y && isComplex(*y))) reported = complexWarning(p, "FitBasis");
    // As with the order in checkFitArguments, a wrong basis hides any message about the fitted
    // arrays.
    if (!twoDim(basis.rank)) {
        warn(p, msgFitBasis, "FitBasis", "Basis must be 2-dimensional");
        ranks(p, {basis.rank});
        return 1;
    }
    if (oneDim(x.rank) && (!y || oneDim(y->rank))) return reported;
    warn(p, msgFitArrays, "FitBasis", "Fitted arrays must be 1-dimensional");
    if (y) ranks(p, {x.rank, y->rank});
    else ranks(p, {x.rank});
    return 1;
}

int checkPolyArgument(cParser& p, const cExprDesc& coefficients) {
    // Only the coefficients are passed in, so the point of evaluation is not restricted here, nor
    // is the coefficients' type.
    if (oneDim(coefficients.rank)) return 0;
    warn(p, msgPolyArgument, "Poly", "First argument must be 1-dimensional");
    ranks(p, {coefficients.rank});
    return 1;
}

// A rank not yet known counts as an array here and as a scalar for the second argument.
int checkArrayArgument(cParser& p, const char* name, const cExprDesc& a) {
    return a.rank == 0 ? warn(p, msgArgumentNotArray, name, "Argument must be an array") : 0;
}

int checkArrayAndScalarArguments(cParser& p, const char* name, const cExprDesc& a, const cExprDesc& b) {
    if (a.rank == 0) return warn(p, msgFirstArgumentNotArray, name, "First argument must be an array");
    // Reached only when the first argument passed, so at most one of the two messages appears.
    if (!scalar(b.rank)) return warn(p, msgSecondArgumentNotScalar, name, "Second argument must be a scalar");
    return 0;
}

int checkVectorArguments(cParser& p, const char* name, const cExprDesc& a, const cExprDesc& b) {
    int reported = 0;
    // The Complex warning is remembered, not returned, so that the shapes are still checked.
    if (isComplex(a) || isComplex(b)) reported = complexWarning(p, name);
    if (oneDim(a.rank) && oneDim(b.rank)) return reported;
    warn(p, msgOneDimensional, name, "Arguments must be 1-dimensional");
    ranks(p, {a.rank, b.rank});
    return 1;
}

int checkADefintArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c, const cExprDesc& d) {
    int reported = 0;
    if (isComplex(a) || isComplex(b) || isComplex(c) || isComplex(d)) reported = complexWarning(p, "ADefint");
    // The same condition as a failed oneDim on either argument: rank 0 or above 1 is reported, a
    // negative rank passes.
    if (a.rank == 0 || a.rank > 1 || b.rank == 0 || b.rank > 1) {
        warn(p, msgOneDimensional, "ADefint", "Arguments 1 and 2 must be 1-dimensional");
        ranks(p, {a.rank, b.rank});
        reported = 1;
    }
    // Independent of the test above, so one call can give up to three messages while the result
    // stays 1. Ranks 0, 1, 0, 1 give both shape messages, each ending in "(0,1)".
    if (c.rank > 0 || d.rank > 0) {
        warn(p, msgExpectingScalar, "ADefint", "Arguments 3 and 4 must be scalars");
        ranks(p, {c.rank, d.rank});
        reported = 1;
    }
    return reported;
}

int checkRootArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x) {
    // The rank of x is free; only its type is tested, together with the formula's.
    return formalChecks(p, "Root", formal, {&x});
}

int checkIntegArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x) {
    // The formula's checks come first, and a report there ends the call before the shape of x is
    // looked at.
    if (formalChecks(p, "Integ", formal, {&x})) return 1;
    if (oneDim(x.rank)) return 0;
    warn(p, msgIntegArgument, "Integ", "Second argument must be 1-dimensional");
    ranks(p, {x.rank});
    return 1;
}

int checkDefintArguments(cParser& p, const cExprDesc& formal, const cExprDesc& a, const cExprDesc& b) {
    if (formalChecks(p, "Defint", formal, {&a, &b})) return 1;
    // Limits agree when their ranks are equal or either is unknown: 2 and -1 pass, 0 and 1 are
    // reported.
    if (a.rank < 0 || b.rank < 0 || a.rank == b.rank) return 0;
    warn(p, msgDefintLimits, "Defint", "Arguments must have the same dimension");
    ranks(p, {a.rank, b.rank});
    return 1;
}

int checkDerivArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x) {
    return formalChecks(p, "Deriv", formal, {&x});
}

int checkTolerance(cParser& p, const cExprDesc& tolerance) {
    // No built-in name is given, so the message reads the same whichever call the tolerance
    // belongs to.
    if (isComplex(tolerance)) return warn(p, msgComplexTolerance, nullptr, "Tolerance seems to be Complex (must be Real)");
    if (!scalar(tolerance.rank)) return warn(p, msgToleranceNotScalar, nullptr, "Tolerance must be a scalar");
    return 0;
}

int checkMatrixArgument(cParser& p, const char* name, const cExprDesc& a) {
    // The type is not tested, so a Complex matrix passes without a message.
    return twoDim(a.rank) ? 0 : warn(p, msgTwoDimensional, name, "Argument must be 2-dimensional");
}

int checkLinSolArguments(cParser& p, const cExprDesc& a, const cExprDesc& b) {
    // Complex arguments are not reported here, unlike in checkLinSolSvdArguments. The second shape
    // is tested only if the first is right.
    if (!twoDim(a.rank)) return warn(p, msgLinSolFirst, "LinSol", "First argument must be 2-dimensional");
    if (!oneDim(b.rank)) return warn(p, msgLinSolSecond, "LinSol", "Second argument must be 1-dimensional");
    return 0;
}

int checkLinSolSvdArguments(cParser& p, const cExprDesc& a, const cExprDesc& b) {
    // A Complex argument ends the check before either shape is tested.
    if (isComplex(a) || isComplex(b)) return complexWarning(p, "LinSolSvd");
    if (!twoDim(a.rank)) return warn(p, msgLinSolFirst, "LinSolSvd", "First argument must be 2-dimensional");
    // The message's word differs from the built-in's; users see it this way.
    if (!oneDim(b.rank)) return warn(p, msgLinSolSecond, "LinSolveSvd", "Second argument must be 1-dimensional");
    return 0;
}

int checkSvdArgument(cParser& p, const cExprDesc& a) {
    return twoDim(a.rank) ? 0 : warn(p, msgTwoDimensional, "Svd", "Argument must be 2-dimensional");
}

// The Complex side is strict (a known type other than Complex is reported); the Real side takes
// any type up to Real.
int checkPackComplexArguments(cParser& p, const cExprDesc& a, const cExprDesc* variable) {
    // The type is compared directly and not through isComplex, because Imaginary must be reported
    // here too. An undetermined type passes, and so does an unknown rank.
    if ((a.type > 0 && a.type != typeComplex) || a.rank == 0)
        return warn(p, msgPackComplexArguments, "PackComplex",
                    variable ? "First argument must be a Complex array" : "Argument must be a Complex array");
    // On this side isComplex is the right test: both Imaginary and Complex are refused as a Real
    // array.
    if (variable && (isComplex(*variable) || variable->rank == 0))
        return warn(p, msgPackComplexArguments, "PackComplex", "Second argument must be a Real array");
    return 0;
}

int checkUnpackComplexArguments(cParser& p, const cExprDesc& a, const cExprDesc* variable) {
    // The mirror of checkPackComplexArguments: the source is now the Real side and the variable
    // the strict Complex one.
    if (isComplex(a) || a.rank == 0)
        return warn(p, msgUnpackComplexArguments, "UnPackComplex",
                    variable ? "First argument must be a Real array" : "Argument must be a Real array");
    if (variable && ((variable->type > 0 && variable->type != typeComplex) || variable->rank == 0))
        return warn(p, msgUnpackComplexArguments, "UnPackComplex", "Second argument must be a Complex array");
    return 0;
}

int checkHfdiArguments(cParser& p, const cExprDesc* args) {
    // Starts at index 1, so the type of the first argument is not tested. The message number is
    // the index plus one: args[4] is reported as Argument 5.
    for (int i = 1; i < 7; ++i)
        if (isComplex(args[i])) return numberedComplex(p, "HFDI", i + 1);
    // The shapes expected are a matrix, then two scalars, then four vectors. The first mismatch
    // ends the check, so one message at most is given.
    if (!twoDim(args[0].rank)) return numberedShape(p, msgTwoDimensional, "HFDI", 1, " must be 2-dimensional");
    for (int i = 1; i < 3; ++i)
        if (!scalar(args[i].rank)) return numberedShape(p, msgExpectingScalar, "HFDI", i + 1, " must be a scalar");
    for (int i = 3; i < 7; ++i)
        if (!oneDim(args[i].rank)) return numberedShape(p, msgOneDimensional, "HFDI", i + 1, " must be 1-dimensional");
    return 0;
}

int checkMessageArguments(cParser& p, const cExprDesc& title, const cExprDesc& text) {
    // Only the shapes are tested, title first; a bad title hides a bad text.
    if (!scalar(title.rank)) return warn(p, msgExpectingScalar, nullptr, "Message title cannot be an array");
    if (!scalar(text.rank)) return warn(p, msgExpectingScalar, nullptr, "Message text cannot be an array");
    return 0;
}

// This and the next check test only the type, so arrays of any rank pass.
int checkOddArgument(cParser& p, const cExprDesc& a) { return isComplex(a) ? complexWarning(p, "ODD") : 0; }
int checkEvenArgument(cParser& p, const cExprDesc& a) { return isComplex(a) ? complexWarning(p, "EVEN") : 0; }

int checkMenuArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& items) {
    // Both types are tested before either shape, so a Complex second argument is reported ahead of
    // a first argument with dimensions.
    if (isComplex(a)) return numberedComplex(p, "MENU", 1);
    if (isComplex(b)) return numberedComplex(p, "MENU", 2);
    if (!scalar(a.rank)) return numberedShape(p, msgExpectingScalar, "MENU", 1, " must be a scalar");
    if (!scalar(b.rank)) return numberedShape(p, msgExpectingScalar, "MENU", 2, " must be a scalar");
    // Unlike oneDim, this lets rank 0 through: only two or more dimensions are reported.
    if (items.rank >= 2) return numberedShape(p, msgOneDimensional, "MENU", 3, " must be 1-dimensional");
    return 0;
}

namespace {

// Shared by both file dialogs, which differ only in the name put in the message. Types are not
// tested, and the first wrong shape ends the check.
int fileDialogArguments(cParser& p, const char* name, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c) {
    if (!scalar(a.rank)) return numberedShape(p, msgExpectingScalar, name, 1, " must be a scalar");
    if (!scalar(b.rank)) return numberedShape(p, msgExpectingScalar, name, 2, " must be a scalar");
    if (!twoDim(c.rank)) return numberedShape(p, msgOneDimensional, name, 3, " must be 2-dimensional");
    return 0;
}

}  // namespace

int checkFileOpenArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c) {
    return fileDialogArguments(p, "FILEOPEN", a, b, c);
}

int checkFileSaveAsArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c) {
    return fileDialogArguments(p, "FILESAVEAS", a, b, c);
}
