// Whole programs through cavrun calling the built-in functions: shape queries, reductions, element
// functions, elementary and special functions, interpolation, fits, Fourier transforms and
// matrices, with the exact Draft text (OUTPREC or OUTZERO where a result is only near its value).
#include "player/playHarness.h"

using namespace playerTest;

// A reduction along a dimension collapses it: for M = {1, 2, 3}, {4, 5, 6}, SUM(M, 1) adds down
// the columns to 5 7 9 and SUM(M, 2) along the rows to 6 15. VAR divides by n, not n - 1: 1, 2, 3,
// 4 have squared deviations adding to 5, so the result is 5 / 4 = 1.25. Complex data use squared
// magnitudes, so 1i and -1i give (1 + 1) / 2 = 1.
TEST(BuiltinPrograms, ShapesAndReductions) {
    // Among equal elements LOCMAX reports the first: u = 1, 3, 3 gives 2. In a matrix a position
    // is a row and column pair, so the value 2 in M is found at 2 1. A condition that holds
    // nowhere gives an array of length 0, not an error.
    const DraftCase cases[] = {
        {"m[3, 4] : 1\nPRINTLN DIM(5), LENGTH(5), DIM(m), LENGTH(m)\ns = \"b\", \"a\", \"c\"\nPRINTLN MAX(s), MIN(s)\n",
         "0 1 2 3 4 \nc a \n"},
        // Positions count from the index base.
        {"b = 1, 0, 0, 1\nPRINTLN LOC(b > 0)\nFIRSTINDEX 0\nPRINTLN LOC(b > 0)\nFIRSTINDEX 1\nv = 5, 6, 7, 7\n"
         "w = 5, 6, 7\nPRINTLN LOC(7, v), LOC(9, w)\nM =\n+{1, 3\n+}2, 5\nu = 1, 3, 3\n"
         "PRINTLN LOC(2, M), LOCMAX(u), LOCMAX(M), LOCMIN(M)\nPRINTLN LENGTH(LOC(b > 5))\n",
         "1 4 \n0 3 \n3 4 \n2 1 2 2 2 1 1 \n0 \n"},
        {"a = 3, 1, 2\nb = 2, 3, 4\nPRINTLN SORT(a), SUM(5), PRODUCT(b)\nM =\n+{1, 2, 3\n+}4, 5, 6\n"
         "PRINTLN SUM(M, 1), SUM(M, 2), SUM(M)\nc = 1, 2, 3, 4\n"
         "PRINTLN MEAN(c), MEAN(M, 2), VAR(c), VAR(5), STDEV(c), SUM(c, 1)\nd = 1i, -1i\nPRINTLN VAR(d)\n",
         "1 2 3 5 24 \n5 7 9 6 15 21 \n2.5 2 5 1.25 0 1.118 10 \n1 \n"},
    };
    // The texts include the space after the last item of a line. Without OUTPREC numbers show four
    // significant digits: STDEV(c) is sqrt(1.25) = 1.11803 and prints as 1.118.
    expectDrafts(cases);
}

