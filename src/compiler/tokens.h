// Token numbers shared by the scanner, the parse tables and the grammar actions. A token's number
// is the column by which the parse tables are indexed, so these values are fixed.
#pragma once

namespace tok {
inline constexpr int END = 0;  // end of the program text
inline constexpr int EOL = 10;  // line end; characters 1-255 are their own tokens
inline constexpr int error = 256;  // the parser's error token, never scanned
inline constexpr int NAME = 257;
inline constexpr int DOTNAME = 258;
inline constexpr int ATNAME = 259;
inline constexpr int REALNUM = 261;
inline constexpr int IMAGNUM = 262;
inline constexpr int INTNUM = 263;
inline constexpr int STRING = 264;
inline constexpr int FUNCTION = 265;
inline constexpr int BLOCK = 266;  // character 20 from the character source
inline constexpr int ENDBLOCK = 267;  // character 21
inline constexpr int IF = 268;
inline constexpr int WHERE = 269;
inline constexpr int THEN = 270;
inline constexpr int ELSE = 271;
inline constexpr int CASE = 272;
inline constexpr int WHILE = 273;
inline constexpr int UNTIL = 274;
inline constexpr int REPEAT = 275;
inline constexpr int FOR = 276;
inline constexpr int TO = 277;
inline constexpr int DOWNTO = 278;
inline constexpr int BY = 279;
inline constexpr int DO = 280;
inline constexpr int LOOP = 281;
inline constexpr int BREAK = 282;
inline constexpr int NEXT = 283;
inline constexpr int GOTO = 284;
inline constexpr int RETURN = 285;
inline constexpr int TRUE_ = 286;
inline constexpr int FALSE_ = 287;
inline constexpr int MOD = 288;  // 268-288
inline constexpr int OP_ADD = 289;  // (+)
inline constexpr int OP_SUB = 290;  // (-)
inline constexpr int OP_MUL = 291;  // (*)
inline constexpr int OP_DIV = 292;  // (/)
inline constexpr int OP_POW = 293;  // (^)
inline constexpr int APPEND = 294;  // <<
inline constexpr int ROUTE = 295;  // ->
inline constexpr int NE = 296;  // <>
inline constexpr int GT = 297;
inline constexpr int GE = 298;
inline constexpr int LT = 299;
inline constexpr int LE = 300;
inline constexpr int IN = 301;
inline constexpr int NOT = 302;
inline constexpr int AND = 303;
inline constexpr int XOR = 304;
inline constexpr int OR = 305;  // 301-305
inline constexpr int ADD_ASSIGN = 306;  // +=
inline constexpr int SUB_ASSIGN = 307;  // -=
inline constexpr int MUL_ASSIGN = 308;  // *=
inline constexpr int DIV_ASSIGN = 309;  // /=
inline constexpr int CAT_ASSIGN = 310;  // &=
inline constexpr int DOTDOT = 311;  // ..
inline constexpr int FORMULA_VAR = 356;  // $ inside a formula argument
inline constexpr int CONST = 487;
inline constexpr int LAST_TOKEN = 489;
}  // namespace tok
