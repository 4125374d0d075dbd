// Whole programs through cavrun: assignments, constants, user functions, routes, lists, ranges,
// compound assignments, block literals, array declarations, WHERE and the print settings, each
// with the exact Draft text of its run. A matrix prints each row followed by a carriage return.
#include "player/playHarness.h"

using namespace playerTest;

TEST(StatementPrograms, ConstantsFunctionsAndRoutes) {
    const DraftCase cases[] = {
        {"CONST n = 3\nCONST greet = \"hi\"\nCONST yes = TRUE\nx = n * 2\nPRINTLN x, greet, yes\n", "6 hi T \n"},
        {"CONST t = \"x\"\nCONST b = FALSE\nPRINTLN t & t, b OR TRUE, b\n", "xx T F \n"},
        // A plain name goes to the function itself, "#" a copy, an expression its value.
        {"FUNCTION bump(a)\n+{a = a + 1\n+}RETURN a\nFUNCTION sq(b) = b * b\nx = 1\ny = bump(x)\nPRINTLN x, y\n"
         "z = bump(#x)\nPRINTLN x, z\nw = bump(x + 0)\nPRINTLN x, w, sq(3)\n",
         "2 2 \n2 3 \n2 3 9 \n"},
        {"FUNCTION f(a) = a + 1\nFUNCTION g(a) = a * 10\nPRINTLN f(2)\nf -> g\nPRINTLN f(2)\n", "3 \n20 \n"},
        // "%" reaches the main program's variable from inside a function; COMMON names one.
        {"total = 5\nFUNCTION add(a)\n+{%total += a\n+}RETURN %total\ny = add(2)\nPRINTLN total, y\n", "7 7 \n"},
        {"COMMON total\ntotal = 1\nFUNCTION add(a)\n+{%total = %total + a\n+}RETURN %total * 10\ny = add(2)\n"
         "PRINTLN total, y\n",
         "3 30 \n"},
        // A call statement drops the value its function returns, however often it runs.
        {"FUNCTION one(a) = a\nFOR i = 1 TO 5000 one(i)\nPRINTLN i\n", "5001 \n"},
        // A function's variables keep their values from one call to the next.
        {"FUNCTION acc(x)\n+{t << x\n+}RETURN t\nPRINTLN acc(1), acc(2)\n", "1 1 2 \n"},
        {"FUNCTION setfirst(v)\n+{v[1] = 9\n+}RETURN\nw = 1, 2, 3\nsetfirst(w)\nPRINTLN w\n", "9 2 3 \n"},
        {"FUNCTION fib(n)\n+{IF n < 2 THEN RETURN n\n+}RETURN fib(n - 1) + fib(n - 2)\nPRINTLN fib(15)\n", "610 \n"},
    };
    expectDrafts(cases);
}

TEST(StatementPrograms, ListsRangesAndCompoundAssignments) {
    const DraftCase cases[] = {
        {"v = 1, 2, 3\nv << 4\nv << 5, 6\nPRINTLN v, LENGTH(v)\n", "1 2 3 4 5 6 6 \n"},
        {"t = \"ab\"\nt &= \"cd\"\nPRINTLN t & \"!\"\n", "abcd! \n"},
        {"s = \"a\", \"b\"\nPRINTLN s & \"!\", \"x\" & s\nt = \"1\", \"2\"\nPRINTLN s & t\ns &= \"?\"\nPRINTLN s\n",
         "a! b! xa xb \na1 b2 \na? b? \n"},
        {"r = 1 TO 5\nPRINTLN r\nPRINTLN (1 .. 9 BY 2)\nPRINTLN (0 TO 1 LEN 5)\nPRINTLN (5 TO 1 BY -2)\n",
         "1 2 3 4 5 \n1 3 5 7 9 \n0 0.25 0.5 0.75 1 \n5 3 1 \n"},
        // a .. b alone gives 101 points; a range runs down without a negative step, and a step
        // away from the limit leaves the start alone.
        {"q = 0 .. 1\nPRINTLN LENGTH(q), q[1], q[51], q[101]\n", "101 0 0.5 1 \n"},
        {"PRINTLN (5 TO 1), (1 TO 5 BY -1), (1 .. 5 BY 0), (1 .. 2 LEN 0), (0 .. 10 LEN 5)\nq = 0 .. 1 BY 0.1\n"
         "PRINTLN LENGTH(q), (0 .. 1 BY 0.3)\n",
         "5 4 3 2 1 1 1 1 0 2.5 5 7.5 10 \n11 0 0.3 0.6 0.9 \n"},
        {"x = 10\nx += 5\nx -= 3\nx *= 2\nx /= 8\nPRINTLN x\nA = 1, 2, 3\nA[2] += 10\nA *= 2\nPRINTLN A\n",
         "3 \n2 24 6 \n"},
    };
    expectDrafts(cases);
}

