// Files from outside through the desktop program: FIFOs, links to endless devices and bitmaps
// whose header asks for more than their bytes hold are refused without a hang or a flood, and a
// save that cannot be written (the file-size limit, or the program ended in the middle) leaves
// the program file whole. Each case runs in a child process of its own, bounded in time.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "childProcess.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "mainFixture.h"
#include "platform/messageBox.h"
#include "program/cProgram.h"
#include "program/programFiles.h"

namespace fs = std::filesystem;

namespace {

// A run-length bitmap of about a kilobyte whose header asks for 20000 by 20000 pixels.
std::string rleBomb() {
    std::string b(14 + 40 + 1024 + 1024, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 14 + 40 + 1024);
    put32(14, 40);
    put32(18, 20000);
    put32(22, 20000);
    put16(26, 1);
    put16(28, 8);
    put32(30, 1);
    // The data: rows of one colour, then the end of the bitmap.
    for (size_t at = 14 + 40 + 1024; at + 4 <= b.size(); at += 2) b[at] = char(0xFF);
    b[b.size() - 2] = 0;
    b[b.size() - 1] = 1;
    return b;
}

struct outsideFilesTest : mainFixture {
    outsideFilesTest() { doubles = false; }
    std::string fifo, zero, bomb;

    void SetUp() override {
        mainFixture::SetUp();
        fifo = dir + "pipe.bmp";
        zero = dir + "zero.bmp";
        bomb = dir + "bomb.bmp";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        fs::create_symlink("/dev/zero", zero);
        std::ofstream(bomb, std::ios::binary) << rleBomb();
    }
    void settle() { t->driver().idle(300); }
    std::string boxTexts() {
        std::string all;
        for (const auto& b : t->script().boxes()) all += "[" + b.text + "]";
        return all;
    }
};

TEST_F(outsideFilesTest, ProgramsNamedByTheIniThatAreNoFilesAreLeftOutAtStartUp) {
    writeIni("[programs]\n" + fifo + "\n" + zero + "\n");
    const std::string said = runBounded(
        [&]() -> std::string {
            t = std::make_unique<zTestApp>();
            t->script().answerAll(idOk);
            start();
            if (main->programs().size() != 1) return "programs open: " + std::to_string(main->programs().size());
            return "";
        },
        30);
    EXPECT_EQ(said, "");
}

TEST_F(outsideFilesTest, InputFilesAndPicturesThatAreNoFilesOrDamagedAreRefused) {
    const struct {
        int32_t command;
        const std::string* file;
        const char* box;
    } cases[] = {
        {cmdOpenInputFile, &fifo, "Unable to open file "},
        {cmdOpenInputFile, &zero, "Unable to open file "},
        {cmdInsertPicture, &fifo, "Cannot open file"},
        {cmdInsertPicture, &zero, "Cannot open file"},
        {cmdInsertPicture, &bomb, "Unreconized file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + *c.file);
        const std::string said = runBounded(
            [&]() -> std::string {
                t = std::make_unique<zTestApp>();
                t->script().answerAll(idCancel);
                start();
                cProgram* p = main->programs()[0];
                if (c.command == cmdInsertPicture) {
                    command(cmdReportTab);  // the Report
                    p->reportPane()->setFocus();
                    settle();
                }
                t->script().fileOpen().answer(*c.file, 1);
                command(c.command);
                settle();
                const std::string boxes = boxTexts();
                if (boxes.find(c.box) == std::string::npos) return "boxes: " + boxes;
                return "";
            },
            30);
        EXPECT_EQ(said, "");
    }
}

// Boxes answered Cancel; at "Unable to Save" the program file is looked at, as a person who
// ended the program at that moment would find it.
struct saveWatch : messageBoxService {
    std::string path, expected, seen;
    bool atUnableToSave = false;
    bool endHere = false;
    int32_t show(const std::string& text, const std::string&, uint32_t, const void*) override {
        seen += "[" + text + "]";
        if (text == "Unable to Save   ") {
            atUnableToSave = true;
            std::ifstream in(path, std::ios::binary);
            const std::string now{std::istreambuf_iterator<char>(in), {}};
            if (now != expected) seen += "{file is " + std::to_string(now.size()) + " bytes, not the old " +
                                         std::to_string(expected.size()) + "}";
            if (endHere) {
                // What the person finds: the named file whole.
                _exit(now == expected ? 0 : 1);
            }
        }
        return idCancel;
    }
};

TEST_F(outsideFilesTest, ASaveBeyondTheFileSizeLimitFailsWithTheProgramRunningAndTheFileWhole) {
    const std::string path = dir + "prog.cav";
    for (bool endInTheBox : {false, true}) {
        SCOPED_TRACE(endInTheBox ? "ended at the box" : "cancelled");
        fs::remove(path);
        const std::string said = runBounded(
            [&]() -> std::string {
                t = std::make_unique<zTestApp>();
                t->script().answerAll(idCancel);
                start();
                cProgram* p = main->programs()[0];
                p->files().programFile.setPath(path.c_str());
                p->files().untitledNumber = 0;
                p->untitledNumber = 0;
                settle();
                if (!p->files().saveProgram()) return "first save failed: " + boxTexts();
                const std::string old = fileBytes(path);
                // Varied lines, so that no compact form keeps the file small.
                for (int32_t i = 0; i < 200; ++i) {
                    const std::string line = "v" + std::to_string(i * 7919) + " = " + std::to_string(i * 104729);
                    p->programEditor()->insertLineAsIs(i, line.data(), int32_t(line.size()));
                }
                saveWatch watch;
                watch.path = path;
                watch.expected = old;
                watch.endHere = endInTheBox;
                setMessageBoxService(&watch);
                rlimit limit{rlim_t(old.size() + 100), rlim_t(old.size() + 100)};
                setrlimit(RLIMIT_FSIZE, &limit);
                const bool saved = p->files().saveProgram();
                setMessageBoxService(nullptr);
                if (saved) return "saved beyond the limit";
                if (!watch.atUnableToSave) return "boxes: " + watch.seen;
                if (fileBytes(path) != old) return "the program file changed: " + watch.seen;
                if (fs::exists(path + ".part")) return "the written part is left behind";
                return watch.seen == "[Unable to Save   ]" ? "" : "boxes: " + watch.seen;
            },
            60);
        EXPECT_EQ(said, "");
    }
}

// Paths whose status cannot be read: a link to itself, a name over 255 bytes and (for a user
// other than root) a folder that may not be searched. From the ini's program list they are left
// out quietly, from the command line and the recent files they are reported as not found, and
// the program goes on.
TEST_F(outsideFilesTest, ProgramPathsWhoseStatusCannotBeReadAreRefusedAndTheProgramGoesOn) {
    const std::string loop = dir + "loop.cav", locked = dir + "locked/";
    fs::create_symlink(loop, loop);
    std::vector<std::string> paths = {loop, dir + std::string(300, 'n') + ".cav"};
    fs::create_directory(locked);
    std::ofstream(locked + "in.cav") << "";
    chmod(locked.c_str(), 0);
    if (geteuid() != 0) paths.push_back(locked + "in.cav");
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(dir.size(), 40));
        for (const char* from : {"ini", "command line", "recent files"}) {
            SCOPED_TRACE(from);
            const std::string said = runBounded(
                [&]() -> std::string {
                    const bool ini = std::strcmp(from, "ini") == 0, recent = std::strcmp(from, "recent files") == 0;
                    writeIni(ini ? "[lastfiles]\n[programs]\n" + path + "\n"
                                 : recent ? "[lastfiles]\n" + path + "\n[programs]\n" : "");
                    t = std::make_unique<zTestApp>(std::strcmp(from, "command line") == 0 ? path : std::string());
                    t->script().answerAll(idOk);
                    start();
                    if (recent) {
                        command(cmdRecentFirst);
                        settle();
                    }
                    const std::string boxes = boxTexts();
                    if (ini && !boxes.empty()) return "boxes: " + boxes;
                    if (!ini && boxes.find("File not found.") == std::string::npos) return "boxes: " + boxes;
                    // The program still answers: a new program window opens.
                    const size_t before = main->programs().size();
                    command(cmdNew);
                    settle();
                    if (main->programs().size() != before + 1) return "no new program window";
                    return "";
                },
                30);
            EXPECT_EQ(said, "");
        }
    }
    chmod(locked.c_str(), 0700);
}

}  // namespace
