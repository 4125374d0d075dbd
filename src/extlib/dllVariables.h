// Library variables: read into the reader's return variable, written from the value on the stack.
#pragma once

class cExecutor;
class cExFunction;

// Stores the variable's value (or, for code 10, its address) in the return variable; 25 for a
// code without a reading.
void readDllVariable(cExecutor& x, cExFunction& f);
// Writes the value on top of the stack into the variable by its C type; 35 without a value or
// parameter, 25 for a code without a writing. The value stays on the stack.
void writeDllVariable(cExecutor& x, cExFunction& f);