// A block literal of `levels` levels of block markers whose innermost block is the one-line row
// "1, 2": each outer level opens on an empty line and closes on one.
static std::string nestedLiteral(int levels) {
    std::string text = "X =\n";
    auto outer = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "+|";
        return s;
    };
    for (int j = 0; j < levels - 1; ++j) text += outer(j) + "+{\n";
    text += outer(levels - 1) + "+!1, 2\n";
    for (int j = levels - 2; j >= 0; --j) text += outer(j) + "+}\n";
    return text + "PRINTLN DIM(X), SUM(X)\n";
}

TEST(StatementPrograms, BlockLiteralsAndArrayDeclarations) {
    const DraftCase cases[] = {
        {"B =\n+{1, 2\n+}3, 4\nPRINT B\nB[1, 2] = 9\nPRINTLN B[1, *], B[*, 1]\n", "1 2 \r3 4 \r1 9 1 3 \n"},
        // Storing past the end grows the array with zeros; a new variable is made as large as needed.
        {"v = 1, 2\nv[5] = 9\nPRINTLN v\nA =\n+{1, 2\n+}3, 4\nA[3, 1] = 7\nPRINT A\nw[3] = 1\nPRINTLN w\n",
         "1 2 0 0 9 \n1 2 \r3 4 \r7 0 \r0 0 1 \n"},
        // A vector subscript selects in its order; the same vector twice walks the diagonal.
        {"A =\n+{1, 2\n+}3, 4\nk = 2, 1\nj = 2, 1\nPRINT A[k, *]\nPRINTLN A[k, k]\nPRINT A[k, j]\nA[k, k] = 0\nPRINT A\n",
         "3 4 \r1 2 \r4 1 \n4 3 \r2 1 \r0 2 \r3 0 \r"},
        {"C =\n+{\n+|+{1, 2\n+|+}3, 4\n+|+{5, 6\n+|+}7, 8\n+}\nPRINT C\nPRINTLN DIM(C), C[2, 1, 2]\n",
         "1 2 \r3 4 \r\r5 6 \r7 8 \r\r3 6 \n"},
        // Each sub-array is followed by a carriage return at every level.
        {"X =\n+{\n+|+{\n+|+|+!1, 2\n+|+}\n+|+{\n+|+|+!3, 4\n+|+}\n+}\nPRINT X\nPRINTLN DIM(X), LENGTH(X), X[2, 1, 1, 2]\n",
         "1 2 \r\r\r3 4 \r\r\r4 2 1 1 2 4 \n"},
        {"A[2, 3] : 7\nPRINT A\nV[4] : 1.5\nPRINTLN V\nVECTOR w[3] : 2\nMATRIX m[2, 2] : 0\nPRINTLN w, DIM(m)\n",
         "7 7 7 \r7 7 7 \r1.5 1.5 1.5 1.5 \n2 2 2 2 \n"},
        {"VECTOR v = 1, 2\nPRINTLN v\nMATRIX m =\n+{1, 2\n+}3, 4\nPRINT m\nARRAY a = 7\nPRINTLN a\n", "1 2 \n1 2 \r3 4 \r7 \n"},
    };
    expectDrafts(cases);
    // Seven levels of markers make a literal of eight dimensions; an eighth level is refused.
    Played deepest = play(nestedLiteral(7));
    EXPECT_EQ(deepest.status, playerDone) << deepest.err;
    EXPECT_EQ(deepest.out, "8 3 \n");
    Played tooDeep = play(nestedLiteral(8));
    EXPECT_EQ(tooDeep.status, playerCompileErrors);
    EXPECT_EQ(tooDeep.out, "");
}

TEST(StatementPrograms, WhereAssignsUnderItsMask) {
    const DraftCase cases[] = {
        // The mask is taken once: the ELSE branch sees the elements that were not above 3.
        {"v = 1, 5, 2, 8\nWHERE v > 3 v = 0 ELSE v = v * 10\nPRINTLN v\n", "10 0 20 0 \n"},
        {"v = 1, 5, 2, 8\nw = 0, 0, 0, 0\nWHERE v > 3\n+{w = 1\n+}v = -v\nELSE w = 2\nPRINTLN v, w\n",
         "1 -5 2 -8 2 1 2 1 \n"},
        {"M =\n+{1, 2\n+}3, 4\nWHERE M >= 2 M[*, *] = 0\nPRINT M\n", "1 0 \r0 0 \r"},
        {"v = 1, 5, 2, 8\nWHERE v > 3 v = 7, 9, 11, 13 ELSE v = 0, 0, 0, 0\nPRINTLN v\n", "0 9 0 13 \n"},
        // Inside a function the main program's variables are stored under the mask as well.
        {"v = 1, 5, 2, 8\nFUNCTION clip(lim)\n+{WHERE %v > lim %v = lim ELSE %v = 0\n+}RETURN\nclip(4)\nPRINTLN v\n"
         "FUNCTION bump()\n+{%v[2] += 1\n+|%v << 3\n+}RETURN\nbump()\nPRINTLN v\n",
         "0 4 0 4 \n0 5 0 4 3 \n"},
    };
    expectDrafts(cases);
}

