// Roots, integrals and derivatives in whole programs through cavrun: of formulas in $ (which
// the numeric routine evaluates through the running program, also through program functions)
// and of tabulated data. The Draft's numbers are compared within a tolerance.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "player/playHarness.h"

using namespace playerTest;

namespace {
// The numbers of a Draft text, in order.
std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end != p) {
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

struct NumericCase {
    const char* program;
    std::vector<double> want;
    double tolerance;
};

void expectNumbers(const NumericCase& c) {
    SCOPED_TRACE(c.program);
    Played p = play(std::string("OUTPREC 12\n") + c.program);
    ASSERT_EQ(p.status, playerDone) << p.err;
    const std::vector<double> got = numbers(p.out);
    ASSERT_EQ(got.size(), c.want.size()) << p.out;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], c.tolerance) << "[" << i << "] " << p.out;
}

const double pi = 3.14159265358979323846;

TEST(CalculusPrograms, FormulasOfTheFormalVariable) {
    const NumericCase cases[] = {
        {"PRINTLN ROOT($ ^ 2 - 2, 1)\n", {std::sqrt(2.0)}, 1e-6},
        {"PRINTLN ROOT($ ^ 3 - 8, 1, 1e-12)\n", {2}, 1e-10},
        // One root per start value.
        {"s = 1, 4\nPRINTLN ROOT(COS($), s)\n", {pi / 2, 3 * pi / 2}, 1e-6},
        // Element i: the integral from the first element to element i.
        {"x = 0 TO 3 LEN 4\nPRINTLN INTEG($ ^ 2, x)\n", {0, 1.0 / 3, 8.0 / 3, 9}, 1e-6},
        {"PRINTLN DEFINT(EXP(-$ ^ 2), 0, 10, 1e-10)\n", {std::sqrt(pi) / 2}, 1e-9},
        {"a = 0, 0\nb = 1, 2\nPRINTLN DEFINT(SIN($), a, b)\n", {1 - std::cos(1.0), 1 - std::cos(2.0)}, 1e-6},
        {"PRINTLN DERIV(SIN($), 0), \" \", DERIV(LOG($), 4)\n", {1, 0.25}, 1e-6},
        {"x = 0 TO 1 LEN 3\nPRINTLN DERIV(EXP(2 * $), x)\n", {2, 2 * std::exp(1.0), 2 * std::exp(2.0)}, 1e-5},
        // A formula without $ gives its one value for every point the routine asks for.
        {"PRINTLN DEFINT(3, 0, 2)\n", {6}, 1e-9},
    };
    for (const NumericCase& c : cases) expectNumbers(c);
}

TEST(CalculusPrograms, FormulasCallingProgramFunctions) {
    const NumericCase cases[] = {
        {"FUNCTION f(a) = a ^ 2 - 2\nPRINTLN ROOT(f($), 1)\n", {std::sqrt(2.0)}, 1e-6},
        // A function with statements and locals of its own, called for every evaluation.
        {"FUNCTION g(a)\n+{b = a * a\n+}RETURN b * 3\nPRINTLN DEFINT(g($), 0, 1)\n", {1}, 1e-9},
        // A recursive function inside the formula.
        {"FUNCTION p(a, n)\n+{IF n = 0 THEN RETURN 1\n+}RETURN a * p(a, n - 1)\nPRINTLN DERIV(p($, 3), 2)\n", {12}, 1e-5},
        // A formula inside a function runs in that function's frame and sees its parameter.
        {"FUNCTION r2(c) = ROOT($ ^ 2 - c, 1)\nPRINTLN r2(2), \" \", r2(9)\n", {std::sqrt(2.0), 3}, 1e-6},
        // The formula calls the function whose statement runs it: the call gets a copy of the frame.
        {"FUNCTION f(c, k)\n+{IF k = 0 THEN RETURN c\n+}RETURN ROOT($ ^ 2 - f(c, k - 1), 1)\nPRINTLN f(16, 2)\n", {2},
         1e-6},
        // Routines nest through a function: the integral and a root of a derivative.
        {"FUNCTION g(c) = DERIV($ ^ 3, c)\nPRINTLN DEFINT(g($), 0, 1), \" \", ROOT(g($) - 12, 1)\n", {1, 2}, 1e-5},
        // Two formulas in one statement, each with its own function.
        {"FUNCTION h(a) = a - 5\nPRINTLN ROOT(h($), 0) + DEFINT(h($), 0, 10)\n", {5}, 1e-6},
    };
    for (const NumericCase& c : cases) expectNumbers(c);
}

