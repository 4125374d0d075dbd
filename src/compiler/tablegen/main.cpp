// Host tool: reads the grammar file and writes the packed parse tables as a C++ header.
// and the grammar actions bound to its rules as a list for the action files.
// Usage: cav_lalrgen <grammar file> <tables header> <actions list>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "compiler/tablegen/lalrGenerator.h"

namespace {
// Writes to a temporary name first so that a failed run never leaves half a file behind.
bool writeFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s grammar tables actions\n", argv[0]);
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
    if (!writeFile(argv[2], lalr::emitHeader(t)) || !writeFile(argv[3], lalr::emitActions(g))) return 1;
    return 0;
}