TEST(StatementPrograms, PrintFormsAndOutputSettings) {
    const DraftCase cases[] = {
        {"PRINT 1/3\nOUTWIDTH 8\nPRINT 1/3\nPRINTLN\n", "0.3333   0.3333\n"},
        {"PRINT 1e-20\nOUTZERO 30\nPRINTLN 1e-20\n", "0 1e-20 \n"},
        // Four significant digits by default; the zero threshold is exclusive and off from OUTZERO 0.
        {"PRINTLN 100000, 9999, 0.0001234, 1e100, -1e-300, 1e-15\nOUTZERO 0\nPRINTLN 0.5, 1e-300\n",
         "1e+05 9999 0.0001234 1e+100 0 1e-15 \n0.5 1e-300 \n"},
        {"PRINTPG 1\nPRINTLN\nPRINTPG\n", "1 \n\f\n\n\f"},
        {"OUTPREC 6\nPRINTLN PI\nOUTPREC 0\nPRINTLN PI\n", "3.14159 \n3 \n"},
        // Settings made inside a function hold for the rest of the run.
        {"FUNCTION setp()\n+{OUTPREC 2\n+|FIRSTINDEX 0\n+}RETURN\nPRINT PI\nsetp()\nv = 5, 6\nPRINTLN PI, v[0]\n",
         "3.142 3.1 5 \n"},
        {"OUTFORMAT fixed\nPRINTLN 2, 1/3\nOUTFORMAT sci\nPRINTLN 1234.5\nOUTFORMAT -sci\nPRINTLN 1234.56\n"
         "OUTFORMAT point\nPRINTLN 2\nOUTFORMAT\nPRINTLN 2\n",
         "2.0000 0.3333 \n1.2345e+03 \n1235 \n2.000 \n2 \n"},
        // Numbers go right in their field unless "left"; a string is followed by blanks to the width.
        {"OUTWIDTH 6\nPRINT 1, 2\nPRINTLN\nOUTFORMAT left\nPRINT 1, 2\nPRINTLN\nOUTFORMAT right\nPRINT \"ab\", 1\n"
         "PRINTLN\n",
         "     1     2\n1     2     \nab         1\n"},
        // A complex value takes twice the width.
        {"PRINTLN 3 - 4i, 1e-20 + 2i\nOUTWIDTH 5\nPRINT 1 + 2i, 3\nPRINTLN\n", "3-4i 0+2i \n    1+2i      3\n"},
        {"v = 1, 0\nPRINTLN v > 0, TRUE, 123456, -0.5\n", "T F T 1.235e+05 -0.5 \n"},
        {"PRINT \"a\"; PRINT \"b\"\nPRINTLN \"c\", 2 + 3i\n", "a b c 2+3i \n"},
        // Text is 8-bit and reaches the Draft byte for byte.
        {"PRINTLN \"caf\xe9\", \"\x80\"\n", "caf\xe9 \x80 \n"},
        // PRINT writes nothing while a root finder runs the function, and does when the program calls it.
        {"FUNCTION f(x)\n+{PRINT \"in\"\n+}RETURN x - 2\nPRINTLN ROOT(f($), 1)\nPRINTLN f(3)\n", "2 \nin 1 \n"},
        // Alignment and notation each keep one flag; a negated name clears only its own.
        {"OUTWIDTH 5\nOUTFORMAT left\nOUTFORMAT right\nPRINT 1\nOUTFORMAT left\nOUTFORMAT -left\nPRINT 2\n"
         "OUTFORMAT sci\nOUTFORMAT point\nOUTWIDTH 0\nPRINTLN 2\nOUTFORMAT fixed\nOUTFORMAT -fixed\nPRINTLN 2, 0.5\n"
         "OUTFORMAT scientific\nOUTPREC 2\nPRINTLN 12345, -0.000123\nOUTFORMAT auto\nPRINTLN 12345\n",
         "    1    22.0000e+00 \n2.000 0.5000 \n1.23e+04 -1.23e-04 \n1.2e+04 \n"},
        {"OUTWIDTH 4\nM =\n+{1, 2\n+}3, 4\nPRINT M, M > 2\nOUTWIDTH 3\nc = 1 + 1i, 2 - 2i\nPRINT c\nOUTWIDTH 2\n"
         "PRINTLN \"abc\", \"d\"\n",
         "   1   2\r   3   4\r   F   F\r   T   T\r  1+1i  2-2iabcd \n"},
    };
    expectDrafts(cases);
}

