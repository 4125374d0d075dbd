// The names by which a viewer refers to a program variable: "variable" or
// "function:variable", and for the table and image viewers and the graph's traces also with
// an element suffix (".index"). An empty name is valid and binds nothing.
#pragma once

// Letters, digits and '_' only, starting with a letter or '_'; a function part may hold one '.'.
bool isValidVariableName(const char* name);
// The same, ending in an optional point followed by digits only.
bool isValidIndexedVariableName(const char* name);