// One negative element makes the whole SQRT result complex, hence 2+0i for the 4 beside it. The
// principal cube root of -8 is 1+1.732i, not -2, and LOG10(-100) has the imaginary part pi / ln 10
// = 1.364.
TEST(BuiltinPrograms, ElementAndElementaryFunctions) {
    // ROUND takes halves upward: 2.5 gives 3 but -2.5 gives -2. The second argument is a power of
    // ten: -2 keeps two decimals (1234.57), 2 rounds to hundreds (1200). The Bessel functions take
    // the order first, and 3.0 counts as an integer order.
    const DraftCase cases[] = {
        // A negative argument turns the result complex.
        {"PRINTLN SQRT(-4), SQRT(4)\nv = 4, -4\nPRINTLN SQRT(v)\nPRINTLN ASIN(0.5), ACOSH(1), ACOSH(0.5), ATANH(0.5)\n",
         "0+2i 2 \n2+0i 0+2i \n0.5236 0 0+1.047i 0.5493 \n"},
        // SIGN and ARG of 0 are 0 also when an earlier temporary held another value.
        {"c = 3 + 4i\nPRINTLN ABS(c), ABS2(c), ARG(-1 + 0i), REAL(c), IMAG(c), CONJ(c), IMAG(2), SIGN(0), ARG(0)\n"
         "v = -2, 0, 3\nPRINTLN SIGN(v), SIGN(3 - 4i)\n",
         "5 25 3.142 3 4 3-4i 0 0 0 \n-1 0 1 0.6-0.8i \n"},
        {"OUTPREC 8\nPRINTLN ROUND(2.5), ROUND(-2.5), ROUND(1234.5678, -2), ROUND(1234, 2)\n"
         "PRINTLN FLOOR(-1.5), CEIL(-1.5), TRUNC(-1.5), FLOOR(1234.5678, -2), CEIL(1234, 2), TRUNC(-1234.5678, -1)\n",
         "3 -2 1234.57 1200 \n-2 -1 -1 1234.56 1300 -1234.5 \n"},
        {"PRINTLN ATAN2(1, 1) * 4, EXP(1), LOG(E), LOG10(1000), SIN(PI / 2), COS(0), TAN(PI / 4)\n"
         "PRINTLN SINH(0), COSH(0), TANH(0), COT(PI / 4), SEC(0), CSC(PI / 2), ACOT(1) * 4\n",
         "3.142 2.718 1 3 1 1 1 \n0 1 0 1 1 1 3.142 \n"},
        // Complex arguments, and real ones outside the real domain, give principal values.
        {"PRINTLN LOG(-1), EXP(1i * PI), SIN(1i), COS(1i), LOG10(-100), (-8) ^ (1/3), ACOSH(-2), ACOT(0)\n",
         "0+3.142i -1+0i 0+1.175i 1.543+0i 2+1.364i 1+1.732i -1.317-3.142i 1.571 \n"},
        {"OUTPREC 6\nPRINTLN ERF(0.5), GAMMA(5), GAMMA(0.5) ^ 2, GAMMALN(10), BESSJ(0, 1), BESSY(1, 2), BESSJ(3.0, 2)\n",
         "0.5205 24 3.14159 12.8018 0.765198 -0.107032 0.128943 \n"},
    };
    // An output setting must end with its program: the case after OUTPREC 8 expects pi as 3.142
    // again.
    expectDrafts(cases);
}

// LINTERP and INTERP take the ordinates before the abscissas, while the fits take x first.
// Abscissas may also descend: with d = 3, 2, 1, 0 the point 2.5 lies between the values 0 and 10
// and gives 5.
TEST(BuiltinPrograms, InterpolationFitsAndPolynomials) {
    // INTERP gives 2.2 for x ^ 2 at 1.5, as a natural cubic spline does: the second derivative is
    // 2.4 at both inner points, so 2.5 - 4.8 / 16 = 2.2. Coefficients come lowest order first.
    // FITCHEBY maps the abscissas 0 .. 3 to t = -1 .. 1, where 2x + 1 becomes 4 + 3t, hence 4 3.
    const DraftCase cases[] = {
        {"x = 0, 1, 2, 3\ny = 0, 10, 20, 30\nt = 0.5, 2.25\nPRINTLN LINTERP(y, x, t), LINTERP(y, x, 1.5)\n"
         "PRINTLN INTERP(x ^ 2, x, 1.5)\nd = 3, 2, 1, 0\nPRINTLN LINTERP(y, d, 2.5)\n",
         "5 22.5 15 \n2.2 \n5 \n"},
        {"OUTZERO 9\nx = 1, 2, 3, 4\ny = 3, 5, 7, 9\nw = 1, 1, 1, 1\nPRINTLN FITLINE(x, y), FITLINE(x, y, w)\n"
         "PRINTLN FITPOLY(2, x, x ^ 2 + 1), FITCHEBY(1, x - 1, 2 * x - 1)\nB =\n+{1, 1\n+|1, 2\n+|1, 3\n+}1, 4\n"
         "PRINTLN FITBASIS(B, y)\nc = 1, 2, 3\nPRINTLN POLY(c, 2), POLY(c, x)\n",
         "1 2 1 2 \n1 0 1 4 3 \n1 2 \n17 6 17 34 57 \n"},
    };
    // OUTZERO lets the vanishing linear coefficient of FITPOLY print as plain 0 despite rounding
    // in the fit.
    expectDrafts(cases);
}

