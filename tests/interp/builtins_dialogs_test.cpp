// Message boxes, the pop-up menu and the file dialogs with a scripted host, the parity tests,
// CLOCK and TIME with injected clocks, and DIRECTORY and BITMAP over a scratch folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "builtinsProgram.h"
#include "platform/localTime.h"
#include "values/runErrors.h"

namespace {

// The scripted host, also keeping what the menu and the file dialogs were given.
class RecordingDialogs : public cScriptedDialogs {
public:
    // The entries are kept as std::string copies, so a test can compare them after the menu has
    // closed.
    struct Shown { int x, y; std::vector<std::string> entries; };
    std::vector<Shown> menus;
    // `filters` is one flat list, label and pattern in turn, in the order the host was given them.
    struct FileAsk { bool save; std::string caption, name; std::vector<std::string> filters; };
    std::vector<FileAsk> fileAsks;

    // The call is recorded first and then passed to the scripted host, which picks the answer, so
    // recording does not change what the program gets back.
    int popupMenu(int x, int y, const cString* entries, int count) override {
        menus.push_back({x, y, {}});
        for (int i = 0; i < count; ++i) menus.back().entries.push_back(entries[i].str());
        return cScriptedDialogs::popupMenu(x, y, entries, count);
    }
    cString fileDialog(bool save, const cString& caption, const cString& name, const cString* filters,
                       int count) override {
        fileAsks.push_back({save, caption.str(), name.str(), {}});
        // `count` is the number of filters and each takes two strings, so the two filters "Data
        // files", "*.dat" and "All files", "*.*" make four entries here.
        for (int i = 0; i < 2 * count; ++i) fileAsks.back().filters.push_back(filters[i].str());
        return cScriptedDialogs::fileDialog(save, caption, name, filters, count);
    }
};

// Attaches the recording host to the executor before each test. gtest builds a new fixture object
// per test, so `menus` and `fileAsks` start empty; within one test they grow until the test clears
// them.
class DialogBuiltins : public BuiltinProgram {
protected:
    RecordingDialogs dialogs;
    void SetUp() override { h.executor().dialogs = &dialogs; }
    std::string resultText() { return result()->data->stringValue().str(); }
};

// Pushes each row as a string vector, then has opBUILD_BLOCK join as many vectors as there are
// rows. The rows are captured by copy because the returned function runs after this call has
// ended.
inline cPush textTable(std::vector<std::vector<const char*>> rows) {
    return [=](cAssembler& a, cAsmFunction& f) {
        for (auto& row : rows) textVec(row)(a, f);
        f.op(opBUILD_BLOCK, int(rows.size()));
    };
}

TEST_F(DialogBuiltins, QuestionBoxesGiveTheButtonChosen) {
    struct Case { int op, answer; double want; int kind; };
    // The host's answer is turned into a number: for opYNMESSAGE and opYNCMESSAGE 6 gives 1, 7
    // gives -1 and 2 gives 0, while for opOCMESSAGE 1 gives 1 and 2 gives 0. `kind` is the box the
    // host must have been asked for.
    const Case cases[] = {
        {opYNMESSAGE, 6, 1, 3},   {opYNMESSAGE, 7, -1, 3},  {opYNMESSAGE, 2, 0, 3},
        {opYNCMESSAGE, 6, 1, 4},  {opYNCMESSAGE, 7, -1, 4}, {opYNCMESSAGE, 2, 0, 4},
        {opOCMESSAGE, 1, 1, 5},   {opOCMESSAGE, 2, 0, 5},
    };
    for (const Case& c : cases) {
        // The host adds to `boxes` on each call, so the list is emptied to make the size check
        // below count this case alone.
        dialogs.boxes.clear();
        dialogs.boxAnswers = {c.answer};
        // The operand 1 asks for the form that leaves a result; the statement forms in the next
        // test use 0.
        ASSERT_EQ(apply(args({text("Title"), text("Go on?")}), c.op, 1), 0) << c.op;
        EXPECT_EQ(reals(result()), std::vector<double>{c.want}) << c.op << " " << c.answer;
        EXPECT_TRUE(stackKept());
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].kind, c.kind);
        EXPECT_EQ(dialogs.boxes[0].caption, "Title");
        EXPECT_EQ(dialogs.boxes[0].text, "Go on?");
    }
}

