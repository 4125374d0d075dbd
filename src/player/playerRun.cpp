#include "player/playerRun.h"

#include <cctype>
#include <memory>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/textSource.h"
#include "extlib/install.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "player/playerHost.h"
#include "player/playerLink.h"
#include "progfile/playerFiles.h"
#include "util/paneLines.h"

const char* const playerUsage =
    "Usage: cavrun [--input FILE] [--dump-code] FILE\n"
    "Without --input, a program file (.cav) reads the input file it names, found beside it.\n";

bool parsePlayerArguments(int argc, const char* const* argv, cPlayerOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            o->help = true;
            return true;
        } else if (a == "--dump-code") {
            o->dumpCode = true;
        } else if (a == "--input") {
            if (i + 1 >= argc) {
                *error = "--input needs a file name";
                return false;
            }
            o->input = argv[++i];
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            *error = "Unknown option " + a;
            return false;
        } else if (o->file.empty()) {
            o->file = a;
        } else {
            *error = "More than one program file";
            return false;
        }
    }
    if (o->file.empty()) {
        *error = "No program file";
        return false;
    }
    return true;
}

namespace {

std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The run's folder: the program file's, with its separator.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void dumpOps(const cExOpArray* chunk, FILE* out) {
    for (; chunk; chunk = chunk->next)
        for (int i = 0; i < chunk->count; ++i)
            std::fprintf(out, "%d %d\n", int(chunk->data()[i].opcode), int(chunk->data()[i].operand));
}

void dumpModule(const cExModule& m, FILE* out) {
    for (int i = 0; i < m.functionCount; ++i) {
        const cExFunction* f = m.functions[i];
        std::fprintf(out, "function %d %s\n", i, f && f->name ? f->name : (i == 0 ? "Main" : ""));
        if (!f) continue;
        dumpOps(f->ops.first, out);
        for (int32_t k = 0; k < f->ops.expressionCount && f->ops.expressions; ++k) {
            std::fprintf(out, "formula %d\n", int(k));
            dumpOps(f->ops.expressions[k].first, out);
        }
    }
}

// What a run is given besides the module: documents, dialogs, the input file and the stop test.
struct RunSetup {
    std::string folder;
    cRunDocument* draft;
    cRunDocument* report;
    cRunDialogs* dialogs;
    cInputReader* input;
    bool (*goOn)(cExecutor&, void*) = nullptr;
    void* context = nullptr;
    // The program with its module tree; null: the program alone.
    cModule* tree = nullptr;
    bool plainPaths = false;
};

int runLinked(cExModule& m, const RunSetup& s, FILE* out, FILE* err) {
    if (s.tree ? !linkTreeForRun(*s.tree, err) : !linkForRun(m, s.folder, err)) return playerCompileErrors;
    cExecutor executor(s.draft, s.report, s.input, s.dialogs, s.plainPaths);
    m.reset(false);
    executor.start(&m, cString(s.folder.c_str()));
    int32_t status = 0;
    if (s.goOn && !s.goOn(executor, s.context)) return playerStopped;
    for (;;) {
        int32_t r = executor.execute(&status);
        if (r < 0) {
            int32_t code = r <= -10000 ? 36 : -r;
            const cString line = runErrorLine(code, executor.errorMessage(code), cString(executor.errorModule),
                                              executor.errorLine + 1, executor.errorVarName);
            std::fprintf(err, "%s\n", line.c_str());
            // A warning raised at a line marker stops with the calls still open (the debugger
            // shows them); the run is over here, so their frames and arguments go back now.
            executor.unwindToMain();
            if (out) std::fflush(out);
            return playerRunError;
        }
        if (r == execYield && status == runFinished) break;
        if (s.goOn && !s.goOn(executor, s.context)) {
            executor.unwindToMain();
            return playerStopped;
        }
    }
    if (out) std::fflush(out);
    return playerDone;
}

int runModule(cExModule& m, const cPlayerOptions& o, const cFileLines& inputLines, FILE* out, FILE* err,
              cModule* tree = nullptr) {
    cStdoutDocument draft(out);
    cNullDocument report;
    cConsoleDialogs dialogs;
    cInputReader input(o.input.empty() ? nullptr : &inputLines);
    RunSetup s{folderOf(o.file), &draft, &report, o.dialogs ? o.dialogs : &dialogs,
               o.input.empty() ? nullptr : &input};
    s.tree = tree;
    input.inputRewind();
    return runLinked(m, s, out, err);
}

// Compiles the program text as the program window does; playerDone with the holder's module.
int compileText(const std::string& text, cProc& holder, FILE* err) {
    // The program editor holds lines without their line ends.
    cFileLines programLines;
    programLines.setText(text);
    std::vector<cString> lines;
    lines.reserve(programLines.lines().size());
    for (const std::string& l : programLines.lines()) lines.emplace_back(l.data(), l.size());
    cTextCharSource source(std::move(lines));
    cMessageLog log;
    int r = holder.compile(&source, &log, nullptr, nullptr);
    for (const auto& e : log.entries()) std::fprintf(err, "%s\n", e.text.c_str());
    if (holder.hasErrors) return playerCompileErrors;
    if (r < 0 || !holder.compiledModule) {
        std::fprintf(err, "%sInsufficient memory to complete compilation\n",
                     paneLinePrefix(cPaneLine::error, cString(), 1).c_str());
        return playerCompileErrors;
    }
    return playerDone;
}

// The program's own text, as the program window compiles it: without an owner module the
// compiler would leave out the use-before-definition warnings that its pane shows.
struct cMainText : cSourceModule {
    cString moduleName() const override { return cString("Main"); }
    bool hasParentModule() const override { return false; }
};

// Modules whose files hold no compiled code (saved before they were ever compiled) are compiled
// from their text, as Make compiles them in the program window.
int compileModules(cPlayerProgram& program, FILE* err) {
    while (cModule* m = program.root.list->nextToCompile()) {
        std::vector<std::string> lines;
        if (!readProgramFileText(m->fullPath(), lines)) {
            std::fprintf(err, "Unable to open module %s\n", m->fullPath().c_str());
            return playerCompileErrors;
        }
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        if (!m->code) m->code = new (std::nothrow) cProc(m, m);
        if (!m->code) {
            std::fprintf(err, "%sInsufficient memory to complete compilation\n",
                         paneLinePrefix(cPaneLine::error, m->moduleName(), 1).c_str());
            return playerCompileErrors;
        }
        const int compiled = compileText(text, *m->code, err);
        if (compiled != playerDone) return compiled;
    }
    return playerDone;
}

// A file the player cannot take, with the reason when it is more than a failed open.
void cannotRead(FILE* err, const std::string& path, outsideFile why) {
    const std::string reason = why == outsideFile::cannotOpen ? openProblem(path) : outsideFileReason(why);
    if (reason.empty()) std::fprintf(err, "Cannot read \"%s\"\n", path.c_str());
    else std::fprintf(err, "Cannot read \"%s\": %s\n", path.c_str(), reason.c_str());
}

}  // namespace

