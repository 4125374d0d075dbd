/*
 * Runs whole compiles and checks what the driver decides: how many passes it makes, which messages
 * come out, when a compiled module is kept or dropped, and whether its stored section survives a
 * write and a read. Compiled ties a log, a cProc and a reduction observer together, so that a test
 * can provoke a warning in the final pass and compile several texts into one holder. Sections go
 * through temporary files, because writeCompiled and readCompiled work on a cFileStream. Where a
 * test needs the symbol tables after the compile, it runs a cParser directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/parser.h"
#include "compiler/textSource.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/opcodes.h"
#include "util/cFileStream.h"

namespace {

// Watches the reductions: on request, a warning in the final pass, for the holder's flags.
struct MiniActions {
    int warnAtFinal = 0;

    static void observe(cParser& p, int rule, cValueCell*) {
        // The observer is a plain function pointer, so the instance has to travel through
        // observerContext, which Compiled::compile sets before each compile.
        auto* self = static_cast<MiniActions*>(p.observerContext);
        // A rank of 1 is not a scalar, so checkScalar(1) raises one warning for each top line
        // reduced in the final pass.
        if (rule == 4 && p.finalPass && self->warnAtFinal) p.checkScalar(1);  // topLine : statementList
    }
};

struct Compiled {
    cMessageLog log;
    MiniActions actions;
    cProc holder;
    int result = 0;

    int compile(const char* text) {
        cTextCharSource source{cString(text)};
        holder.reduceObserver = &MiniActions::observe;
        holder.observerContext = &actions;
        log.clear();
        // The result is 0 for a compile without messages and 1 for a warning as well as an error;
        // compiledModule tells those two apart.
        return result = holder.compile(&source, &log, nullptr, nullptr);
    }
};

// The tag separates the files of one process, and the process id those of test processes running
// at the same time.
std::string tempPath(const char* tag) {
    return std::string(::testing::TempDir()) + "ccore_" + tag + "_" + std::to_string(getpid());
}

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int keeps the byte 255, which a section with code holds in second place, distinct
        // from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF) out.push_back(uint8_t(c));
        std::fclose(f);
    }
    return out;
}

std::vector<uint8_t> writeSection(const cProc& holder, bool omitCode, const char* tag) {
    std::string path = tempPath(tag);
    cFileStream s(path.c_str(), 'w');
    EXPECT_EQ(holder.writeCompiled(s, omitCode, false), 1);
    // The stream is closed before fileBytes opens the path, so that the comparison sees the
    // finished file.
    EXPECT_TRUE(s.close());
    std::vector<uint8_t> bytes = fileBytes(path);
    std::remove(path.c_str());
    return bytes;
}

}  // namespace

TEST(Passes, CountsFollowWhatTheyLearn) {
    const struct {
        const char* text;
        int passes;
    } cases[] = {
        {"x = 1\nPRINT x\n", 2},                            // no functions: first and final
        {"FUNCTION f(a) = a\nPRINT f(1)\n", 3},             // defined first: one middle pass
        {"PRINT f(1)\nFUNCTION f(a) = a\n", 4},             // called first: the call learns in pass 2
        {"PRINT f(1)\nPRINT g(2)\nFUNCTION f(a) = a\nFUNCTION g(b) = b\n", 4},  // however many functions
    };
    for (const auto& c : cases) {
        // A fresh holder for each text keeps anything learnt in one case from changing the pass
        // count of the next.
        Compiled k;
        EXPECT_EQ(k.compile(c.text), 0) << c.text << k.log.text().c_str();
        EXPECT_EQ(k.holder.passCount, c.passes) << c.text;
    }
}

TEST(Passes, FirstPassErrorsStopAndAppearOnce) {
    Compiled k;
    EXPECT_EQ(k.compile("x = = 1\n"), 1);
    EXPECT_EQ(k.holder.passCount, 1);
    ASSERT_EQ(k.log.entries().size(), 1u);
    EXPECT_STREQ(k.log.entries()[0].text.c_str(), "Main - Error (line 1): Unexpected '='");
    EXPECT_EQ(k.holder.compiledModule, nullptr);
    EXPECT_EQ(k.holder.hasErrors, 1);
}

TEST(Passes, FinalPassDiagnosticsAppearOnce) {
    Compiled k;
    k.actions.warnAtFinal = 1;
    EXPECT_EQ(k.compile("PRINT f(1)\nFUNCTION f(a) = a\n"), 1);
    EXPECT_EQ(k.holder.passCount, 4);
    EXPECT_EQ(k.log.entries().size(), 2u);  // one per top line, from the final pass only
    EXPECT_NE(k.holder.compiledModule, nullptr);
}

TEST(CompileDriver, MainCodeShape) {
    SCOPED_TRACE("line marker first, END last");
    cMessageLog log;
    // A blank line has no statements, so the code that remains is what the compile adds by itself.
    cTextCharSource source{cString("\n")};
    cParser p(&source, &log);
    p.compile();
    std::vector<std::pair<int, int>> code;
    for (const cOpcode* o = p.symbols.mainFunction->code.head; o; o = o->next) code.emplace_back(o->opcode, o->operand);
    // Two entries at least, so that the marker and the END checked below are different opcodes.
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[0].first, opLINE);
    EXPECT_EQ(code.back(), (std::pair<int, int>{opEND, 0}));
}

TEST(CompileDriver, OutcomesAndTheHolderModule) {
    Compiled k;
    k.actions.warnAtFinal = 1;
    EXPECT_EQ(k.compile("PRINT 1\n"), 1);  // a warning keeps the module
    EXPECT_NE(k.holder.compiledModule, nullptr);
    EXPECT_EQ(k.holder.hasWarnings, 1);
    k.actions.warnAtFinal = 0;
    EXPECT_EQ(k.compile("PRINT 1\n"), 0);
    ASSERT_NE(k.holder.compiledModule, nullptr);
    EXPECT_EQ(k.holder.hasWarnings, 0);
    EXPECT_EQ(k.compile("x = )\n"), 1);  // an error drops the earlier module
    EXPECT_EQ(k.holder.compiledModule, nullptr);
}

TEST(CompileDriver, ModuleFromFunctionsAndCalls) {
    Compiled k;
    ASSERT_EQ(k.compile("PRINT f(1)\nFUNCTION f(a) = a\n"), 0) << k.log.text().c_str();
    const cExModule* m = k.holder.compiledModule;
    ASSERT_NE(m, nullptr);
    // The main program is function 0 and f is function 1.
    ASSERT_EQ(m->functionCount, 2);
    const cExFunction* f = m->functions[1];
    EXPECT_STREQ(f->name, "f");
    EXPECT_EQ(f->paramCount, 1);
    // Parameters count from 1 here, because slot 0 belongs to the function's result.
    EXPECT_STREQ(f->paramNames[1], "a");
    EXPECT_EQ(f->types[1], 4);  // Integer, learnt from the call
    EXPECT_EQ(m->constantCount, 1);
}

TEST(CompileDriver, SectionRoundTrip) {
    Compiled k;
    ASSERT_EQ(k.compile("PRINT f(1)\nFUNCTION f(a) = a\nPRINT 2.5\n"), 0);
    std::vector<uint8_t> first = writeSection(k.holder, false, "first");
    ASSERT_GT(first.size(), 2u);
    EXPECT_EQ(first[0], 11);
    // The second byte tells whether a module follows: 255 with code, 0 without.
    EXPECT_EQ(first[1], 255);

    std::string path = tempPath("read");
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(first.data(), 1, first.size(), f);
        std::fclose(f);
    }
    cProc reread;
    cFileStream in(path.c_str(), 'r');
    EXPECT_EQ(reread.readCompiled(in), 1);
    in.close();
    std::remove(path.c_str());
    ASSERT_NE(reread.compiledModule, nullptr);
    // Comparing bytes covers every stored field at once: whatever the read loses or alters shows
    // up in the second write.
    EXPECT_EQ(writeSection(reread, false, "second"), first);

    // The holder still has its module; omitCode alone makes the section look like that of an empty
    // holder.
    EXPECT_EQ(writeSection(k.holder, true, "omit"), (std::vector<uint8_t>{11, 0}));
}

TEST(CompileDriver, SectionWithoutCodeAndDamagedSections) {
    cProc empty;
    std::vector<uint8_t> bytes = writeSection(empty, false, "empty");
    EXPECT_EQ(bytes, (std::vector<uint8_t>{11, 0}));

    auto readBytes = [](const std::vector<uint8_t>& data, cProc& holder) {
        std::string path = tempPath("damaged");
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
        cFileStream in(path.c_str(), 'r');
        int r = holder.readCompiled(in);
        in.close();
        std::remove(path.c_str());
        return r;
    };
    // One holder takes all three sections in turn, and none of them may leave a module in it.
    cProc holder;
    EXPECT_EQ(readBytes({11, 0}, holder), 1);
    EXPECT_EQ(holder.compiledModule, nullptr);
    EXPECT_EQ(readBytes({12, 0}, holder), 0);  // wrong tag
    // A module that cannot be read still counts as a read section, without code.
    EXPECT_EQ(readBytes({11, 255, 11, 1, 0, 9, 9}, holder), 1);
    EXPECT_EQ(holder.compiledModule, nullptr);
}

TEST(CompileDriver, ReplacedNameRecordsGoAfterEachTopLine) {
    cMessageLog log;
    // Names are mentioned again within a line and across lines, so that records are replaced all
    // through the compile.
    cTextCharSource source{cString("a = 1\nb = a + a * a\nFUNCTION f(x) = x + a\nc = f(b) + f(a)\n")};
    cParser p(&source, &log);
    p.compile();
    EXPECT_EQ(p.errorCount, 0) << log.text().c_str();
    EXPECT_EQ(p.symbols.retiredNames.count(), 0);
}