// The statement forms show their box and leave nothing on the stack.
TEST_F(DialogBuiltins, StatementBoxesPopBoth) {
    // Relies on the box opcodes being consecutive: the kind the host sees is the distance from
    // opMESSAGE, which agrees with the kinds 3, 4 and 5 in the table of the previous test.
    for (int op = opMESSAGE; op <= opOCMESSAGE; ++op) {
        dialogs.boxes.clear();
        cAssembler a;
        auto& m = a.main();
        int guard = m.var("guard", 0);
        // 99 goes below the two box arguments. If the box left a value behind, or popped one too
        // many, the assignment to `guard` would not find 99 on top.
        m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(99));
        m.op(opPUSH_CONST, a.constString("Note")).op(opPUSH_CONST, a.constString("Saved")).op(op, 0);
        m.op(opASSIGN, guard).op(opEND);
        ASSERT_EQ(run(a), 0) << op;
        EXPECT_EQ(reals(var(guard)), std::vector<double>{99}) << op;
        ASSERT_EQ(dialogs.boxes.size(), 1u) << op;
        EXPECT_EQ(dialogs.boxes[0].kind, op - opMESSAGE);
    }
}

TEST_F(DialogBuiltins, BoxArgumentErrorsNameTheArgument) {
    struct Case { const char* what; int op, operand; bool arrayTitle, numberText, undefinedText; int want; const char* name; };
    // The last case has two faults at once, an array as title and a text never assigned. The
    // expected error is the one for "body", which fixes the order of the checks: the text comes
    // before the title.
    const Case cases[] = {
        {"array title", opMESSAGE, 0, true, false, false, errDimension, "title"},
        {"number as text", opMESSAGE, 0, false, true, false, errType, "body"},
        {"undefined text before the title's array", opYNMESSAGE, 1, true, false, true, errUndefined, "body"},
    };
    for (const Case& c : cases) {
        dialogs.boxes.clear();
        cAssembler a;
        auto& m = a.main();
        // The variables are declared to fit what each case stores in them, so the assignments
        // succeed and the error comes from the box itself.
        int title = m.var("title", typeString, c.arrayTitle ? 1 : 0), body = m.var("body", c.numberText ? typeNumeric : typeString);
        m.op(opLINE, 0);
        if (c.arrayTitle) textVec({"a", "b"})(a, m);
        else m.op(opPUSH_CONST, a.constString("T"));
        m.op(opASSIGN, title);
        // For the undefined case `body` is declared but never assigned, so the push below hands
        // the box a variable without a value.
        if (!c.undefinedText) m.op(opPUSH_CONST, c.numberText ? a.constReal(1) : a.constString("x")).op(opASSIGN, body);
        // The arguments are pushed as variables and not as constants, because the error has to
        // report a variable's name.
        m.op(opPUSH_VAR, title).op(opPUSH_VAR, body).op(c.op, c.operand).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
        EXPECT_STREQ(errorName(), c.name) << c.what;
        EXPECT_TRUE(dialogs.boxes.empty()) << c.what;
    }
}

// Without a host no box can be made: a question is an allocation failure, a plain box is left out.
TEST_F(DialogBuiltins, NoHostForBoxes) {
    h.executor().dialogs = nullptr;
    // The question has to leave a value and cannot get one, so it ends the run with an error; the
    // plain box below has no result to give, and its run ends with 0.
    EXPECT_EQ(apply(args({text("T"), text("x")}), opYNMESSAGE, 1), -errMemory);
    cAssembler a;
    auto& m = a.main();
    m.op(opLINE, 0).op(opPUSH_CONST, a.constString("T")).op(opPUSH_CONST, a.constString("x")).op(opMESSAGE).op(opEND);
    EXPECT_EQ(run(a), 0);
}

