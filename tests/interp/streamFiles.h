// Temporary files for the stored-form tests: write through a cFileStream, look at the bytes,
// read them back.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "util/cFileStream.h"

class TempFile {
public:
    TempFile() {
        // Memory-backed when the system has it: these tests write and read thousands of times.
        char shm[] = "/dev/shm/cav_interp_XXXXXX";
        char tmp[] = "/tmp/cav_interp_XXXXXX";
        int fd = mkstemp(shm);
        char* name = shm;
        if (fd < 0) {
            fd = mkstemp(tmp);
            name = tmp;
        }
        if (fd >= 0) close(fd);
        path_ = name;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }

    std::vector<uint8_t> bytes() const {
        std::ifstream in(path_, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void setBytes(const std::vector<uint8_t>& b) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }

private:
    std::string path_;
};

// Writes with `writer(stream)` and returns the bytes (empty when the writer failed).
template <class W>
std::vector<uint8_t> writtenBytes(W writer) {
    TempFile f;
    cFileStream s(f.path(), 'w');
    bool ok = writer(s);
    ok = s.close() && ok;
    return ok ? f.bytes() : std::vector<uint8_t>{};
}

// Reads `bytes` with `reader(stream)`; true when the reader succeeded.
template <class R>
bool readBytes(const std::vector<uint8_t>& bytes, R reader) {
    static TempFile f;   // one file for every read: creating files dominates the many-read tests
    f.setBytes(bytes);
    cFileStream s(f.path(), 'r');
    bool ok = reader(s);
    s.close();
    return ok;
}

inline void appendI16(std::vector<uint8_t>& b, int v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
inline void appendI32(std::vector<uint8_t>& b, int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
