// Executables, libraries, stand-alone documents and input files as a program window writes them.
#include "programFixture.h"

#include "player/playerRun.h"
#include "progfile/backupFiles.h"

namespace {
uint32_t at32(const std::vector<uint8_t>& b, size_t i) { return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24; }

std::string run(const std::string& path) {
    cPlayerOptions o;
    o.file = path;
    std::string out;
    char* buffer = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    FILE* err = std::tmpfile();
    int status = runPlayer(o, f, err);
    std::fclose(f);
    out.assign(buffer, size);
    std::free(buffer);
    std::rewind(err);
    int c;
    while ((c = std::fgetc(err)) != EOF) out += char(c);
    std::fclose(err);
    return std::to_string(status) + ":" + out;
}
}  // namespace

struct familyFilesTest : programFixture {};

TEST_F(familyFilesTest, LibraryAndExecutableLayouts) {
    setText(ed, {"x = 6 * 7", "print x"});
    name("run.cav");
    compile();
    make();
    files->libraryFile.setPath((dir + "run.clb").c_str());
    files->executableFile.setPath((dir + "run.cex").c_str());
    host.vertical = true;
    ASSERT_TRUE(files->createLibrary());
    auto lib = fileBytes(dir + "run.clb");
    ASSERT_GE(lib.size(), 72u);
    EXPECT_EQ(lib[0], 0xBB);
    EXPECT_EQ(lib[1], 0xBB);
    EXPECT_EQ(at32(lib, 40), 0u);   // flags
    EXPECT_EQ(at32(lib, 48), 0u);   // text offset
    EXPECT_EQ(at32(lib, 52), 72u);  // the module list follows the header
    EXPECT_EQ(lib[72], 0xA0);
    EXPECT_EQ(lib[at32(lib, 56)], 0x0B);

    host.showsReport = true;
    ASSERT_TRUE(files->createExecutable());
    auto exe = fileBytes(dir + "run.cex");
    EXPECT_EQ(exe[0], 0xAA);
    EXPECT_EQ(std::vector<uint8_t>(exe.begin() + 40, exe.begin() + 48),
              (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(at32(exe, 48), 0u);
    EXPECT_EQ(at32(exe, 60), 0u);
    EXPECT_FALSE(exists(dir + "run~.cex"));
    ASSERT_TRUE(files->createExecutable());
    EXPECT_EQ(fileBytes(dir + "run~.cex"), exe);
    EXPECT_FALSE(exists(dir + "run.$$$"));

    // The player runs what was written: the executable's code and the program file's text.
    EXPECT_EQ(run(dir + "run.cex"), "0:42 ");
    ASSERT_TRUE(files->saveProgram());
    EXPECT_EQ(run(dir + "run.cav"), "0:42 ");
}

TEST_F(familyFilesTest, ExecutableCarriesItsModules) {
    // The library: a function of one parameter, written by a window of its own.
    {
        cProgEditor* text = makeEditor(0);
        cProgEditor* hidden = makeEditor(0);
        cRecordingDocument r, d;
        {
            cProgramFiles lib(&host, text, hidden, &r, &d);
            setText(text, {"FUNCTION f(x)", "\x10\x13RETURN 10 * x", "PRINT f(1)"});
            lib.code = new cProc(&lib.programModule, &lib.programModule);
            lib.programModule.code = lib.code;
            cMessageLog log;
            ASSERT_GE(lib.code->compile(text, &log, nullptr, nullptr), 0);
            lib.libraryFile.setPath((dir + "lib.clb").c_str());
            ASSERT_TRUE(lib.createLibrary());
        }
        delete text;
        delete hidden;
    }
    setText(ed, {"y = lib.f(4)", "PRINT y"});
    name("main.cav");
    ASSERT_TRUE(files->moduleList->insert(0, nullptr, nullptr));
    files->moduleList->setFile(0, "lib.clb");
    ASSERT_NE(files->moduleList->at(0)->compiledModule(), nullptr);
    compile();
    make();
    files->executableFile.setPath((dir + "main.cex").c_str());
    ASSERT_TRUE(files->createExecutable());
    ASSERT_TRUE(files->saveProgram());
    // The executable runs with the library's code inside it; the program file finds the library.
    EXPECT_EQ(run(dir + "main.cex"), "0:40 ");
    EXPECT_EQ(run(dir + "main.cav"), "0:40 ");
    std::filesystem::remove(dir + "lib.clb");
    EXPECT_EQ(run(dir + "main.cex"), "0:40 ");
}

TEST_F(familyFilesTest, PlayerCompilesAModuleSavedWithoutCode) {
    // A module saved as a program file before it was ever compiled: only its text is there.
    auto writeModule = [&](const std::vector<std::string>& text) {
        cProgEditor* t = makeEditor(0);
        cProgEditor* hidden = makeEditor(0);
        cRecordingDocument r, d;
        {
            cProgramFiles mod(&host, t, hidden, &r, &d);
            setText(t, text);
            mod.programFile.setPath((dir + "wave.cav").c_str());
            ASSERT_TRUE(mod.saveProgram());
        }
        delete t;
        delete hidden;
    };
    writeModule({"FUNCTION twice(x)", "\x10\x13RETURN 2 * x"});
    setText(ed, {"PRINT wave.twice(21)"});
    name("main.cav");
    ASSERT_TRUE(files->moduleList->insert(0, nullptr, nullptr));
    files->moduleList->setFile(0, "wave.cav");
    ASSERT_EQ(files->moduleList->at(0)->compiledModule(), nullptr);
    compile();
    ASSERT_TRUE(files->saveProgram());
    // The player compiles the module from its text, as Make does, and runs the program with it.
    EXPECT_EQ(run(dir + "main.cav"), "0:42 ");
    // The module's compile errors are reported as the message pane shows them, naming the module.
    writeModule({"FUNCTION twice(x)", "\x10\x13RETURN 2 *"});
    EXPECT_EQ(run(dir + "main.cav"), "1:wave - Error (line 2): Incomplete instruction\n");
    // A module file that is gone is named, as Make names it, before anything runs.
    std::filesystem::remove(dir + "wave.cav");
    EXPECT_EQ(run(dir + "main.cav"), "1:Unable to open module " + dir + "wave.cav\n");
}

TEST_F(familyFilesTest, UncompiledModuleIsNamedOnce) {
    setText(ed, {"print 1"});
    name("run.cav");
    compile();
    ASSERT_TRUE(files->moduleList->insert(0, "Broken", nullptr));
    cModule* m = files->moduleList->at(0);
    m->code = new cProc(m, m);
    files->executableFile.setPath((dir + "run.cex").c_str());
    script.box().textContains("Module Broken is not compiled.").captionIs("Cavorin");
    EXPECT_FALSE(files->createExecutable());
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_FALSE(exists(dir + "run.cex"));
}

TEST_F(familyFilesTest, StandaloneDocumentsAndRtf) {
    report.text = "report body";
    files->reportFile.setPath((dir + "r.rep").c_str());
    ASSERT_TRUE(files->saveReportAs());
    auto rep = fileBytes(dir + "r.rep");
    EXPECT_EQ(rep[0], 0xAA);
    EXPECT_EQ(std::vector<uint8_t>(rep.begin() + 40, rep.begin() + 44), (std::vector<uint8_t>{0x67, 0, 0, 0}));
    EXPECT_EQ(rep[72], 0xD2);
    EXPECT_TRUE(host.logged("status Document saved"));

    files->reportFile.setPath((dir + "r.RTF").c_str());
    ASSERT_TRUE(files->saveReportAs());
    auto rtf = fileBytes(dir + "r.RTF");
    EXPECT_EQ(std::string(rtf.begin(), rtf.end()), "{\\rtf1 report body}");

    // A stand-alone document opens as a document of its own.
    report.text.clear();
    cProgramFiles doc(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(doc.openFile(dir + "r.rep"));
    EXPECT_EQ(report.text, "report body");
    EXPECT_EQ(doc.header.flags & headerStandalone, unsigned(headerStandalone));

    // The Draft keeps its text in its own file.
    draft.text = "draft body";
    files->draftFile.setPath((dir + "d.drf").c_str());
    ASSERT_TRUE(files->saveDraftAs());
    EXPECT_EQ(fileBytes(dir + "d.drf")[72], 0xD2);

    // A target that cannot be opened.
    files->draftFile.setPath((dir + "no/such/d.drf").c_str());
    script.box().textContains("Unable to open d.drf").captionIs("Draft");
    EXPECT_FALSE(files->saveDraftAs());
}

TEST_F(familyFilesTest, InputFiles) {
    writeBytes(dir + "in.txt", {'1', ' ', '2', '\r', '\n', 'a', 'b', '\r', '\n'});
    files->inputEditor = makeEditor(1);
    files->inputFile.setPath((dir + "old").c_str());   // no extension: the dialog starts on *.txt
    script.fileOpen().answer(dir + "in.txt", 1);
    ASSERT_TRUE(files->openInputFile());
    EXPECT_EQ(textOf(files->inputEditor), (std::vector<std::string>{"1 2", "ab"}));
    EXPECT_EQ(files->inputFile.fullName().str(), dir + "in.txt");
    EXPECT_EQ(script.dialogs().files().back().title, "Open Input File");
    EXPECT_EQ(script.dialogs().files().back().initialName, dir + "*.txt");

    // Saved with LF line ends and a "~" backup of the file before.
    ASSERT_TRUE(files->saveInputFile());
    auto saved = fileBytes(dir + "in.txt");
    EXPECT_EQ(std::string(saved.begin(), saved.end()), "1 2\nab\n");
    EXPECT_EQ(fileBytes(dir + "in~.txt").size(), 9u);
    EXPECT_TRUE(host.logged("status Input file saved"));

    // A file that does not exist changes nothing.
    script.fileOpen().answer(dir + "none.txt", 1);
    script.box().textContains("File " + dir + "none.txt does not exist!    ").captionIs("Cavorin");
    EXPECT_FALSE(files->openInputFile());
    EXPECT_EQ(textOf(files->inputEditor), (std::vector<std::string>{"1 2", "ab"}));
}
