// The command-line player: compiles a program text and runs it, with the Draft on standard output
// and the message pane's lines on standard error.
#pragma once
#include <cstdio>
#include <string>

class cRunDialogs;
class cRunDocument;
class cExecutor;

struct cPlayerOptions {
    std::string file;
    std::string input;       // the program's input file; empty for none
    bool dumpCode = false;   // print the compiled operations instead of running
    bool help = false;       // print the usage and stop
    cRunDialogs* dialogs = nullptr;   // boxes, menus and dialogs; null: the console's
};

// Exit statuses.
enum : int { playerDone = 0, playerCompileErrors = 1, playerRunError = 2, playerCannotRead = 3, playerStopped = 4 };

// The command line's form, as --help and a wrong command line show it.
extern const char* const playerUsage;

// False (with the reason in *error) when the command line is not `[--input FILE] [--dump-code] FILE`
// or `--help` (which needs no file).
bool parsePlayerArguments(int argc, const char* const* argv, cPlayerOptions* options, std::string* error);

class cExModule;

// Runs a compiled module as the player does (the input file of the options, Draft text to `out`,
// a run-time error to `err`); returns the exit status.
int runCompiledModule(cExModule& module, const cPlayerOptions& options, FILE* out, FILE* err);

// Compiles and runs (or dumps) the program; returns the exit status.
int runPlayer(const cPlayerOptions& options, FILE* out, FILE* err);

// A run of a program text held in memory, for harnesses: no input file, and no external
// libraries unless the caller has installed them.
struct cTextRunSetup {
    std::string folder = "./";          // the run folder, with its separator
    cRunDocument* draft = nullptr;      // both documents and the dialogs are required
    cRunDocument* report = nullptr;
    cRunDialogs* dialogs = nullptr;
    // Asked before the first step and after every return of the executor that does not end the
    // run; false stops the run there (playerStopped). Null: run to the end.
    bool (*goOn)(cExecutor& executor, void* context) = nullptr;
    void* context = nullptr;
    // The executor built plain: every operation by its handler's general path (tests compare the
    // common paths with it).
    bool plainPaths = false;
};

// Compiles the text as the player compiles a file and runs it; diagnostics and a run-time error
// go to `err`. Returns the exit status.
int runProgramText(const std::string& text, const cTextRunSetup& setup, FILE* err);
