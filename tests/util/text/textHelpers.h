// Shared helpers of the text-storage tests: reading a stream's lines back, filling a stream
// without recording, and a temporary folder per test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "util/text/cTextStream.h"

namespace textTest {
using Lines = std::vector<std::string>;

inline Lines linesOf(cTextStream& s) {
    Lines out;
    for (int32_t i = 0; i < s.lineCount(); ++i) {
        const char* p = s.lineText(i, 0);
        out.emplace_back(p ? std::string(p, size_t(s.lineLength(i))) : std::string());
    }
    return out;
}

// Puts lines into the stream with recording suspended, so the history stays empty.
inline void fill(cTextStream& s, const Lines& lines) {
    s.opManager().suspendRecording();
    for (const auto& l : lines) s.insertLine(s.lineCount(), l.data(), int32_t(l.size()));
    s.opManager().resumeRecording();
}

inline std::string str(const cEditStr& e) { return e.text ? std::string(e.text, size_t(e.length)) : std::string(); }

struct TempDir {
    std::filesystem::path dir;
    TempDir() {
        dir = std::filesystem::temp_directory_path() /
              ("cav_text_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string contents(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};
}  // namespace textTest

namespace textTest {
// The live log as text: "kind:line,column,count" per record, "|" for a separator, and "^"
// after the record the cursor stands on (done records end there).
inline std::string logOf(cTextStream& s) {
    std::string out;
    bool wasDone = true;
    bool first = true;
    s.opManager().ops.forEachLive([&](const cOpRecord& r, bool done) {
        if (wasDone && !done && !first) out += "^ ";
        if (first && !done) out += "^ ";
        wasDone = done;
        first = false;
        if (r.kind == opSeparator) out += "| ";
        else
            out += std::to_string(r.kind) + ":" + std::to_string(r.line) + "," + std::to_string(r.column) + "," +
                   std::to_string(r.count) + " ";
    });
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The texts on a store from the bottom up, markers as "#".
inline std::vector<std::string> storeOf(cStoreList& store) {
    std::vector<std::string> rev;
    cStoreList tmp;
    while (!store.isEmpty()) {
        bool marker = store.topIsMarker();
        cEditLine r;
        store.pop(r, marker);
        rev.push_back(marker ? "#" : str(r));
        if (marker) tmp.pushMarker();
        else tmp.push(r);
    }
    std::vector<std::string> out(rev.rbegin(), rev.rend());
    while (!tmp.isEmpty()) {
        bool marker = tmp.topIsMarker();
        cEditLine r;
        tmp.pop(r, marker);
        if (marker) store.pushMarker();
        else store.push(r);
    }
    return out;
}
}  // namespace textTest