// The sign convention shows at k = 1 for v = 1, 2, 3, 4: 1 + 2i - 3 - 4i = -2-2i. FFTS puts the
// zero-frequency sum, 10, at the third of four places. Unscaled transforms make a round trip
// return n times the input, which is why the IFFTS case divides by 4.
TEST(BuiltinPrograms, TransformsAndMatrices) {
    // LINSOL can be checked by hand: DET(A) is 5, so b = 3, 5 gives (9 - 5) / 5 = 0.8 and (10 - 3)
    // / 5 = 1.4.
    const DraftCase cases[] = {
        // The forward transform takes exp(+2 pi i jk/n) and neither direction scales.
        {"v = 1, 2, 3, 4\nPRINTLN FFT(v)\nPRINTLN IFFT(FFT(v))\nPRINTLN FFTS(v)\nPRINTLN SHIFFT(v)\n"
         "u = 0, 1, 0, 0\nPRINTLN FFT(u), IFFT(u)\n",
         "10+0i -2-2i -2+0i -2+2i \n4+0i 8+0i 12+0i 16+0i \n-2+0i -2+2i 10+0i -2-2i \n3 4 1 2 \n"
         "1+0i 0+1i -1+0i 0-1i 1+0i 0-1i -1+0i 0+1i \n"},
        // The statement forms change the variable itself.
        {"w = 1, 0, 0, 0\nFFT(w)\nPRINTLN w\nM =\n+{1, 2\n+}3, 4\nFFT(M)\nPRINT M\nv = 0, 1, 2, 3, 4, 5\nSHIFFT(v)\n"
         "PRINTLN v\nc = 1 + 2i, 3 + 4i\nPRINTLN PACKCOMPLEX(c), UNPACKCOMPLEX(PACKCOMPLEX(c))\n",
         "1+0i 1+0i 1+0i 1+0i \n10+0i -2+0i \r-4+0i 0+0i \r3 4 5 0 1 2 \n1 2 3 4 1+2i 3+4i \n"},
        // Along one dimension; both in turn equal the transform over all dimensions.
        {"M =\n+{1, 2\n+|3, 4\n+|5, 6\n+}7, 8\nPRINT FFT(M, 1)\nPRINT FFT(M, 2)\nPRINTLN SUM(ABS(FFT(FFT(M, 1), 2) - FFT(M)))\n"
         "PRINT SHIFFT(M, 1)\nPRINT SHIFFT(M, 2)\nv = 1, 2, 3, 4\nPRINTLN IFFTS(FFTS(v)) / 4\n",
         "16+0i 20+0i \r-4-4i -4-4i \r-4+0i -4+0i \r-4+4i -4+4i \r3+0i -1+0i \r7+0i -1+0i \r11+0i -1+0i \r15+0i -1+0i \r"
         "0 \n5 6 \r7 8 \r1 2 \r3 4 \r2 1 \r4 3 \r6 5 \r8 7 \r1+0i 2+0i 3+0i 4+0i \n"},
        {"A =\n+{2, 1\n+}1, 3\nPRINTLN DET(A), TRACE(A)\nPRINT INV(A)\nPRINT TRANSPOSE(A)\nb = 3, 5\n"
         "PRINTLN LINSOL(A, b), LINSOLSVD(A, b)\nPRINT IDENT(2)\n",
         "5 5 \n0.6 -0.2 \r-0.2 0.4 \r2 1 \r1 3 \r0.8 1.4 0.8 1.4 \n1 0 \r0 1 \r"},
        // SVD gives rows + columns + 1 rows; with index base 0, IDENT(3) has four rows.
        {"M =\n+{1, 2, 3\n+}4, 5, 6\nPRINT TRANSPOSE(M)\nPRINTLN LENGTH(SVD(M))\nv = 1, 2\nPRINTLN TRANSPOSE(v)\n"
         "FIRSTINDEX 0\nPRINTLN LENGTH(IDENT(3))\n",
         "1 4 \r2 5 \r3 6 \r6 3 \n1 2 \n4 4 \n"},
    };
    // PRINT ends each matrix row with \r, whereas PRINTLN ends its line with \n, so the two must
    // not be exchanged in the expected texts.
    expectDrafts(cases);
}

