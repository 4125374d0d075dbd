// Modules and module lists: paths and names, chains of same-file instances with their
// hand-over, the list section, module files loaded, created and saved, and link tables.
#include "programFixture.h"

#include "progfile/programPaths.h"
#include "util/cFileStream.h"

// Exercises module lists and module files on disk: resolving paths, deriving names, sharing one
// loaded file between entries, saving, reopening and refusing damaged input. writeLibrary compiles
// a small program and stores it as a library, which other tests then load for its code. Tests that
// load modules by relative path name the program first, because its folder is the base for those
// paths. Results are read from flags, resolved modules, code pointers and the bytes of the files.
struct modulesTest : programFixture {
    // A library with a function f, written by a second program window.
    void writeLibrary(const std::string& path) {
        cProgEditor* text = makeEditor(0);
        cProgEditor* hidden = makeEditor(0);
        cRecordingDocument r, d;
        {
            // Lives in its own block so that it is destroyed before the two editors it was given,
            // which are deleted afterwards.
            cProgramFiles lib(&host, text, hidden, &r, &d);
            setText(text, {"FUNCTION f(x)", "\x10\x13RETURN x + 1", "PRINT f(1)"});
            lib.code = new cProc(&lib.programModule, &lib.programModule);
            // The file set and its program module share one cProc; both pointers have to be set
            // before the library is created.
            lib.programModule.code = lib.code;
            cMessageLog log;
            ASSERT_GE(lib.code->compile(text, &log, nullptr, nullptr), 0);
            ASSERT_NE(lib.code->compiledModule, nullptr);
            lib.libraryFile.setPath(path.c_str());
            ASSERT_TRUE(lib.createLibrary());
        }
        delete text;
        delete hidden;
    }
};

TEST_F(modulesTest, PathsAndNames) {
    cModuleList list(&host, &files->programModule, false, 1700);
    list.directory = "/w/";
    EXPECT_EQ(list.resolvePath("lib/solver.cav"), "/w/lib/solver.cav");
    // Backslashes are turned into slashes, so names stored in either style lead to the same file.
    EXPECT_EQ(list.resolvePath("lib\\solver.cav"), "/w/lib/solver.cav");
    EXPECT_EQ(list.resolvePath("../common/m.cav"), "/common/m.cav");
    list.directory = "/w/a/b/";
    // The two ".." steps take "/w/a/b/" back to "/w/", and the "." step drops out.
    EXPECT_EQ(list.resolvePath("../../x/./m.cav"), "/w/x/m.cav");
    // Four steps up from a folder three levels deep: the surplus one stops at the root.
    EXPECT_EQ(list.resolvePath("../../../../x/m.cav"), "/x/m.cav");
    EXPECT_EQ(list.resolvePath("/lib/solver.cav"), "/lib/solver.cav");
    // A drive letter makes the path absolute, so the list's directory is not put in front.
    EXPECT_EQ(list.resolvePath("D:\\x.cav"), "D:/x.cav");
    list.directory = "/w/";
    EXPECT_EQ(list.makeRelative("/w/sub/m.cav"), "sub/m.cav");
    EXPECT_EQ(list.makeRelative("/w/m.cav"), "m.cav");
    // A file outside the folder keeps its full path; no ".." steps are made up for it.
    EXPECT_EQ(list.makeRelative("/other/m.cav"), "/other/m.cav");
    // Here the first argument is a file, and its folder is the base.
    EXPECT_EQ(relativeFileName("/w/t.cav", "/w/in.txt"), "in.txt");
    EXPECT_EQ(relativeFileName("/w/t.cav", "/w/data/in.txt"), "data/in.txt");
    EXPECT_EQ(relativeFileName("/w/t.cav", "/in.txt"), "/in.txt");
    // Folders are compared with case, so "/W/" is not "/w/".
    EXPECT_EQ(relativeFileName("/w/t.cav", "/W/in.txt"), "/W/in.txt");

    struct { const char* file; const char* name; } names[] = {
        {"3d-plot.cav", "3d"}, {"__init.cav", "__init"}, {"-x.cav", "x"}, {"--.cav", "???"},
        {"abcdefghijklmnopqrst.cav", "abcdefghijklmnop"}};
    for (auto& c : names) {
        cModule m(nullptr, c.file, nullptr, 0, &host);
        m.deriveName();
        EXPECT_EQ(m.name.str(), c.name) << c.file;
    }
    // A name that was given wins over the file name and just loses its trailing blank.
    cModule kept("Mine ", "3d-plot.cav", nullptr, 0, &host);
    kept.deriveName();
    EXPECT_EQ(kept.name.str(), "Mine");
    cModule inLib(nullptr, "lib\\solver.cav", &files->programModule, 0, &host);
    files->moduleList->directory = "/w/";
    // The directory was set after the module was built, so folder() has to work the path out when
    // called and not keep an earlier result.
    EXPECT_EQ(inLib.folder(), "/w/lib/");
}