// One PRINT writes all of its text however long, and PRINTLN's line end after it.
TEST(StatementPrograms, OnePrintWritesAllOfALongText) {
    Played run = play("v[20000] : 1\nPRINT v\nPRINTLN\nPRINTLN \"next\"\n");
    EXPECT_EQ(run.status, playerDone) << run.err;
    std::string all;
    for (int i = 0; i < 20000; ++i) all += "1 ";
    EXPECT_EQ(run.out, all + "\nnext \n");
    Played text = play("s = \"abcdefghij\"\nFOR i = 1 TO 14 s = s & s\nPRINTLN s, \"|\"\n");
    EXPECT_EQ(text.status, playerDone) << text.err;
    std::string s = "abcdefghij";
    for (int i = 0; i < 14; ++i) s += s;
    EXPECT_EQ(text.out, s + " | \n");
}

TEST(StatementPrograms, PrintOfAnUndefinedItemPrintsTheOthersAndStops) {
    Played run = play("a = 1\nc = 3\nPRINT a, b, c\nPRINTLN \"after\"\n");
    EXPECT_EQ(run.status, playerRunError);
    EXPECT_EQ(run.out, "1 3 ");
    EXPECT_EQ(run.err,
              "Main - Warning (line 3): It looks like 'b' is used before it is defined\n"
              "Main - Execution Error (line 3): Undefined variable (b)\n");
}

TEST(StatementPrograms, ClearAndFree) {
    const DraftCase cases[] = {
        {"a = 1, 2\nb = \"s\"\nt = TRUE\nCLEAR a, b, t\nPRINTLN a, b & \"x\", t\n", "0 0 x F \n"},
        {"PRINTLN 1\nSTOP\nPRINTLN 2\n", "1 \n"},
        // CLEAR of a parameter reaches the caller's variable, not a value computed for the call.
        {"FUNCTION k(a)\n+{CLEAR a\n+}RETURN\nx = 1, 2\nk(x + 1)\nPRINTLN x\nk(x)\nPRINTLN x\n", "1 2 \n0 0 \n"},
    };
    expectDrafts(cases);
    // FREE of a parameter frees the caller's variable; a copy (#) keeps it safe. PRINTLN still
    // ends its line when its only item has no value.
    Played param = play("FUNCTION k(a)\n+{FREE a\n+}RETURN\nx = 1\nk(#x)\nPRINTLN x\nk(x)\nPRINTLN x\n");
    EXPECT_EQ(param.status, playerRunError);
    EXPECT_EQ(param.out, "1 \n\n");
    EXPECT_EQ(param.err, "Main - Execution Error (line 8): Undefined variable (x)\n");
    Played freed = play("a = 1\nFREE a\nPRINTLN a\n");
    EXPECT_EQ(freed.status, playerRunError);
    EXPECT_EQ(freed.err, "Main - Execution Error (line 3): Undefined variable (a)\n");
}

TEST(StatementPrograms, RangesAndSizesBeyondTheirLimits) {
    const PaneCase cases[] = {
        {"r = 1 TO 1e10\nPRINTLN r\n", "Main - Execution Error (line 1): Variable capacity exceeded\n"},
        {"r = 1 .. 2 LEN 2.5\nPRINTLN r\n", "Main - Execution Error (line 1): Type error (2.5)\n"},
        {"v[1e9] : 0\nPRINTLN v\n", "Main - Execution Error (line 1): Variable capacity exceeded (1e9)\n"},
        {"v[2.5] : 0\nPRINTLN v\n", "Main - Execution Error (line 1): Index not integer (2.5)\n"},
        // The count of elements, not each extent, meets the limit (eight extents of 65536 must
        // not wrap the count to 0).
        {"A[65536, 65536, 65536, 65536, 65536, 65536, 65536, 65536] : 0\nPRINTLN A\n",
         "Main - Execution Error (line 1): Variable capacity exceeded (65536)\n"},
        {"M = IDENT(65536)\nPRINTLN M\n", "Main - Execution Error (line 1): Variable capacity exceeded (65536)\n"},
    };
    expectPanes(playerRunError, cases);
}