int runCompiledModule(cExModule& m, const cPlayerOptions& o, FILE* out, FILE* err) {
    installExternalLibraries();
    cFileLines inputLines;
    if (!o.input.empty()) {
        if (const outsideFile why = inputLines.load(o.input.c_str()); why != outsideFile::ok) {
            cannotRead(err, o.input, why);
            return playerCannotRead;
        }
    }
    return runModule(m, o, inputLines, out, err);
}

int runPlayer(const cPlayerOptions& o, FILE* out, FILE* err) {
    // Before compiling: building a library function's call record asks for callback entry points.
    installExternalLibraries();
    std::string ext = lowerExtension(o.file);
    std::string text;
    cFileLines inputLines;
    // The input file is read after the program's file, so that a missing program is named first.
    // A program file's own input file is taken when it can be read; a run without it reports a
    // READ INPUT as the program window does.
    std::string named;
    cPlayerOptions run = o;
    auto inputReadable = [&] {
        if (o.input.empty()) {
            if (!named.empty() && inputLines.load(named.c_str()) == outsideFile::ok) run.input = named;
            return true;
        }
        const outsideFile why = inputLines.load(o.input.c_str());
        if (why == outsideFile::ok) return true;
        cannotRead(err, o.input, why);
        return false;
    };
    if (ext == ".cex" || ext == ".cav") {
        // Program files and executables run with their module tree: an executable carries its
        // modules' code, a program file names the files that hold it.
        cPlayerProgram program(folderOf(o.file));
        if (ext == ".cex") {
            if (!program.readExecutable(o.file)) {
                cannotRead(err, o.file, outsideFile::cannotOpen);
                return playerCannotRead;
            }
            if (!inputReadable()) return playerCannotRead;
        } else {
            std::vector<std::string> lines;
            if (!readProgramFileText(o.file, lines)) {
                cannotRead(err, o.file, outsideFile::cannotOpen);
                return playerCannotRead;
            }
            for (const std::string& l : lines) text += l + "\n";
            named = programInputFile(o.file);
            if (!inputReadable()) return playerCannotRead;
            program.readModules(o.file);
            if (const int modules = compileModules(program, err); modules != playerDone) return modules;
            cMainText mainText;
            program.root.code = new cProc(&program.root, &mainText);
            const int compiled = compileText(text, *program.root.code, err);
            program.root.code->source = &program.root;
            if (compiled != playerDone) return compiled;
        }
        cExModule& code = *program.root.code->compiledModule;
        if (o.dumpCode) {
            dumpModule(code, out);
            return playerDone;
        }
        return runModule(code, run, inputLines, out, err, program.hasModules() ? &program.root : nullptr);
    }
    if (const outsideFile why = readOutsideFile(o.file, text); why != outsideFile::ok) {
        cannotRead(err, o.file, why);
        return playerCannotRead;
    }
    if (!inputReadable()) return playerCannotRead;
    cMainText mainText;
    cProc holder(nullptr, &mainText);
    int compiled = compileText(text, holder, err);
    if (compiled != playerDone) return compiled;
    if (o.dumpCode) {
        dumpModule(*holder.compiledModule, out);
        return playerDone;
    }
    return runModule(*holder.compiledModule, o, inputLines, out, err);
}

int runProgramText(const std::string& text, const cTextRunSetup& setup, FILE* err) {
    cMainText mainText;
    cProc holder(nullptr, &mainText);
    int compiled = compileText(text, holder, err);
    if (compiled != playerDone) return compiled;
    RunSetup s{setup.folder, setup.draft, setup.report, setup.dialogs, nullptr, setup.goOn, setup.context};
    s.plainPaths = setup.plainPaths;
    return runLinked(*holder.compiledModule, s, nullptr, err);
}