TEST_F(DialogBuiltins, MenuAnswersInTwoPhases) {
    // The scripted choice counts from 0 and the program's answer from 1: choice 2 is "Quit" and
    // comes back as 3. That leaves 0 free for a dismissed menu.
    dialogs.menuAnswers = {2};
    ASSERT_EQ(apply(args({real(10.7), real(-20), textVec({"Open", "Save", "Quit"})}), opMENU), 0);
    EXPECT_EQ(reals(result()), std::vector<double>{3});
    EXPECT_TRUE(stackKept());
    ASSERT_EQ(dialogs.menus.size(), 1u);
    // The position reaches the host as whole numbers, so 10.7 arrives as 10; a negative coordinate
    // is passed on unchanged.
    EXPECT_EQ(dialogs.menus[0].x, 10);
    EXPECT_EQ(dialogs.menus[0].y, -20);
    EXPECT_EQ(dialogs.menus[0].entries, (std::vector<std::string>{"Open", "Save", "Quit"}));
    // The menu runs a loop of its own, as a modal dialog does: once it has closed, the loop
    // hands control back to the driver, which calls again for the answer.
    bool closed = false;
    for (const auto& y : h.yields) closed |= y.result == execModalClosed;
    EXPECT_TRUE(closed);
    // The stored choice is back at 0 once the answer has been delivered, so nothing of this menu
    // is left for the next one.
    EXPECT_EQ(h.executor().popupChoice, 0);

    // Dismissed, and a single string as the only entry.
    dialogs.menus.clear();
    ASSERT_EQ(apply(args({real(0), real(0), text("Only")}), opMENU), 0);
    EXPECT_EQ(reals(result()), std::vector<double>{0});
    ASSERT_EQ(dialogs.menus.size(), 1u);
    EXPECT_EQ(dialogs.menus[0].entries, std::vector<std::string>{"Only"});
}

// A numeric-error warning pending from earlier in the line: the loop goes on at once, and the
// choice made is still the answer.
TEST_F(DialogBuiltins, MenuAfterANumericWarningKeepsTheChoice) {
    // Each product of two largest numbers overflows to infinity, and the difference of the two is
    // not a number. The result is discarded, so it is the pending warning and not a value that is
    // still there when the menu opens.
    const cPush infinityMinusInfinity = [](cAssembler&, cAsmFunction& f) {
        f.op(opPUSH_MAXNUM).op(opPUSH_MAXNUM).op(opMUL).op(opPUSH_MAXNUM).op(opPUSH_MAXNUM).op(opMUL);
        f.op(opSUB).op(opDISCARD);
    };
    dialogs.menuAnswers = {1};
    // The overflow of the first product is what the run reports at its end.
    EXPECT_EQ(apply(args({real(0), real(0), textVec({"a", "b"})}), opMENU, 0, infinityMinusInfinity), -errOverflow);
    // The run must not have stopped to wait at any point, or the choice could have been lost
    // between the two phases of the menu.
    for (const auto& y : h.yields) EXPECT_NE(y.result, execWaiting);
    // The values are checked although the run reported an error: choice 1 still arrives as 2.
    EXPECT_EQ(reals(result()), std::vector<double>{2});
    EXPECT_TRUE(stackKept());
}

TEST_F(DialogBuiltins, MenuArgumentErrors) {
    struct Case { const char* what; cPush push; int want; };
    // Each row breaks one argument: one missing, two of the wrong type, and two of the wrong
    // shape. The entries may be a single string or a vector, but not a table, and each coordinate
    // must be a scalar.
    const Case cases[] = {
        {"entries missing", args({real(0), real(0), none()}), errStack},
        {"numeric entries", args({real(0), real(0), real(1)}), errType},
        {"complex position", args({complexValue(1, 1), real(0), text("a")}), errType},
        {"entry table", args({real(0), real(0), textTable({{"a", "b"}})}), errDimension},
        {"position vector", args({real(0), vec({1, 2}), text("a")}), errDimension},
    };
    for (const Case& c : cases) {
        dialogs.menus.clear();
        EXPECT_EQ(apply(c.push, opMENU), -c.want) << c.what;
        // The arguments are checked before the host is asked, so a bad call shows no menu.
        EXPECT_TRUE(dialogs.menus.empty()) << c.what;
    }
}

