// The interpreter beside Lua 5.4 on a table of program shapes: scalar loops of one, two and three
// statements, loops whose statements are not the loop's own form (a product by one, a sum of
// three terms, MOD), WHILE, REPEAT and CASE, calls of small functions, recursions of several
// kinds, element loops, 2-D subscripts, string building and comparison, built-in calls and SORT.
// Each shape runs as `Shape/<name>` (one whole run of the program, compiling included, CPU time)
// and as `Lua/<name>` (the same program in Lua, processor time less Lua's start-up); both must
// print the shape's result, or the benchmark fails. scripts/interpTable.sh makes the README's
// table from a run of these. Three shapes the specialised layers were made for (a recursion on the
// frames of doubles, a loop's translated steps with their operand cache) also run as
// `Plain/<name>` on an executor built plain, every operation by its handler's general path: what
// those layers and the common paths save.
#include <benchmark/benchmark.h>

#include <string>

#include "programRuns.h"

namespace {
struct cShape {
    const char* name;
    bool layered;          // also run plain
    const char* program;   // block lines written as programText reads them
    const char* lua;       // the same in Lua: prints string.format("%.4g", result)
    const char* result;    // what both print, as Lua's "%.4g"
};

#define LUA_PRINT(r) " print(string.format(\"%.4g\", " r "))"

const cShape shapes[] = {
    // The shapes the translated steps were made for.
    {"forSum", false, "s = 0\nFOR i = 1 TO 10000000 s = s + i\nPRINTLN s\n",
     "local s = 0 for i = 1, 10000000 do s = s + i end" LUA_PRINT("s"), "5e+13"},
    {"fib", true, "FUNCTION fib(n)\n+{IF n < 2 THEN RETURN n\n+}RETURN fib(n - 1) + fib(n - 2)\nPRINTLN fib(27)\n",
     "local function fib(n) if n < 2 then return n end return fib(n-1) + fib(n-2) end" LUA_PRINT("fib(27)"),
     "1.964e+05"},
    // A recursion 300 deep, run 2000 times: its copies wait warm between the runs.
    {"deepRecursion", true,
     "FUNCTION s(d)\n+{IF d < 1 THEN RETURN 0\n+}RETURN s(d - 1) + 1\nx = 0\nFOR i = 1 TO 2000 x = x + s(300)\n"
     "PRINTLN x\n",
     "local function s(d) if d < 1 then return 0 end return s(d-1) + 1 end "
     "local x = 0 for i = 1, 2000 do x = x + s(300) end" LUA_PRINT("x"),
     "6e+05"},
    // The same with a local that every level assigns before it recurses.
    {"localRecursion", false,
     "FUNCTION s(d)\n+{q = d * 2\n+|IF d < 1 THEN RETURN q\n+}RETURN s(d - 1) + q\nx = 0\n"
     "FOR i = 1 TO 2000 x = x + s(300)\nPRINTLN x\n",
     "local function s(d) local q = d * 2 if d < 1 then return q end return s(d-1) + q end "
     "local x = 0 for i = 1, 2000 do x = x + s(300) end" LUA_PRINT("x"),
     "1.806e+08"},
    {"elementLoop", false, "VECTOR a[1000000] : 0\nFOR i = 2 TO 1000000 a[i] = a[i-1]*0.5 + i\nPRINTLN a[1000000]\n",
     "local a = {} for i = 1, 1000000 do a[i] = 0 end "
     "for i = 2, 1000000 do a[i] = a[i-1]*0.5 + i end" LUA_PRINT("a[1000000]"),
     "2e+06"},
    // A function's loop over a main-program variable (Lua: a global).
    {"mainVariableLoop", true, "g = 0\nFUNCTION f(n)\n+{FOR i = 1 TO n %g = %g + i\n+}RETURN %g\nPRINTLN f(1000000)\n",
     "g = 0 local function f(n) for i = 1, n do g = g + i end return g end" LUA_PRINT("f(1000000)"), "5e+11"},
    // Scalar loops whose statement is not `s = s + i`.
    {"forMulOne", false, "s = 0\nFOR i = 1 TO 5000000 s = s + i * 1\nPRINTLN s\n",
     "local s = 0 for i = 1, 5000000 do s = s + i * 1 end" LUA_PRINT("s"), "1.25e+13"},
    {"forPlusOne", false, "s = 0\nFOR i = 1 TO 5000000 s = s + i + 1\nPRINTLN s\n",
     "local s = 0 for i = 1, 5000000 do s = s + i + 1 end" LUA_PRINT("s"), "1.25e+13"},
    {"forMulVariable", false, "k = 3\ns = 0\nFOR i = 1 TO 5000000 s = s + i * k\nPRINTLN s\n",
     "local k = 3 local s = 0 for i = 1, 5000000 do s = s + i * k end" LUA_PRINT("s"), "3.75e+13"},
    {"forTwoStatements", false, "s = 0\nt = 0\nFOR i = 1 TO 5000000\n+{s = s + i\n+}t = t + 2\nPRINTLN s + t\n",
     "local s, t = 0, 0 for i = 1, 5000000 do s = s + i t = t + 2 end" LUA_PRINT("s + t"), "1.25e+13"},
    {"forThreeStatements", false,
     "s = 0\nt = 0\nu = 0\nFOR i = 1 TO 5000000\n+{s = s + i\n+|t = t + 2\n+}u = s - t\nPRINTLN u\n",
     "local s, t, u = 0, 0, 0 for i = 1, 5000000 do s = s + i t = t + 2 u = s - t end" LUA_PRINT("u"),
     "1.25e+13"},
    {"whileTwoStatements", false, "i = 0\ns = 0\nWHILE i < 5000000\n+{i = i + 1\n+}s = s + i\nPRINTLN s\n",
     "local i, s = 0, 0 while i < 5000000 do i = i + 1 s = s + i end" LUA_PRINT("s"), "1.25e+13"},
    {"whileMod", false, "i = 0\ns = 0\nWHILE i < 5000000\n+{i = i + 1\n+}s = s + i MOD 7\nPRINTLN s\n",
     "local i, s = 0, 0 while i < 5000000 do i = i + 1 s = s + i % 7 end" LUA_PRINT("s"), "1.5e+07"},
    {"forMod", false, "s = 0\nFOR i = 1 TO 5000000 s = s + i MOD 7\nPRINTLN s\n",
     "local s = 0 for i = 1, 5000000 do s = s + i % 7 end" LUA_PRINT("s"), "1.5e+07"},
    {"repeatLoop", false, "i = 0\ns = 0\nREPEAT\n+{i = i + 1\n+}s = s + i\nUNTIL i >= 5000000\nPRINTLN s\n",
     "local i, s = 0, 0 repeat i = i + 1 s = s + i until i >= 5000000" LUA_PRINT("s"), "1.25e+13"},
    {"caseLoop", false,
     "s = 0\nFOR i = 1 TO 1000000\n+{CASE i MOD 4\n+|+{0: s = s + 1\n+|+|1: s = s + 2\n+|+|2: s = s + 3\n"
     "+|+}ELSE s = s + 4\n+}s = s + 0\nPRINTLN s\n",
     "local s = 0 for i = 1, 1000000 do local k = i % 4 if k == 0 then s = s + 1 elseif k == 1 then s = s + 2 "
     "elseif k == 2 then s = s + 3 else s = s + 4 end s = s + 0 end" LUA_PRINT("s"),
     "2.5e+06"},
    // Calls of small functions that do not recurse.
    {"callTwoParameters", false, "FUNCTION g(a, b) = a + b\ns = 0\nFOR i = 1 TO 1000000 s = g(s, i)\nPRINTLN s\n",
     "local function g(a, b) return a + b end local s = 0 for i = 1, 1000000 do s = g(s, i) end" LUA_PRINT("s"),
     "5e+11"},
    {"sumOfCalls", false, "FUNCTION f(x) = x * 2\ns = 0\nFOR i = 1 TO 1000000 s = s + f(i)\nPRINTLN s\n",
     "local function f(x) return x * 2 end local s = 0 for i = 1, 1000000 do s = s + f(i) end" LUA_PRINT("s"),
     "1e+12"},
    {"nestedCalls", false,
     "FUNCTION sq(x) = x * x\nFUNCTION hy(a, b) = SQRT(sq(a) + sq(b))\ns = 0\nFOR i = 1 TO 300000 s = s + hy(i, 1)\n"
     "PRINTLN s\n",
     "local function sq(x) return x * x end local function hy(a, b) return math.sqrt(sq(a) + sq(b)) end "
     "local s = 0 for i = 1, 300000 do s = s + hy(i, 1) end" LUA_PRINT("s"),
     "4.5e+10"},
    {"builtinCalls", false, "s = 0\nFOR i = 1 TO 1000000 s = s + SQRT(i)\nPRINTLN s\n",
     "local s = 0 for i = 1, 1000000 do s = s + math.sqrt(i) end" LUA_PRINT("s"), "6.667e+08"},
    // Recursions: reading a main-program variable, mutual, of three and of two parameters (Lua's
// last two end in tail calls, which it makes jumps).
    {"recursionReadsMain", false,
     "k = 1\nFUNCTION s(d)\n+{IF d < 1 THEN RETURN 0\n+}RETURN s(d - 1) + %k\nx = 0\nFOR i = 1 TO 2000 x = x + s(300)\n"
     "PRINTLN x\n",
     "k = 1 local function s(d) if d < 1 then return 0 end return s(d-1) + k end "
     "local x = 0 for i = 1, 2000 do x = x + s(300) end" LUA_PRINT("x"),
     "6e+05"},
    {"mutualRecursion", false,
     "FUNCTION ev(n)\n+{IF n < 1 THEN RETURN 0\n+}RETURN od(n - 1) + 1\nFUNCTION od(n)\n+{IF n < 1 THEN RETURN 0\n"
     "+}RETURN ev(n - 1) + 1\nx = 0\nFOR i = 1 TO 2000 x = x + ev(300)\nPRINTLN x\n",
     "local od local function ev(n) if n < 1 then return 0 end return od(n-1) + 1 end "
     "od = function(n) if n < 1 then return 0 end return ev(n-1) + 1 end "
     "local x = 0 for i = 1, 2000 do x = x + ev(300) end" LUA_PRINT("x"),
     "6e+05"},
    {"takeuchi", false,
     "FUNCTION tak(x, y, z)\n+{IF y >= x THEN RETURN z\n+}RETURN tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))\n"
     "PRINTLN tak(22, 16, 8)\n",
     "local function tak(x, y, z) if y >= x then return z end "
     "return tak(tak(x-1, y, z), tak(y-1, z, x), tak(z-1, x, y)) end" LUA_PRINT("tak(22, 16, 8)"),
     "9"},
    {"ackermann", false,
     "FUNCTION ack(m, n)\n+{IF m = 0 THEN RETURN n + 1\n+|IF n = 0 THEN RETURN ack(m - 1, 1)\n"
     "+}RETURN ack(m - 1, ack(m, n - 1))\nPRINTLN ack(3, 7)\n",
     "local function ack(m, n) if m == 0 then return n + 1 end if n == 0 then return ack(m-1, 1) end "
     "return ack(m-1, ack(m, n-1)) end" LUA_PRINT("ack(3, 7)"),
     "1021"},
    // Arrays: element compare and swap, a sieve, vector element updates, 2-D subscripts, SORT.
    {"bubbleSort", false,
     "VECTOR a[1000] : 0\nFOR i = 1 TO 1000 a[i] = 1001 - i\nFOR i = 1 TO 999\n+{FOR j = 1 TO 1000 - i\n"
     "+|+{IF a[j] > a[j + 1] THEN\n+|+|+{t = a[j]\n+|+|+|a[j] = a[j + 1]\n+|+|+}a[j + 1] = t\n+|+}t = t\n+}t = t\n"
     "PRINTLN a[1] * 10000 + a[1000]\n",
     "local a = {} for i = 1, 1000 do a[i] = 1001 - i end local t = 0 for i = 1, 999 do for j = 1, 1000 - i do "
     "if a[j] > a[j+1] then t = a[j] a[j] = a[j+1] a[j+1] = t end t = t end t = t end"
     LUA_PRINT("a[1] * 10000 + a[1000]"),
     "1.1e+04"},
    {"sieve", false,
     "n = 2000000\nVECTOR f[2000000] : 1\nc = 0\nFOR i = 2 TO n\n+{IF f[i] = 1 THEN\n+|+{c = c + 1\n"
     "+|+}FOR j = i * i TO n BY i f[j] = 0\n+}c = c\nPRINTLN c\n",
     "local n = 2000000 local f = {} for i = 1, n do f[i] = 1 end local c = 0 for i = 2, n do "
     "if f[i] == 1 then c = c + 1 for j = i * i, n, i do f[j] = 0 end end c = c end" LUA_PRINT("c"),
     "1.489e+05"},
    {"vectorUpdate", false, "VECTOR h[100] : 0\nFOR i = 1 TO 3000000 h[i MOD 100 + 1] += 1\nPRINTLN h[1]\n",
     "local h = {} for i = 1, 100 do h[i] = 0 end "
     "for i = 1, 3000000 do local k = i % 100 + 1 h[k] = h[k] + 1 end" LUA_PRINT("h[1]"),
     "3e+04"},
    {"matrix2D", false,
     "MATRIX m[300, 300] : 0\nFOR i = 1 TO 300\n+{FOR j = 1 TO 300 m[i, j] = i + j\n+}i = i\ns = 0\n"
     "FOR r = 1 TO 10\n+{FOR i = 1 TO 300\n+|+{FOR j = 1 TO 300 s = s + m[i, j]\n+|+}i = i\n+}r = r\nPRINTLN s\n",
     "local m = {} for i = 1, 300 do m[i] = {} for j = 1, 300 do m[i][j] = i + j end end local s = 0 "
     "for r = 1, 10 do for i = 1, 300 do for j = 1, 300 do s = s + m[i][j] end end end" LUA_PRINT("s"),
     "2.709e+08"},
    {"builtinSort", false,
     "VECTOR a[200000] : 0\nFOR i = 1 TO 200000 a[i] = (i * 7919) MOD 1000003\nb = SORT(a)\n"
     "PRINTLN b[1] + b[200000] + b[100000]\n",
     "local a = {} for i = 1, 200000 do a[i] = (i * 7919) % 1000003 end table.sort(a)"
     LUA_PRINT("a[1] + a[200000] + a[100000]"),
     "1.5e+06"},
    // Strings: building by concatenation, comparison.
    {"stringBuilding", false, "s = \"\"\nFOR i = 1 TO 20000 s = s & \"x\"\nPRINTLN STRLEN(s)\n",
     "local s = \"\" for i = 1, 20000 do s = s .. \"x\" end" LUA_PRINT("#s"), "2e+04"},
    {"stringCompare", false, "a = \"apple\"\nb = \"apricot\"\nc = 0\nFOR i = 1 TO 1000000 IF a < b THEN c = c + 1\nPRINTLN c\n",
     "local a, b, c = \"apple\", \"apricot\", 0 for i = 1, 1000000 do if a < b then c = c + 1 end end" LUA_PRINT("c"),
     "1e+06"},
};
#undef LUA_PRINT

const bool registered = [] {
    for (const cShape& s : shapes) {
        const std::string expected = std::string(s.result) + " \n";
        benchmark::RegisterBenchmark((std::string("Shape/") + s.name).c_str(),
                                     [&s, expected](benchmark::State& state) {
                                         programRuns::runProgram(state, s.program, expected.c_str());
                                     })
            ->Unit(benchmark::kMillisecond);
        if (s.layered)
            benchmark::RegisterBenchmark((std::string("Plain/") + s.name).c_str(),
                                         [&s, expected](benchmark::State& state) {
                                             programRuns::runProgram(state, s.program, expected.c_str(), true);
                                         })
                ->Unit(benchmark::kMillisecond);
        const std::string luaExpected = std::string(s.result) + "\n";
        benchmark::RegisterBenchmark((std::string("Lua/") + s.name).c_str(),
                                     [&s, luaExpected](benchmark::State& state) {
                                         programRuns::runLua(state, s.lua, luaExpected.c_str());
                                     })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();
}  // namespace
