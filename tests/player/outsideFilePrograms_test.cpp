// The built cavrun as a process on files from outside: the bitmaps a program reads are refused at
// once when they are FIFOs, links to endless devices or headers asking for more than their bytes
// could hold; a program file reads the input file it names beside it; every sample runs clean.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "player/playHarness.h"

using namespace playerTest;
namespace fs = std::filesystem;

namespace {

struct Process {
    int status = -1;
    std::string out, err;
};

// Runs the built cavrun with `arguments` (already quoted) for at most 30 seconds.
Process runCavrun(const std::string& arguments, const std::string& folder) {
    const std::string errPath = folder + "err.txt";
    const std::string command = "cd '" + folder + "' && timeout -s KILL 30 '" + std::string(CAVRUN_PATH) + "' " +
                                arguments + " </dev/null 2>'" + errPath + "'";
    Process p;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return p;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) p.out.append(buffer, n);
    const int raw = pclose(pipe);
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(errPath, std::ios::binary);
    p.err.assign(std::istreambuf_iterator<char>(in), {});
    return p;
}

std::string freshFolder(const char* name) {
    const fs::path d = fs::temp_directory_path() / ("cavrun-" + std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d.string() + "/";
}

// A run-length bitmap of about two kilobytes whose header asks for 20000 by 20000 pixels.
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
    for (size_t at = 14 + 40 + 1024; at + 4 <= b.size(); at += 2) b[at] = char(0xFF);
    b[b.size() - 2] = 0;
    b[b.size() - 1] = 1;
    return b;
}

}  // namespace

TEST(OutsideFilePrograms, FifosEndlessDevicesAndBitmapBombsAreRefusedAtOnce) {
    const std::string d = freshFolder("hostile");
    ASSERT_EQ(mkfifo((d + "pipe.bmp").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", d + "zero.bmp");
    writeFile(d + "bomb.bmp", rleBomb());
    for (const char* name : {"pipe.bmp", "zero.bmp", "bomb.bmp"}) {
        SCOPED_TRACE(name);
        writeFile(d + "bitmap.txt", std::string("M = BITMAP(\"") + name + "\")\nPRINTLN \"read\"\n");
        const Process p = runCavrun("bitmap.txt", d);
        EXPECT_EQ(p.status, playerRunError) << p.err;
        EXPECT_EQ(p.out, "");
        EXPECT_NE(p.err.find("File Open error"), std::string::npos) << p.err;
    }
    fs::remove_all(d);
}

TEST(OutsideFilePrograms, EverySampleRunsCleanAndAProgramFileReadsItsOwnInputFile) {
    const std::string samples = std::string(CAVORIN_SOURCE_DIR) + "/samples/";
    const std::string d = freshFolder("samples");
    for (const auto& e : fs::directory_iterator(samples)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".cav" || ext == ".dat") fs::copy_file(e.path(), d + e.path().filename().string());
    }
    for (const char* name : {"hello.cav", "functions.cav", "arrays.cav", "readInput.cav"}) {
        SCOPED_TRACE(name);
        const Process p = runCavrun(name, d);
        EXPECT_EQ(p.status, playerDone) << p.err;
        EXPECT_EQ(p.err, "");
        EXPECT_NE(p.out, "");
    }
    const Process p = runCavrun("readInput.cav", d);
    EXPECT_EQ(p.out.substr(0, p.out.find('\n')), "5  numbers:  1.5 2.5 3 4 5 ");
    // Without its input file beside it the program reports its READ INPUT, as the program
    // window does.
    fs::remove(d + "readInput.dat");
    const Process none = runCavrun("readInput.cav", d);
    EXPECT_EQ(none.status, playerRunError);
    EXPECT_NE(none.err.find("File Open error (Input)"), std::string::npos) << none.err;
    fs::remove_all(d);
}