TEST_F(DialogBuiltins, FileDialogs) {
    // Used for both the open and the save dialog. The filters are a table with one row per filter,
    // holding its label and its pattern.
    const cPush operands = args({text("Open data"), text("run.dat"),
                                 textTable({{"Data files", "*.dat"}, {"All files", "*.*"}})});
    dialogs.fileAnswers = {"/home/u/run.dat"};
    ASSERT_EQ(apply(operands, opFOPENDLG), 0);
    EXPECT_EQ(resultText(), "/home/u/run.dat");
    EXPECT_TRUE(stackKept());
    ASSERT_EQ(dialogs.fileAsks.size(), 1u);
    EXPECT_FALSE(dialogs.fileAsks[0].save);
    EXPECT_EQ(dialogs.fileAsks[0].caption, "Open data");
    EXPECT_EQ(dialogs.fileAsks[0].name, "run.dat");
    EXPECT_EQ(dialogs.fileAsks[0].filters, (std::vector<std::string>{"Data files", "*.dat", "All files", "*.*"}));
    // As with the menu, the dialog is modal, so the run must have handed control back once after
    // it closed.
    bool closed = false;
    for (const auto& y : h.yields) closed |= y.result == execModalClosed;
    EXPECT_TRUE(closed);

    // Cancelled: the empty name.
    ASSERT_EQ(apply(operands, opFSAVEDLG), 0);
    EXPECT_EQ(resultText(), "");
    // The open request from above is still first in `fileAsks`, so the save request is the last
    // one.
    EXPECT_TRUE(dialogs.fileAsks.back().save);

    struct Case { const char* what; cPush push; int want; };
    // The caption and the name must be single strings, and the filters a table even when there is
    // one filter: a plain pair of strings is refused with errDimension.
    const Case cases[] = {
        {"filters missing", args({text("c"), text("f"), none()}), errStack},
        {"numeric caption", args({real(1), text("f"), textTable({{"a", "*"}})}), errType},
        {"filter list of one dimension", args({text("c"), text("f"), textVec({"a", "*"})}), errDimension},
        {"name vector", args({text("c"), textVec({"f", "g"}), textTable({{"a", "*"}})}), errDimension},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, opFOPENDLG), -c.want) << c.what;
}

// A frame run for native code shows no menu and no dialog: 0 and the empty name, stack balanced.
TEST_F(DialogBuiltins, NoMenuOrDialogForNativeCode) {
    cAssembler a;
    auto& g = a.function("g");
    g.op(opLINE, 1).op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constReal(2))
        .op(opPUSH_CONST, a.constString("a")).op(opMENU).op(opRETURN_VALUE);
    // This function returns a string, so its result type is given; `g` returns a number and needs
    // none.
    auto& d = a.function("d", {}, typeString);
    d.op(opLINE, 2).op(opPUSH_CONST, a.constString("c")).op(opPUSH_CONST, a.constString("f"));
    textTable({{"a", "*"}})(a, d);
    d.op(opFOPENDLG).op(opRETURN_VALUE);
    // The two functions are called by number from the test itself; the main program never calls
    // them.
    const int gNumber = a.functionNumber(g), dNumber = a.functionNumber(d);
    a.main().op(opLINE, 0).op(opEND);
    h.start(a.build());
    // Answers are scripted although none should be used. If the host were asked, the menu would
    // return 1 and the dialog "/x", so the results 0 and "" show that it was not.
    dialogs.menuAnswers = {0};
    dialogs.fileAnswers = {"/x"};
    cExecutor& x = h.executor();
    ASSERT_EQ(x.callFunction(gNumber), 0);
    EXPECT_EQ(x.valueStack->peek()->data->realValue(), 0.0);
    ASSERT_EQ(x.callFunction(dNumber), 0);
    EXPECT_EQ(x.valueStack->peek()->data->stringValue().str(), "");
    EXPECT_TRUE(dialogs.menus.empty());
    EXPECT_TRUE(dialogs.fileAsks.empty());
    // callFunction leaves its result on the stack and peek does not remove it, so the test clears
    // both results.
    x.valueStack->clear();
}

