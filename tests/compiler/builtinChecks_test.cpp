/*
 * Calls the argument checks directly, without running a grammar rule or parsing any text. A table
 * pairs a call with the message texts it must produce, in order. For each row a new harness
 * supplies the parser, the check runs against it, and both the collected messages and the returned
 * flag are compared. This pins down which checks go on after a first finding and which stop,
 * something the tests that work through rules show only in part.
 */
#include <gtest/gtest.h>

#include <functional>

#include "compiler/builtinChecks.h"
#include "compiler/semanticFixture.h"

namespace {

// Builds a descriptor in which only type and rank vary; kind is the same for all rows, so no
// difference between two cases can come from it. The casts are explicit because the fields are
// narrower than int.
cExprDesc arg(int type, int rank) {
    cExprDesc d;
    d.kind = 2;
    d.type = int8_t(type);
    d.rank = int8_t(rank);
    return d;
}

// The digit in a name is its rank: 0 scalar, 1 vector, 2 matrix. unknown has type 0 and rank -1,
// and the checks given it below must raise nothing. These live at namespace scope, so the lambdas
// in the table can use them without capturing.
const cExprDesc real0 = arg(5, 0), real1 = arg(5, 1), real2 = arg(5, 2), imag0 = arg(6, 0), cplx1 = arg(7, 1),
                unknown = arg(0, -1), str0 = arg(2, 0);

// One row of the table. The checks take different numbers and kinds of arguments, so each is
// wrapped in a callable that needs only the parser and has its descriptors fixed inside.
struct CheckCase {
    const char* what;
    // Returns the check's own result, which the loop compares with 0 or 1.
    std::function<int(cParser&)> check;
    std::vector<std::string> messages;  // texts after the line prefix
};

// Strips the position prefix from each collected line so that the table can hold bare texts. With
// a line such as "f(12): Sum - x" the separator is found at index 4, and the text from index 7 on,
// "Sum - x", is kept.
std::vector<std::string> bodies(const SemanticHarness& h) {
    std::vector<std::string> out;
    for (const auto& line : h.lines()) {
        // The search takes the first separator, the one that ends the prefix. A line without it is
        // kept whole, so an unexpected format shows up as a failed comparison instead of being
        // lost.
        size_t at = line.find("): ");
        out.push_back(at == std::string::npos ? line : line.substr(at + 3));
    }
    return out;
}

// Some checks report two findings: interpolation, ARoot and ADefint name the Complex argument or
// the first pair, then go on to the next shape rule. Integ stops after the Complex finding,
// although its first argument is a vector as well. The order in the list matters, since vectors
// are compared element by element.
TEST(BuiltinChecks, MessagesAndTheirOrder) {
    // Optional arguments are passed as pointers, and nullptr means the argument was left out. The
    // message then lists fewer ranks: the line fit reports (2,1) without weights and (1,1,0) with
    // them. Where only one thing may be wrong, the other arguments are chosen to be valid, so that
    // the expected text can have a single cause.
    const CheckCase cases[] = {
        {"erf imaginary", [](cParser& p) { return checkErfArgument(p, imag0); },
         {"Erf - Argument seems to be Complex (must be Real)"}},
        {"erf unknown type", [](cParser& p) { return checkErfArgument(p, unknown); }, {}},
        {"loc one real", [](cParser& p) { return checkLocArgument(p, real1); }, {"Loc - Argument must be Boolean"}},
        {"loc one matrix", [](cParser& p) { return checkLocArgument(p, arg(3, 2)); },
         {"Loc - Wrong dimensions in argument (2)"}},
        {"loc scalar in vector", [](cParser& p) { return checkLocArguments(p, real0, real1); }, {}},
        {"loc vector in scalar", [](cParser& p) { return checkLocArguments(p, real1, real0); },
         {"Loc - Wrong dimensions in arguments (1,0)"}},
        {"loc types", [](cParser& p) { return checkLocArguments(p, str0, real1); },
         {"Loc - Arguments are of different types"}},
        {"locmin scalar", [](cParser& p) { return checkLocMinMaxArgument(p, "LocMin", real0); },
         {"LocMin - Argument must be an array"}},
        {"bessel order", [](cParser& p) { return checkBesselArguments(p, "BessJ", real1, real0); },
         {"BessJ - Order must be a scalar (1)"}},
        {"interp complex and shape go on",
         [](cParser& p) { return checkInterpolationArguments(p, "Interp", cplx1, real2, real0); },
         {"Interp - Argument seems to be Complex (must be Real)",
          "Interp - Interpolation arrays must be 1-dimensional (1,2)"}},
        {"fitline no weights", [](cParser& p) { return checkFitLineArguments(p, real2, real1, nullptr); },
         {"Fitline - Fitted arrays must be 1-dimensional (2,1)"}},
        {"fitline weights", [](cParser& p) { return checkFitLineArguments(p, real1, real1, &real0); },
         {"Fitline - Fitted arrays must be 1-dimensional (1,1,0)"}},
        {"fitpoly order", [](cParser& p) { return checkFitArguments(p, "FitPoly", real1, real2, real2, nullptr); },
         {"FitPoly - Order must be a scalar (1)"}},
        {"fitbasis", [](cParser& p) { return checkFitBasisArguments(p, real1, real1, nullptr); },
         {"FitBasis - Basis must be 2-dimensional (1)"}},
        {"fitbasis arrays", [](cParser& p) { return checkFitBasisArguments(p, real2, real0, &real1); },
         {"FitBasis - Fitted arrays must be 1-dimensional (0,1)"}},
        {"poly", [](cParser& p) { return checkPolyArgument(p, real0); }, {"Poly - First argument must be 1-dimensional (0)"}},
        {"array", [](cParser& p) { return checkArrayArgument(p, "FFT", real0); }, {"FFT - Argument must be an array"}},
        {"array unknown", [](cParser& p) { return checkArrayArgument(p, "FFT", unknown); }, {}},
        {"second scalar", [](cParser& p) { return checkArrayAndScalarArguments(p, "IFFT", real1, real1); },
         {"IFFT - Second argument must be a scalar"}},
        {"vectors", [](cParser& p) { return checkVectorArguments(p, "ARoot", imag0, real1); },
         {"ARoot - Argument seems to be Complex (must be Real)", "ARoot - Arguments must be 1-dimensional (0,1)"}},
        {"adefint", [](cParser& p) { return checkADefintArguments(p, real2, real1, real1, real2); },
         {"ADefint - Arguments 1 and 2 must be 1-dimensional (2,1)", "ADefint - Arguments 3 and 4 must be scalars (1,2)"}},
        {"root formula", [](cParser& p) { return checkRootArguments(p, real1, real0); },
         {"Root - Formal expression cannot have dimensions (1)"}},
        {"integ complex stops", [](cParser& p) { return checkIntegArguments(p, real1, cplx1); },
         {"Integ - Argument seems to be Complex (must be Real)"}},
        {"integ second", [](cParser& p) { return checkIntegArguments(p, real0, real0); },
         {"Integ - Second argument must be 1-dimensional (0)"}},
        {"defint same", [](cParser& p) { return checkDefintArguments(p, real0, real0, real1); },
         {"Defint - Arguments must have the same dimension (0,1)"}},
        {"defint unknown", [](cParser& p) { return checkDefintArguments(p, real0, unknown, real1); }, {}},
        {"deriv", [](cParser& p) { return checkDerivArguments(p, real2, real0); },
         {"Deriv - Formal expression cannot have dimensions (2)"}},
        {"tolerance", [](cParser& p) { return checkTolerance(p, real1); }, {"Tolerance must be a scalar"}},
        {"tolerance complex", [](cParser& p) { return checkTolerance(p, imag0); },
         {"Tolerance seems to be Complex (must be Real)"}},
        {"det", [](cParser& p) { return checkMatrixArgument(p, "Det", real1); }, {"Det - Argument must be 2-dimensional"}},
        {"linsol", [](cParser& p) { return checkLinSolArguments(p, real2, real2); },
         {"LinSol - Second argument must be 1-dimensional"}},
        {"linsolsvd", [](cParser& p) { return checkLinSolSvdArguments(p, real2, real2); },
         {"LinSolveSvd - Second argument must be 1-dimensional"}},
        {"svd", [](cParser& p) { return checkSvdArgument(p, real0); }, {"Svd - Argument must be 2-dimensional"}},
        {"pack value", [](cParser& p) { return checkPackComplexArguments(p, real1, nullptr); },
         {"PackComplex - Argument must be a Complex array"}},
        {"pack second", [](cParser& p) { return checkPackComplexArguments(p, cplx1, &cplx1); },
         {"PackComplex - Second argument must be a Real array"}},
        {"unpack second", [](cParser& p) { return checkUnpackComplexArguments(p, real1, &real1); },
         {"UnPackComplex - Second argument must be a Complex array"}},
        {"unpack unknown", [](cParser& p) { return checkUnpackComplexArguments(p, unknown, &unknown); }, {}},
        {"hfdi complex first", [](cParser& p) {
             // Index 3 holds the Complex vector, which the message calls argument 4 because it
             // counts from 1. The first descriptor has rank 3 instead of the matrix used in the
             // next case, yet only the type finding is expected.
             cExprDesc a[7] = {arg(5, 3), real0, real0, arg(7, 1), real1, real1, real1};
             return checkHfdiArguments(p, a);
         },
         {"HFDI - Argument 4 seems to be Complex (must be Real)"}},
        {"hfdi shapes", [](cParser& p) {
             // All types are Real here, so the shape rules are reached. Only index 5 breaks them,
             // a scalar among the last four arguments, which have to be vectors; it is reported as
             // argument 6.
             cExprDesc a[7] = {real2, real0, real0, real1, real1, real0, real1};
             return checkHfdiArguments(p, a);
         },
         {"HFDI - Argument 6 must be 1-dimensional"}},
        {"message both arrays", [](cParser& p) { return checkMessageArguments(p, arg(2, 1), arg(2, 1)); },
         {"Message title cannot be an array"}},
        {"menu", [](cParser& p) { return checkMenuArguments(p, real0, real1, real1); }, {"MENU - Argument 2 must be a scalar"}},
        {"menu items", [](cParser& p) { return checkMenuArguments(p, real0, real0, arg(2, 2)); },
         {"MENU - Argument 3 must be 1-dimensional"}},
        {"file open", [](cParser& p) { return checkFileOpenArguments(p, str0, str0, arg(2, 1)); },
         {"FILEOPEN - Argument 3 must be 2-dimensional"}},
        {"file save", [](cParser& p) { return checkFileSaveAsArguments(p, arg(2, 1), str0, arg(2, 2)); },
         {"FILESAVEAS - Argument 1 must be a scalar"}},
        {"odd", [](cParser& p) { return checkOddArgument(p, imag0); }, {"ODD - Argument seems to be Complex (must be Real)"}},
        {"loc bool unknown rank", [](cParser& p) { return checkLocArgument(p, arg(3, -1)); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each row keeps messages of earlier rows out of the comparison.
        SemanticHarness h;
        // Must be set before the check is called, so that it acts as in the final pass, the one
        // whose findings are expected here.
        h.p.finalPass = 1;
        int reported = c.check(h.p);
        EXPECT_EQ(bodies(h), c.messages);
        // The return value is a flag, not a count: the ADefint row produces two messages and still
        // returns 1.
        EXPECT_EQ(reported, c.messages.empty() ? 0 : 1);
    }
}

}  // namespace
