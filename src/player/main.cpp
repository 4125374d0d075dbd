#include <cstdio>
#include <string>

#include "player/playerRun.h"

int main(int argc, char** argv) {
    cPlayerOptions options;
    std::string error;
    if (!parsePlayerArguments(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s\nUsage: cavrun [--input FILE] [--dump-code] FILE\n", error.c_str());
        return playerCannotRead;
    }
    int status = runPlayer(options, stdout, stderr);
    std::fflush(stdout);
    return status;
}
