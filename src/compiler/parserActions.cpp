// The grammar actions' dispatch point: one case per rule number. The driver has already set
// reducedValue to the first right-hand value; rules without a case keep it. The semantic layer
// adds the actions of the statement, declaration and expression rules here.
#include "compiler/parser.h"

void cParser::reduceAction(int rule, cValueCell* rhs) {
    switch (rule) {
    // topLine -> statementList | label statementList: the line marker comes with code emission.
    case 10:  // statementList -> statementOpt: the count of its statement
        reducedValue.count = rhs[0].count;
        break;
    case 11:  // statementList -> statementList semicolon statementOpt
        reducedValue.count = rhs[0].count + rhs[2].count;
        break;
    case 68:  // statementOpt -> nothing
        reducedValue.count = 0;
        break;
    case 69:  // statementOpt -> statement
        reducedValue.count = 1;
        break;

    // The closing tokens end the quiet period after a syntax error.
    case 791:  // closeParen -> ")"
    case 792:  // closeBracket -> "]"
    case 793:  // closeBrace -> "}"
    case 794:  // semicolon -> ";"
        recoveryCountdown = 0;
        break;
    case 795:  // newline -> EOL
        recoveryCountdown = 0;
        // A CONST declaration or a formula never spans a line end; one left open by a syntax
        // error must not change how the following lines scan.
        constDeclaring = 0;
        formulaOpen = 0;
        break;
    default:
        break;
    }
}
