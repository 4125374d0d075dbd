/*
 * Checks the command line, prints the usage when asked or when the arguments are wrong, and
 * otherwise makes the result of runPlayer the exit status of the process.
 */
#include <cstdio>
#include <string>

#include "platform/fileSizeSignal.h"
#include "player/playerRun.h"

int main(int argc, char** argv) {
    ignoreFileSizeSignal();
    cPlayerOptions options;
    std::string error;
    if (!parsePlayerArguments(argc, argv, &options, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), playerUsage);
        return playerCannotRead;
    }
    if (options.help) {
        std::fputs(playerUsage, stdout);
        return playerDone;
    }
    int status = runPlayer(options, stdout, stderr);
    std::fflush(stdout);
    return status;
}
