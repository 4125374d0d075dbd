// Final-pass checks of built-in arguments: doubtful shapes and types are pointed out before the
// program runs (the run-time operations still check). Each takes the argument descriptors in
// source order, reports at most the messages its built-in calls for, and returns 1 when it
// reported. `name` is the built-in's display word in the message.
//   Conventions: "Complex" is type 6 or 7; "1-dimensional" holds for rank 1 and for a rank not
//   yet known (negative); "2-dimensional" likewise; a scalar has rank 0 or less; an array any
//   rank other than 0.
#pragma once
#include "compiler/records.h"

class cParser;

int checkLocArgument(cParser& p, const cExprDesc& a);
int checkLocArguments(cParser& p, const cExprDesc& a, const cExprDesc& b);
int checkLocMinMaxArgument(cParser& p, const char* name, const cExprDesc& a);
int checkErfArgument(cParser& p, const cExprDesc& a);
int checkBesselArguments(cParser& p, const char* name, const cExprDesc& order, const cExprDesc& x);
int checkInterpolationArguments(cParser& p, const char* name, const cExprDesc& x, const cExprDesc& y,
                                const cExprDesc& at);
// weights null when the call has none.
int checkFitLineArguments(cParser& p, const cExprDesc& x, const cExprDesc& y, const cExprDesc* weights);
int checkFitArguments(cParser& p, const char* name, const cExprDesc& order, const cExprDesc& x, const cExprDesc& y,
                      const cExprDesc* weights);
// y null when the call has none.
int checkFitBasisArguments(cParser& p, const cExprDesc& basis, const cExprDesc& x, const cExprDesc* y);
int checkPolyArgument(cParser& p, const cExprDesc& coefficients);
int checkArrayArgument(cParser& p, const char* name, const cExprDesc& a);
int checkArrayAndScalarArguments(cParser& p, const char* name, const cExprDesc& a, const cExprDesc& b);
int checkVectorArguments(cParser& p, const char* name, const cExprDesc& a, const cExprDesc& b);
int checkADefintArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c, const cExprDesc& d);
int checkRootArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x);
int checkIntegArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x);
int checkDefintArguments(cParser& p, const cExprDesc& formal, const cExprDesc& a, const cExprDesc& b);
int checkDerivArguments(cParser& p, const cExprDesc& formal, const cExprDesc& x);
int checkTolerance(cParser& p, const cExprDesc& tolerance);
int checkMatrixArgument(cParser& p, const char* name, const cExprDesc& a);
int checkLinSolArguments(cParser& p, const cExprDesc& a, const cExprDesc& b);
int checkLinSolSvdArguments(cParser& p, const cExprDesc& a, const cExprDesc& b);
int checkSvdArgument(cParser& p, const cExprDesc& a);
// variable null for the value form (one argument).
int checkPackComplexArguments(cParser& p, const cExprDesc& a, const cExprDesc* variable);
int checkUnpackComplexArguments(cParser& p, const cExprDesc& a, const cExprDesc* variable);
// args[0..6]: the seven arguments.
int checkHfdiArguments(cParser& p, const cExprDesc* args);
int checkMessageArguments(cParser& p, const cExprDesc& title, const cExprDesc& text);
int checkOddArgument(cParser& p, const cExprDesc& a);
int checkEvenArgument(cParser& p, const cExprDesc& a);
int checkMenuArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& items);
int checkFileOpenArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c);
int checkFileSaveAsArguments(cParser& p, const cExprDesc& a, const cExprDesc& b, const cExprDesc& c);
