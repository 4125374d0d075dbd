// Program files end to end: the exact bytes of a saved program, the backup protocol through
// failures, Retry and Cancel, reading back every section, and recovery from damage.
#include "programFixture.h"

#include "interp/cExModule.h"
#include "progfile/backupFiles.h"
#include "util/cFileStream.h"

namespace {
// The length prefix is two bytes, low byte first, and leaves out the closing zero. "[1700]"
// becomes 06 00, six characters and 00, nine bytes; an empty string becomes three zero bytes.
std::vector<uint8_t> str(const std::string& s) {
    std::vector<uint8_t> out{uint8_t(s.size()), uint8_t(s.size() >> 8)};
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
    return out;
}
void add(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }
void u32(std::vector<uint8_t>& to, uint32_t v) {
    for (int i = 0; i < 4; ++i) to.push_back(uint8_t(v >> (8 * i)));
}
// Reads what u32 writes. The top byte is made unsigned before its shift because 0x80 or more
// shifted by 24 does not fit a signed int. The caller must keep i + 3 inside the vector.
uint32_t at32(const std::vector<uint8_t>& b, size_t i) { return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | uint32_t(b[i + 3]) << 24; }
}  // namespace

struct programFileTest : programFixture {};

TEST_F(programFileTest, SavedProgramHasTheExactLayout) {
    setText(ed, {"x = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    std::vector<uint8_t> expect{0xAA, 0xAA};
    add(expect, str("Cavorin"));
    add(expect, str("[WIN32]"));
    add(expect, str("[1700]"));
    add(expect, str("[1703]"));
    // The signature takes 2 bytes, the two seven-character strings 10 each and the two version
    // tags 9 each: 2 + 10 + 10 + 9 + 9 = 40. The fixed positions used in the other tests count on
    // this.
    ASSERT_EQ(expect.size(), 40u);
    // The flags start at byte 40, low byte first, so flag 0x100 is bit 0 of byte 41. These eight
    // bytes end at 48, where the offsets begin.
    add(expect, {0x43, 0, 0, 0, 0, 0, 0x0A, 0});
    // The header ends at 40 + 8 + 6 * 4 = 72. The empty input path takes 3 bytes, the Report 4 and
    // the Draft 1, so the text starts at 80.
    const uint32_t textAt = 72 + 3 + 4 + 1;
    // The text record has seven bytes before the five characters of "x = 1", which puts the module
    // list at 92.
    const uint32_t listAt = textAt + 12;
    u32(expect, textAt);
    u32(expect, listAt);
    // A zero offset stands for an absent section. This program was not compiled and its Extra text
    // is empty, so the offsets at 56 and 60 are both zero.
    u32(expect, 0);
    u32(expect, 0);
    u32(expect, 0);
    u32(expect, 0);
    add(expect, {0, 0, 0});                 // no input file
    add(expect, {0xD0, 0, 0, 0, 0xD1});     // the doubles' Report and Draft format
    add(expect, {0x0B, 0x02, 0x0F, 0x01, 0x00, 0x05, 0x00, 'x', ' ', '=', ' ', '1'});
    // The module list begins here. It holds the program's folder, so the expected bytes depend on
    // where the test runs and have to be built at run time.
    expect.push_back(0xA0);
    add(expect, str(dir));
    add(expect, {0, 0, 0x0B, 0});
    EXPECT_EQ(fileBytes(dir + "t.cav"), expect);
    EXPECT_TRUE(host.logged("status Program saved"));
    EXPECT_TRUE(host.logged("saved " + dir + "t.cav"));
    EXPECT_FALSE(exists(dir + "t.cbk"));
    EXPECT_FALSE(exists(dir + "t.$$$"));
}

TEST_F(programFileTest, BackupKeepsTheVersionBefore) {
    setText(ed, {"x = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    EXPECT_FALSE(exists(dir + "t.cbk"));
    const auto first = fileBytes(dir + "t.cav");
    setText(ed, {"x = 2"});
    ASSERT_TRUE(files->saveProgram());
    EXPECT_EQ(fileBytes(dir + "t.cbk"), first);
    EXPECT_FALSE(exists(dir + "t.$$$"));

    // Reopened and saved again unchanged, the file is a copy of its backup.
    const auto second = fileBytes(dir + "t.cav");
    // A second cProgramFiles on the same editors knows the program from disk alone, so anything
    // openFile took in wrongly would show in the bytes of the next save.
    cProgramFiles again(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(again.openFile(dir + "t.cav"));
    EXPECT_EQ(textOf(ed), std::vector<std::string>{"x = 2"});
    ASSERT_TRUE(again.saveProgram());
    EXPECT_EQ(fileBytes(dir + "t.cav"), fileBytes(dir + "t.cbk"));
    // File and backup could also be equal if both had changed; the copy taken earlier ties them to
    // the second version.
    EXPECT_EQ(fileBytes(dir + "t.cbk"), second);
}

TEST_F(programFileTest, FailedWriteRetriedThenCancelled) {
    setText(ed, {"x = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    setText(ed, {"x = 2"});
    ASSERT_TRUE(files->saveProgram());
    const auto file = fileBytes(dir + "t.cav"), backup = fileBytes(dir + "t.cbk");

    // Fails midway (in the Report), then Retry writes the whole file anew.
    setText(ed, {"x = 3"});
    report.failWrites = 1;
    script.box().textContains("Unable to Save").captionIs("Program").answer(idRetry);
    ASSERT_TRUE(files->saveProgram());
    // The backup is the x = 2 file, neither the older x = 1 nor a half-written x = 3, so the
    // failed attempt left no trace in it.
    EXPECT_EQ(fileBytes(dir + "t.cbk"), file);
    cProgramFiles check(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(check.openFile(dir + "t.cav"));
    EXPECT_EQ(textOf(ed), std::vector<std::string>{"x = 3"});

    // Fails twice and is cancelled: file and backup are what they were.
    const auto file2 = fileBytes(dir + "t.cav"), backup2 = fileBytes(dir + "t.cbk");
    setText(ed, {"x = 4"});
    report.failWrites = 2;
    // Earlier saves logged the same status and saved lines. Without this the checks below, that
    // nothing was logged, would find the old entries.
    host.log.clear();
    script.box().textContains("Unable to Save").answer(idRetry);
    script.box().textContains("Unable to Save").answer(idCancel);
    EXPECT_FALSE(files->saveProgram());
    EXPECT_EQ(fileBytes(dir + "t.cav"), file2);
    EXPECT_EQ(fileBytes(dir + "t.cbk"), backup2);
    EXPECT_FALSE(exists(dir + "t.$$$"));
    EXPECT_FALSE(host.logged("status Program saved"));
    EXPECT_FALSE(host.logged("saved " + dir + "t.cav"));
    (void)backup;
}

TEST_F(programFileTest, FileThatCannotBecomeTheBackupIsNeverTruncated) {
    setText(ed, {"x = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    const auto before = fileBytes(dir + "t.cav");
    // A folder in the way of the temporary name: the protocol's first step fails.
    std::filesystem::create_directories(dir + "t.$$$/inside");
    // The text must differ from the saved one, or a write that did reach t.cav would go unnoticed
    // in the byte comparison.
    setText(ed, {"x = 2"});
    script.box().textContains("Unable to Open File").captionIs("Program");
    EXPECT_FALSE(files->saveProgram());
    EXPECT_EQ(fileBytes(dir + "t.cav"), before);
}

TEST_F(programFileTest, SectionsReadBack) {
    setText(ed, {"a = 1", "print a"});
    setText(extra, {"extra text"});
    report.text = "the report";
    draft.text = "draft text is not stored";
    name("t.cav");
    files->inputFile.setPath((dir + "data/in.txt").c_str());
    // The compile has to follow setText, which marks the text as never compiled; without a valid
    // mark the save would store no code.
    compile();
    ASSERT_TRUE(files->moduleList->insert(0, "Solver", "lib/solver.cav"));
    ASSERT_TRUE(files->saveProgram());
    const auto bytes = fileBytes(dir + "t.cav");
    EXPECT_NE(at32(bytes, 56), 0u);   // code offset
    EXPECT_NE(at32(bytes, 60), 0u);   // Extra offset

    report.text.clear();
    // The Draft gets a text here so that the empty string expected later shows that opening the
    // program cleared it.
    draft.text = "x";
    setText(ed, {});
    setText(extra, {});
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    EXPECT_EQ(textOf(ed), (std::vector<std::string>{"a = 1", "print a"}));
    EXPECT_EQ(textOf(extra), std::vector<std::string>{"extra text"});
    EXPECT_EQ(report.text, "the report");
    EXPECT_EQ(draft.text, "");
    EXPECT_EQ(back.inputFile.fullName().str(), dir + "data/in.txt");
    ASSERT_NE(back.code, nullptr);
    EXPECT_NE(back.code->compiledModule, nullptr);
    // Code read from the file counts as belonging to the text read with it, so a compiled program
    // needs no new compile after opening.
    EXPECT_FALSE(ed->undoRing().needsCompiling());
    ASSERT_EQ(back.moduleList->count, 1);
    EXPECT_EQ(back.moduleList->at(0)->name.str(), "Solver");
    EXPECT_EQ(back.moduleList->at(0)->fileName->fullName().str(), "lib/solver.cav");
    EXPECT_TRUE(std::find(report.log.begin(), report.log.end(), "bind") != report.log.end());
}

TEST_F(programFileTest, ChangedTextAfterCompileSavesNoCode) {
    setText(ed, {"a = 1"});
    name("t.cav");
    compile();
    ed->insertLineAsIs(1, "b = 2", 5);
    // Code is stored for the text it was compiled from. With the mark at -1 the text counts as
    // uncompiled, and the save leaves the code offset at zero although files->code still exists.
    ed->undoRing().compiledMark = -1;
    ASSERT_TRUE(files->saveProgram());
    const auto bytes = fileBytes(dir + "t.cav");
    EXPECT_EQ(at32(bytes, 56), 0u);
    EXPECT_EQ(at32(bytes, 60), 0u);
    EXPECT_EQ(bytes[bytes.size() - 2], 0x0B);
    EXPECT_EQ(bytes.back(), 0x00);
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    EXPECT_TRUE(ed->undoRing().needsCompiling());
}

TEST_F(programFileTest, DamagedReportStillOpensTheProgram) {
    setText(ed, {"a = 1"});
    setText(extra, {"kept"});
    report.text = "report";
    name("t.cav");
    compile();
    ASSERT_TRUE(files->saveProgram());
    auto bytes = fileBytes(dir + "t.cav");
    bytes[75] = 0x77;   // the Report's first byte
    writeBytes(dir + "t.cav", bytes);
    setText(ed, {});
    script.box().textContains("Could not read document.").captionIs("Cavorin");
    cProgramFiles back(&host, ed, extra, &report, &draft);
    // Opening succeeds after the one box: the Report comes out empty, while the text, Extra and
    // code that lie behind the bad record are still read.
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    EXPECT_EQ(textOf(ed), std::vector<std::string>{"a = 1"});
    EXPECT_EQ(report.text, "");
    EXPECT_EQ(textOf(extra), std::vector<std::string>{"kept"});
    ASSERT_NE(back.code, nullptr);
    EXPECT_NE(back.code->compiledModule, nullptr);
}

TEST_F(programFileTest, DamagedFilesBuildNothingAndSayWhy) {
    setText(ed, {"a = 1"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    const auto good = fileBytes(dir + "t.cav");
    // Every truncation reads without a crash; one that cuts the program text is refused, one
    // that cuts the module list opens with a warning.
    script.answerAll(idOk);
    // Tries the lengths from 0 to one byte short of the whole file. A new cProgramFiles in each
    // round keeps one failed read from influencing the next, and the cleared log ties the error to
    // this length.
    for (size_t n = 0; n < good.size(); ++n) {
        writeBytes(dir + "u.cav", std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        cProgramFiles back(&host, ed, extra, &report, &draft);
        host.log.clear();
        const bool ok = back.openFile(dir + "u.cav");
        // Offset 52 holds the start of the module list, which is the end of the text. For "a = 1"
        // that is 92, so lengths 0 to 91 must be refused.
        if (n < at32(good, 52)) {
            EXPECT_FALSE(ok) << n;
            EXPECT_TRUE(host.logged("open error Read error.")) << n;
        }
    }
    // An offset past the end of the file is refused, not followed.
    auto bad = good;
    // Bytes 48 to 51 are the text offset, low byte first. With the lower three at FF it becomes
    // 0x00FFFFFF, far beyond the end of this small file.
    bad[48] = 0xFF, bad[49] = 0xFF, bad[50] = 0xFF;
    writeBytes(dir + "u.cav", bad);
    cProgramFiles back(&host, ed, extra, &report, &draft);
    script.answerAll(idOk);
    EXPECT_FALSE(back.openFile(dir + "u.cav"));
}

TEST_F(programFileTest, UnreadableExtraGoesBackUnchanged) {
    setText(ed, {"a = 1"});
    setText(extra, {"extra"});
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    auto bytes = fileBytes(dir + "t.cav");
    const uint32_t extraAt = at32(bytes, 60);
    ASSERT_GT(extraAt, 0u);
    bytes[extraAt + 2] = 0x99;   // the compact form's tag
    writeBytes(dir + "t.cav", bytes);
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    ASSERT_TRUE(back.saveProgram());
    const auto again = fileBytes(dir + "t.cav");
    const uint32_t extraAgain = at32(again, 60);
    // The section may move between saves, so each file is compared from its own Extra offset to
    // its end. The altered byte 0x99 must come back too: what could not be decoded is kept raw.
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + extraAgain, again.end()),
              std::vector<uint8_t>(bytes.begin() + extraAt, bytes.end()));
}

TEST_F(programFileTest, RefusedWhileRunningOrDocumentOnly) {
    name("t.cav");
    host.running = true;
    EXPECT_FALSE(files->saveProgram());
    // Cleared so that the second refusal can come from documentOnly alone.
    host.running = false;
    host.documentOnly = true;
    EXPECT_FALSE(files->saveProgram());
    EXPECT_FALSE(exists(dir + "t.cav"));
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(programFileTest, SavedElsewhereAsksFirst) {
    name("t.cav");
    files->savedElsewhere = true;
    script.box().textContains(" has been saved by another program.\nDo you want to overwrite the disk file?   ").answer(idNo);
    EXPECT_FALSE(files->saveProgram());
    EXPECT_FALSE(exists(dir + "t.cav"));
    script.box().answer(idYes);
    EXPECT_TRUE(files->saveProgram());
    EXPECT_FALSE(files->savedElsewhere);
}

TEST_F(programFileTest, ProgramTextAloneAndInputEditor) {
    setText(ed, {"a = 1"});
    name("t.cav");
    files->inputFile.setPath((dir + "in.txt").c_str());
    // One line ends in CR LF and the other in LF. Both count as a single line end, and the last
    // one adds no empty third line.
    writeBytes(dir + "in.txt", {'1', '\r', '\n', '2', '\n'});
    ASSERT_TRUE(files->openInputEditor());
    ASSERT_TRUE(files->saveProgram());
    auto bytes = fileBytes(dir + "t.cav");
    EXPECT_EQ(bytes[41] & 1, 1);   // the input editor's flag 0x100
    cProgEditor* other = makeEditor(0);
    EXPECT_TRUE(readProgramText(dir + "t.cav", other, true));
    EXPECT_EQ(textOf(other), std::vector<std::string>{"a = 1"});
    script.box().textContains("Cannot Open File " + dir + "none.cav   ").captionIs("Cavorin");
    EXPECT_FALSE(readProgramText(dir + "none.cav", other, true));
    delete other;

    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    // The stored flag and input path are enough for openFile to bring the input editor back with
    // its text.
    ASSERT_NE(back.inputEditor, nullptr);
    EXPECT_EQ(textOf(back.inputEditor), (std::vector<std::string>{"1", "2"}));
}

TEST_F(programFileTest, ProgramAtTheLineLimitReopensWhole) {
    std::vector<std::string> lines(size_t(cProgEditor::programLineLimit), "x = 1");
    // The last line differs from the others, so a reader that stopped one line early would be
    // caught at index programLineLimit - 1.
    lines.back() = "last";
    setText(ed, lines);
    ed->foldList().addBlock(10, 5);
    name("t.cav");
    ASSERT_TRUE(files->saveProgram());
    setText(ed, {"other"});
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "t.cav"));
    EXPECT_EQ(ed->text().lineCount(), cProgEditor::programLineLimit);
    EXPECT_EQ(ed->lineString(cProgEditor::programLineLimit - 1), "last");
    EXPECT_EQ(ed->foldList().blockCount(), 1);
}

TEST_F(programFileTest, OldVersionsOpen) {
    // Version 1400: no offsets, no input path; text, Report and Draft in that order.
    std::vector<uint8_t> b{0xAA, 0xAA};
    for (const char* s : {"Cavorin", "[WIN32]", "[1400]"}) add(b, str(s));
    // Five header bytes follow the three strings and the text comes at once; the second version
    // tag and the offset table of the newer layout are absent.
    add(b, {0x03, 0, 0, 50, 0});
    add(b, {0x0B, 0x00, 0x0F, 0x01, 0x00, 0x05, 0x00, 'x', ' ', '=', ' ', '1'});
    add(b, {0xD0, 2, 0, 'r', '1', 0, 0xD1});
    writeBytes(dir + "old.cav", b);
    setText(ed, {});
    cProgramFiles back(&host, ed, extra, &report, &draft);
    ASSERT_TRUE(back.openFile(dir + "old.cav"));
    EXPECT_EQ(textOf(ed), std::vector<std::string>{"x = 1"});
    EXPECT_EQ(report.text, "r1");
    EXPECT_TRUE(ed->undoRing().needsCompiling());
    EXPECT_EQ(back.moduleList->count, 0);

    // A frozen (compiled) program carries its sections twice; the second reading decides.
    setText(ed, {"y = 2", "PRINT y"});
    name("f.cav");
    compile();
    ASSERT_TRUE(files->saveProgram());
    auto bytes = fileBytes(dir + "f.cav");
    bytes[40] |= 0x10;
    std::vector<uint8_t> frozen(bytes.begin(), bytes.end());
    // Byte 75 lies behind the 72 header bytes and the 3 of the empty input path, so this repeats
    // everything from the Report to the end. The offsets in the header still point into the first
    // set.
    frozen.insert(frozen.end(), bytes.begin() + 75, bytes.end());
    writeBytes(dir + "f.cav", frozen);
    cProgramFiles thawed(&host, ed, extra, &report, &draft);
    EXPECT_TRUE(thawed.openFile(dir + "f.cav"));
    EXPECT_EQ(textOf(ed), (std::vector<std::string>{"y = 2", "PRINT y"}));
    ASSERT_NE(thawed.code, nullptr);
    EXPECT_NE(thawed.code->compiledModule, nullptr);
}
