// Helpers shared by the action files of statements, declarations and operands.
#pragma once

class cParser;
struct cSymbol;

// Binds a name token to its symbol of the current function: the first pass enters it when
// missing, later passes find what the first pass made.
void bindName(cParser& parser, cSymbol*& symbol);

// The n elements on top of argumentTypes form one list or one row of a block literal: the first
// one with a known type fixes the entry on listTypes, the final pass checks them against it
// (a mismatch negates the entry, numeric elements widen it), and the n entries are taken off.
void settleListType(cParser& parser, int n);