TEST_F(DialogBuiltins, ParityTests) {
    struct Case { const char* what; cPush push; int op; std::vector<int> want; };
    // The tests work element by element and keep the shape. The sign does not matter, so -3 is
    // odd, and 0 counts as even. A complex number is accepted when its imaginary part is 0, as in
    // 3+0i; 1+1i below is an error.
    const Case cases[] = {
        {"ODD of a vector", vec({1, 2, -3, 0}), opODD, {1, 0, 1, 0}},
        {"EVEN of a vector", vec({1, 2, -3, 0}), opEVEN, {0, 1, 0, 1}},
        {"EVEN of a scalar", real(4), opEVEN, {1}},
        {"ODD of a real complex", complexValue(3, 0), opODD, {1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(apply(c.push, c.op), 0) << c.what;
        EXPECT_EQ(result()->type, typeBool) << c.what;
        EXPECT_EQ(bools(result()), c.want) << c.what;
        EXPECT_TRUE(stackKept()) << c.what;
    }
    EXPECT_EQ(apply(complexValue(1, 1), opODD), -errComplexIllegal);
    EXPECT_EQ(apply(text("1"), opEVEN), -errType);
    EXPECT_EQ(apply(none(), opEVEN), -errStack);
}

TEST_F(DialogBuiltins, ClockAndTime) {
    h.setClock(123456);
    ASSERT_EQ(apply(args({}), opCLOCK), 0);
    EXPECT_EQ(reals(result()), std::vector<double>{123456});
    EXPECT_TRUE(stackKept());

    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 126 and 11 stand for December 2026 and
    // print as "12" and "26". The one-digit day, hour, minute and second check the padding with
    // zeros.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 4;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    setLocalTimeSource([t] { return t; });
    const int32_t r = apply(args({}), opTIME);
    // The real clock is put back before the first assertion. A failing ASSERT leaves the test at
    // once, and the fixed time would then stay in place for later tests.
    setLocalTimeSource(nullptr);
    ASSERT_EQ(r, 0);
    EXPECT_EQ(resultText(), "12/04/26 09:05:03");
    EXPECT_TRUE(stackKept());
}

// A scratch folder with a sub-folder "sub" holding a 3 x 2 bitmap "pic.bmp".
class RunFolderBuiltins : public DialogBuiltins {
protected:
    std::string root;
    // The base SetUp runs first to attach the host. The process number in the folder name keeps
    // test processes running side by side apart, and the closing slash lets the tests append names
    // directly.
    void SetUp() override {
        DialogBuiltins::SetUp();
        root = std::string(::testing::TempDir()) + "runfolder_" + std::to_string(getpid()) + "/";
        std::filesystem::create_directories(root + "sub/deeper");
        writeBitmap(root + "sub/pic.bmp");
        // A file with the right extension and the wrong content, for the case where opening
        // succeeds but reading a bitmap does not.
        if (FILE* f = std::fopen((root + "sub/notabitmap.bmp").c_str(), "wb")) {
            std::fputs("text", f);
            std::fclose(f);
        }
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Appends the low `n` bytes of `v`, lowest byte first, as the bitmap format needs: 2835 is
    // 0x0B13 and becomes 13 0B 00 00 for n = 4.
    static void put(std::string& b, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(char((v >> (8 * i)) & 0xff));
    }
    // Top row (1,0,0) (0,1,0) (0,0,1); bottom row white, black, (0,0,2). Rows are stored bottom up.
    static void writeBitmap(const std::string& path) {
        std::string b = "BM";
        // The pixels start at byte 54, after a file header of 14 bytes and an information header
        // of 40. They take 24 bytes: three pixels of 3 bytes make 9, padded to 12 so that a row is
        // a multiple of four, times two rows.
        put(b, 54 + 24, 4); put(b, 0, 4); put(b, 54, 4);
        put(b, 40, 4); put(b, 3, 4); put(b, 2, 4); put(b, 1, 2); put(b, 24, 2);
        put(b, 0, 4); put(b, 24, 4); put(b, 2835, 4); put(b, 2835, 4); put(b, 0, 4); put(b, 0, 4);
        // Each pixel is stored as blue, green, red, so (1,0,0) is written 0, 0, 1. The last three
        // bytes of a row are padding.
        const unsigned char rows[2][12] = {{255, 255, 255, 0, 0, 0, 2, 0, 0, 0, 0, 0},
                                          {0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0}};
        for (const auto& row : rows) b.append(reinterpret_cast<const char*>(row), 12);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(b.data(), 1, b.size(), f);
        std::fclose(f);
    }
    // DIRECTORY name from the folder `from`; the loop's result and the run folder afterwards.
    int32_t directory(const std::string& from, const char* name, std::string* folder) {
        cAssembler a;
        auto& m = a.main();
        int d = m.var("d", typeString);
        m.op(opLINE, 0);
        // A null `name` leaves `d` unassigned, which gives the undefined case. An empty string is
        // a different case, since it is assigned.
        if (name) m.op(opPUSH_CONST, a.constString(name)).op(opASSIGN, d);
        m.op(opPUSH_VAR, d).op(opDIRECTORY).op(opEND);
        cExModule* module = a.build();
        h.start(module, from.c_str());
        module->functions[0]->stepStatus = 0;
        const int32_t r = h.run();
        *folder = h.executor().runText.str();
        return r;
    }
};

TEST_F(RunFolderBuiltins, DirectorySetsTheRunFolderOnly) {
    const std::string cwd = std::filesystem::current_path().string();
    struct Case { const char* what; std::string name; int32_t want; std::string folder; bool defined = true; };
    // A folder that is accepted ends in a slash, whether or not the name did. Backslashes become
    // slashes and the drive "d:" is dropped. When the name is refused the run folder stays at
    // `root`.
    const Case cases[] = {
        {"relative", "sub", 0, root + "sub/"},
        {"relative with a backslash", "sub\\deeper\\", 0, root + "sub/deeper/"},
        {"rooted", root + "sub", 0, root + "sub/"},
        {"with a drive", "d:" + root + "sub\\deeper", 0, root + "sub/deeper/"},
        {"missing folder", "nowhere", -errPathNotFound, root},
        {"a file, not a folder", "sub/pic.bmp", -errPathNotFound, root},
        {"empty name", "", -errPathNotFound, root},
        {"undefined name", "", -errUndefined, root, false},
    };
    for (const Case& c : cases) {
        std::string folder;
        EXPECT_EQ(directory(root, c.defined ? c.name.c_str() : nullptr, &folder), c.want) << c.what;
        EXPECT_EQ(folder, c.folder) << c.what;
        if (c.want != 0) {
            EXPECT_STREQ(errorName(), "d") << c.what;
        }
    }
    // The process keeps its own working folder: relative names are resolved against the run
    // folder, which belongs to the executor.
    EXPECT_EQ(std::filesystem::current_path().string(), cwd);

    // A NUL byte would cut the name the file system sees to the existing "sub".
    cAssembler a;
    auto& m = a.main();
    const int name = a.constString("subXjunk");
    m.op(opLINE, 0).op(opPUSH_CONST, name).op(opDIRECTORY).op(opEND);
    cExModule* module = a.build();
    // The constant gets its eight bytes after the build: "sub", a NUL and "junk". The length is
    // passed because a plain C string would end after "sub".
    module->constants[name]->data->setString(cString("sub\0junk", 8));
    h.start(module, root.c_str());
    module->functions[0]->stepStatus = 0;
    EXPECT_EQ(h.run(), -errPathNotFound);
    EXPECT_EQ(h.executor().runText.str(), root);
}

TEST_F(RunFolderBuiltins, BitmapReadsFromTheRunFolder) {
    cAssembler a;
    auto& m = a.main();
    int pic = m.var("pic", typeNumeric, 2);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constString("sub")).op(opDIRECTORY);
    // The name has no extension, yet "pic" must find "pic.bmp", and it must be looked for in the
    // folder set by the DIRECTORY step just before.
    m.op(opPUSH_CONST, a.constString("pic")).op(opBITMAP).op(opASSIGN, pic).op(opEND);
    cExModule* module = a.build();
    h.start(module, root.c_str());
    module->functions[0]->stepStatus = 0;
    ASSERT_EQ(h.run(), 0);
    const cVar* v = var(pic);
    ASSERT_EQ(v->rank, 2);
    // Rows come first: the 3 x 2 picture becomes two rows of three columns.
    EXPECT_EQ(sizes(v), (std::vector<uint32_t>{2, 3}));
    std::vector<double> top, bottom;
    for (uint32_t j = 0; j < 3; ++j) {
        top.push_back(v->data->elementValue(0)->realAt(j));
        bottom.push_back(v->data->elementValue(1)->realAt(j));
    }
    // A pixel becomes red * 65536 + green * 256 + blue, so (1,0,0) is 65536 and white is 16777215.
    // Row 0 is the top of the picture, although the file stores the bottom row first.
    EXPECT_EQ(top, (std::vector<double>{65536, 256, 1}));
    EXPECT_EQ(bottom, (std::vector<double>{16777215, 0, 2}));

    struct Case { const char* what; cPush push; int want; };
    const std::string absolute = root + "sub/pic.bmp";
    const Case cases[] = {
        {"empty name", text(""), errFileOpen},
        {"no such file", text("missing"), errFileOpen},
        {"not a bitmap", text("sub/notabitmap.bmp"), errFileOpen},
        {"a number", real(1), errType},
        {"a vector of names", textVec({"a", "b"}), errDimension},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, opBITMAP), -c.want) << c.what;
    // A full path does not depend on the run folder, so it works without a DIRECTORY step.
    ASSERT_EQ(apply(text(absolute.c_str()), opBITMAP), 0);
    EXPECT_EQ(sizes(result()), (std::vector<uint32_t>{2, 3}));
    // A name whose letter case differs finds the one file that matches it.
    const std::string otherCase = root + "sub/PIC.BMP";
    ASSERT_EQ(apply(text(otherCase.c_str()), opBITMAP), 0);
    EXPECT_EQ(sizes(result()), (std::vector<uint32_t>{2, 3}));
}
}  // namespace