TEST_F(modulesTest, LibraryInstancesShareOneLoad) {
    writeLibrary(dir + "lib.clb");
    name("t.cav");
    cModuleList& list = *files->moduleList;
    ASSERT_TRUE(list.insert(0, nullptr, nullptr));
    // Giving an entry a file also loads it and, as it has no name yet, derives "lib" from the file
    // name.
    list.setFile(0, "lib.clb");
    cModule* first = list.at(0);
    EXPECT_EQ(first->name.str(), "lib");
    EXPECT_EQ(first->flags & (moduleLoaded | moduleLibrary), moduleLoaded | moduleLibrary);
    ASSERT_NE(first->compiledModule(), nullptr);

    // The file is gone: a second instance can only join the first.
    std::filesystem::remove(dir + "lib.clb");
    ASSERT_TRUE(list.insert(1, "Second", nullptr));
    list.setFile(1, "lib.clb");
    cModule* second = list.at(1);
    EXPECT_EQ(second->resolvedModule(), first);
    // The joined entry has no code of its own. Reach code through resolvedModule(), or an instance
    // will look as if it had none.
    EXPECT_EQ(second->code, nullptr);

    // Link tables name both entries; only the first has tables of its own.
    setText(ed, {"print 1"});
    compile();
    ASSERT_TRUE(files->programModule.prepareLinkTables(true));
    cExModule* program = files->code->compiledModule;
    ASSERT_EQ(program->linkedCount, 2);
    EXPECT_EQ(program->linkedModules[0], first);
    EXPECT_EQ(program->linkedModules[1], second);

    // Deleting the first hands its code (and editor and tab) to the second.
    cExModule* shared = first->compiledModule();
    first->editor = makeEditor(0);
    first->tab = 3;
    host.log.clear();
    list.remove(0);
    EXPECT_EQ(list.at(0), second);
    EXPECT_EQ(second->compiledModule(), shared);
    EXPECT_NE(second->editor, nullptr);
    EXPECT_EQ(second->tab, 3);
    // The second entry now heads the chain and resolves to itself.
    EXPECT_EQ(second->resolvedModule(), second);
    EXPECT_TRUE(host.logged("tab lib -> Second"));
    // The program's link table must lose the removed entry too, or it would keep a pointer to a
    // deleted module.
    EXPECT_EQ(program->linkedCount, 1);
}