TEST(CalculusPrograms, TabulatedData) {
    // y = x^2 - 1 on 0 .. 2: root 1, integral 2/3, slope 2x.
    const char* table = "x = 0 TO 2 LEN 201\ny = x ^ 2 - 1\n";
    const NumericCase cases[] = {
        {"PRINTLN AROOT(y, x)\n", {1}, 1e-3},
        {"PRINTLN ADEFINT(y, x)\n", {2.0 / 3}, 1e-3},
        {"PRINTLN ADEFINT(y, x, 0, 1)\n", {-2.0 / 3}, 1e-3},
        {"i = AINTEG(y, x)\nPRINTLN i[1], \" \", i[101], \" \", i[201]\n", {0, 1.0 / 3 - 1, 2.0 / 3}, 1e-3},
        {"d = ADERIV(y, x)\nPRINTLN d[51], \" \", d[101], \" \", d[151]\n", {1, 2, 3}, 1e-3},
    };
    for (const NumericCase& c : cases) expectNumbers({(std::string(table) + c.program).c_str(), c.want, c.tolerance});
}

// Complex ordinates keep their imaginary parts through AINTEG and ADERIV (the compiler only warns).
TEST(CalculusPrograms, ComplexOrdinatesStayComplex) {
    Played p = play("x = 0 TO 1 LEN 5\ny = (1 + 2i) * x\nPRINTLN ADERIV(y, x)\nPRINTLN AINTEG(y, x)\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "1+2i 1+2i 1+2i 1+2i 1+2i \n0+0i 0.03125+0.0625i 0.125+0.25i 0.2812+0.5625i 0.5+1i \n");
}

TEST(CalculusPrograms, ErrorsStopTheRunWithTheirLine) {
    const struct {
        const char* program;
        const char* error;
    } cases[] = {
        // An error inside the formula.
        {"IF 1 > 2 THEN q = 1\nx = 1\nr = ROOT($ + q, x)\nPRINTLN \"not here\"\n", "Execution Error (line 3): Undefined variable (q)"},
        // A formula that is nothing but an undefined variable.
        {"IF 1 > 2 THEN q = 1\nr = ROOT(q, 1)\nPRINTLN \"not here\"\n", "Execution Error (line 2): Undefined variable (q)"},
        // An error inside a program function that the formula calls: the function's line.
        {"FUNCTION f(a) = a[3]\nPRINTLN \"before\"\nr = DEFINT(f($), 0, 1)\nPRINTLN \"not here\"\n",
         "Execution Error (line 1): Index out of range"},
        // A formula whose function runs the same routine again without end: a stack error, not
        // an overflow of the process stack.
        {"FUNCTION f(c, k)\n+{IF k = 0 THEN RETURN c\n+}RETURN ROOT($ ^ 2 - f(c, k), 1)\nPRINTLN f(23, 2)\nPRINTLN \"not here\"\n",
         "Execution Error (line 3): Stack error"},
        // The routine's own failure.
        {"r = ROOT($ ^ 2 + 1, 1)\nPRINTLN \"not here\"\n", "Execution Error (line 1): Not converging"},
        // Argument errors of the statement itself.
        {"x = 1\nr = INTEG($, x)\n", "Execution Error (line 2): Dimension error"},
        {"x = 1, 3, 2\ny = 1, -1, -2\nPRINTLN AROOT(y, x)\n", "Execution Error (line 3): Argument must be monotonic (increasing or decreasing) (x)"},
        // The diffraction integral has no value at distance 0.
        {"g =\n+{1, 1\n+}1, 1\nu = 0, 1e-3\nd = 0\nh = __HFDI(g, d, 5e-7, u, u, u, u)\nPRINTLN \"not here\"\n",
         "Execution Error (line 6): Numeric error (d)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Played p = play(c.program);
        EXPECT_EQ(p.status, playerRunError) << p.err;
        EXPECT_NE(p.err.find(c.error), std::string::npos) << p.err;
        EXPECT_EQ(p.out.find("not here"), std::string::npos) << p.out;
    }
}
}  // namespace
