// Host tool: reads the grammar file and writes the packed parse tables as a C++ header.
// Usage: cav_lalrgen <grammar file> <output header>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "compiler/tablegen/lalrGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s grammar output\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    lalr::Grammar g;
    lalr::Tables t;
    std::string error;
    if (!lalr::readGrammar(text.str(), g, error) || !lalr::buildTables(g, t, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    int reduceReduce = 0;
    for (auto& c : t.conflicts) if (c.kind == lalr::Conflict::reduceReduce) ++reduceReduce;
    if (reduceReduce) {
        std::fprintf(stderr, "%s: %d reduce/reduce conflicts\n", argv[1], reduceReduce);
        return 1;
    }
    // Write to a temporary name first so that a failed run never leaves half a header behind.
    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << lalr::emitHeader(t);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