TEST_F(modulesTest, ProgramsOwnFileBecomesAnInstance) {
    setText(ed, {"print 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    ASSERT_TRUE(files->moduleList->insert(0, nullptr, nullptr));
    files->moduleList->setFile(0, "t.cav");
    // An entry naming the program's own file joins the program module instead of loading a second
    // copy, so nothing is left to compile for it.
    EXPECT_EQ(files->moduleList->at(0)->resolvedModule(), &files->programModule);
    EXPECT_EQ(files->moduleList->nextToCompile(), nullptr);
}

TEST_F(modulesTest, SavedModulesReopen) {
    setText(ed, {"print 1"});
    name("t.cav");
    ASSERT_TRUE(files->moduleList->insert(0, "One", "one.cav"));
    ASSERT_TRUE(files->moduleList->insert(1, "Two", "sub/two.cav"));
    ASSERT_TRUE(files->saveProgram());
    // Saving the program stores the list with it and clears its changed flag.
    EXPECT_FALSE(files->moduleList->changed);
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    ASSERT_EQ(back.moduleList->count, 2);
    EXPECT_EQ(back.moduleList->at(0)->name.str(), "One");
    EXPECT_EQ(back.moduleList->at(1)->fileName->fullName().str(), "sub/two.cav");
    // The file keeps the relative name; the full path is worked out from the list's directory on
    // reading.
    EXPECT_EQ(back.moduleList->resolvedPathOf(1), dir + "sub/two.cav");
    // The parent is set to the module of the file set doing the reading, not to that of the one
    // that saved.
    EXPECT_EQ(back.moduleList->at(1)->parent, &back.programModule);

    // A section with the count 0 and nothing after it, as older files store it.
    const std::string path = dir + "section.bin";
    {
        cFileStream s(path.c_str(), 'w');
        putU8(s, 0xA0);
        s.writeCString("/stored/");
        putI16(s, 0);
        s.close();
    }
    cModuleList list(&host, &files->programModule, false, 1700);
    cFileStream r(path.c_str(), 'r');
    ASSERT_TRUE(list.read(r, false));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.directory, "/stored/");
    r.seek(0);
    ASSERT_TRUE(list.read(r, true));
    EXPECT_EQ(list.directory, dir);   // Auto: the program's folder, whatever was stored
    r.close();
    // A negative count or a count the bytes cannot hold is refused.
    for (int16_t n : {int16_t(-1), int16_t(500)}) {
        cFileStream w(path.c_str(), 'w');
        putU8(w, 0xA0);
        w.writeCString("/x/");
        putI16(w, n);
        w.close();
        cFileStream rr(path.c_str(), 'r');
        EXPECT_FALSE(list.read(rr, false)) << n;
        rr.close();
    }
}

TEST_F(modulesTest, ModuleFilesLoadCreateAndSave) {
    name("t.cav");
    // A stand-alone Report is not a module.
    report.text = "r";
    files->reportFile.setPath((dir + "r.rep").c_str());
    ASSERT_TRUE(files->saveReportAs());
    cModuleList& list = *files->moduleList;
    ASSERT_TRUE(list.insert(0, "R", "r.rep"));
    EXPECT_FALSE(list.at(0)->load(dir + "r.rep", &list));

    // A new module file, then its text saved: code only at the compiled mark.
    ASSERT_TRUE(list.insert(1, "New", "new.cav"));
    cModule* m = list.at(1);
    ASSERT_TRUE(m->createFile());
    EXPECT_TRUE(m->flags & moduleLoaded);
    cProgEditor* text = makeEditor(0);
    m->editor = text;
    ASSERT_TRUE(readProgramText(dir + "new.cav", text, true));
    // A freshly created module file can be read as a program and holds no lines.
    EXPECT_EQ(text->text().lineCount(), 0);
    setText(text, {"FUNCTION g(y)", "\x10\x13RETURN 2 * y"});
    m->code = new cProc(m, m);
    cMessageLog log;
    ASSERT_GE(m->code->compile(text, &log, nullptr, nullptr), 0);
    ASSERT_NE(m->compiledModule(), nullptr);
    // Code is stored just while the undo position equals the compiled mark. The mark is set by
    // hand here to say that the text is unchanged since its compile.
    text->undoRing().compiledMark = text->undoRing().current;
    ASSERT_TRUE(m->save());
    EXPECT_TRUE(host.logged("status Module saved"));
    EXPECT_TRUE(exists(dir + "new.cbk"));
    // The save must leave no work file behind beside the module and its backup.
    EXPECT_FALSE(exists(dir + "new.$$$"));
    cProgFileHeader h;
    {
        cFileStream s((dir + "new.cav").c_str(), 'r');
        ASSERT_TRUE(h.read(s));
    }
    // An offset other than 0 tells that the file carries code.
    EXPECT_NE(h.codeOffset, 0u);
    // Kept for two uses: the next save must turn exactly these bytes into the backup, and they are
    // written back later to load a file with code.
    const auto firstSave = fileBytes(dir + "new.cav");

    // Changed after its compile: no code.
    text->undoRing().compiledMark = -1;
    ASSERT_TRUE(m->save());
    {
        cFileStream s((dir + "new.cav").c_str(), 'r');
        ASSERT_TRUE(h.read(s));
    }
    EXPECT_EQ(h.codeOffset, 0u);
    EXPECT_EQ(fileBytes(dir + "new.cbk"), firstSave);

    // Loaded back: a program file with code read as its module.
    cModule loaded(nullptr, "new.cav", &files->programModule, 1700, &host);
    {
        cFileStream s((dir + "new.cav").c_str(), 'w');
        // The second save left a file without code, so the bytes of the first are restored before
        // loading.
        s.write(firstSave.data(), firstSave.size());
        s.close();
    }
    EXPECT_TRUE(loaded.load(dir + "new.cav", &list));
    EXPECT_NE(loaded.compiledModule(), nullptr);
    EXPECT_TRUE(loaded.flags & moduleLoaded);

    // A backup that cannot be made: the module file is left as it is.
    std::filesystem::create_directories(dir + "dir.cav/inside");
    ASSERT_TRUE(list.insert(2, "D", "dir.cav"));
    cModule* d = list.at(2);
    // The module was never loaded from a file, so the flag is set by hand.
    d->flags |= moduleLoaded;
    d->editor = makeEditor(0);
    script.box().textContains("Unable to save module " + dir + "dir.cav   ").captionIs("Cavorin");
    EXPECT_FALSE(d->save());
    EXPECT_TRUE(std::filesystem::is_directory(dir + "dir.cav/inside"));
}

TEST_F(modulesTest, AskSaveAndNextToCompile) {
    name("t.cav");
    cModuleList& list = *files->moduleList;
    ASSERT_TRUE(list.insert(0, "A", "a.cav"));
    ASSERT_TRUE(list.insert(1, "B", "b.cav"));
    cModule* a = list.at(0);
    cProgEditor* aText = makeEditor(0);
    a->editor = aText;
    setText(aText, {"x = 1"});
    // No undo position equals -1, so the text counts as modified.
    aText->undoRing().savedMark = -1;
    ASSERT_TRUE(aText->isModified());
    script.box().textContains("Module " + dir + "a.cav has been changed.\nSave before closing?   ").answer(idCancel);
    // Cancel gives false, and the caller must then not close the module.
    EXPECT_FALSE(a->askSave());
    script.box().answer(idNo);
    // No gives true: closing may go on although the text was not saved.
    EXPECT_TRUE(list.askSaveTree(a));
    EXPECT_EQ(list.nextToCompile(), a);
    // The first entry cannot go up nor the last one down; both calls leave the order as it is.
    list.moveUp(0);
    list.moveDown(1);
    EXPECT_EQ(list.at(0), a);
}

TEST_F(modulesTest, DamagedModuleFilesLoadNothing) {
    writeLibrary(dir + "lib.clb");
    name("t.cav");
    const auto good = fileBytes(dir + "lib.clb");
    cModuleList& list = *files->moduleList;
    // Every truncation, and every byte of the header and the list section changed, loads
    // without a crash; a cut file never yields code.
    for (size_t n = 0; n < good.size(); ++n) {
        writeBytes(dir + "cut.clb", std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        cModule m(nullptr, "cut.clb", &files->programModule, 1700, &host);
        const bool ok = m.load(dir + "cut.clb", &list);
        // Checks the code as well as the result, since a failed load must not leave a partly read
        // module behind.
        EXPECT_FALSE(ok || m.compiledModule()) << n;
    }
    for (size_t i = 0; i < std::min<size_t>(good.size(), 120); ++i) {
        auto bad = good;
        // Flipping all eight bits makes sure that the byte differs from the one before.
        bad[i] ^= 0xFF;
        writeBytes(dir + "bad.clb", bad);
        cModule m(nullptr, "bad.clb", &files->programModule, 1700, &host);
        // The result is not checked, because a file with one changed byte may still load; the
        // point is that the call returns.
        m.load(dir + "bad.clb", &list);
    }
}