TEST(BuiltinPrograms, RunTimeErrorsNameTheirArgument) {
    const PaneCase cases[] = {
        {"z = (1 TO 3) > 5\nPRINTLN MAX(LOC(z))\n", "Main - Execution Error (line 2): Array is empty\n"},
        {"c = 1i, 2\nPRINTLN MAX(c)\n", "Main - Execution Error (line 2): Complex is illegal (c)\n"},
        {"M[2, 3] : 1\nPRINTLN SUM(M, 3)\n", "Main - Execution Error (line 2): Dimension error (3)\n"},
        {"PRINTLN BESSJ(2.5, 1)\n", "Main - Execution Error (line 1): Non-integer order (2.5)\n"},
        {"PRINTLN ROUND(3, 0.5)\n", "Main - Execution Error (line 1): Non-integer order (0.5)\n"},
        {"x = -0.1\nPRINTLN BESSY(1, x)\n", "Main - Execution Error (line 2): Negative value not allowed (x)\n"},
        {"PRINTLN ATAN2(1, 1i)\n", "Main - Execution Error (line 1): Type error (1i)\n"},
        {"x = 0, 1, 1, 2\ny = 1, 2, 3, 4\nPRINTLN LINTERP(y, x, 1)\n",
         "Main - Execution Error (line 3): Argument must be monotonic (increasing or decreasing) (x)\n"},
        {"x = 1, 2, 3\nw = 1, 0, 1\nPRINTLN FITLINE(x, x, w)\n", "Main - Execution Error (line 3): Must be positive (w)\n"},
        {"x = 1, 2, 3\nPRINTLN FITPOLY(3, x, x)\n",
         "Main - Execution Error (line 2): Degree must be an integer - smaller than the number of data points (3)\n"},
        {"v = 1, 2, 3, 4, 5, 6\nPRINTLN FFT(v)\n", "Main - Execution Error (line 2): Length is not a power of 2 (v)\n"},
        {"M[8, 6] : 1\nx = FFT(M, 1)\nPRINTLN FFT(M, 2), x\n",
         "Main - Execution Error (line 3): Length is not a power of 2 (M)\n"},
        {"v = 1, 2\nPRINTLN FFT(v, 0)\n", "Main - Execution Error (line 2): Dimension error (0)\n"},
        {"PRINTLN IDENT(2.5)\n", "Main - Execution Error (line 1): Index not integer (2.5)\n"},
        {"PRINTLN IDENT(0)\n", "Main - Execution Error (line 1): Index out of range (0)\n"},
        {"M[2, 3] : 1\nPRINTLN DET(M)\n", "Main - Execution Error (line 2): Matrix must be square (M)\n"},
        {"A =\n+{1, 2\n+}2, 4\nPRINTLN INV(A)\n", "Main - Execution Error (line 4): Singular matrix\n"},
    };
    // The status asks for a failure while running; programs that the compiler refuses end with
    // playerCompileErrors instead.
    expectPanes(playerRunError, cases);
}
