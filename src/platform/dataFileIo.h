// File access for the data files of running programs: a stream buffer that reads and writes at
// one shared position over a POSIX descriptor, and name resolution against a folder without
// changing the process's working directory.
#pragma once
#include <cstdint>
#include <streambuf>
#include <string>

// Reads and writes share one position, counted in file bytes. In text mode a CR directly before
// an LF is dropped on reading (a lone CR passes); nothing is translated on writing.
class cDataFileBuf : public std::streambuf {
public:
    enum openMode { readWriteCreate, readWriteTruncate, readOnly };

    cDataFileBuf();
    ~cDataFileBuf() override;
    cDataFileBuf(const cDataFileBuf&) = delete;
    cDataFileBuf& operator=(const cDataFileBuf&) = delete;

    bool open(const std::string& path, openMode mode, bool text);
    // Writes what is pending; false when that failed.
    bool close();
    bool isOpen() const { return fd_ >= 0; }
    // The file's length in bytes, pending writes included; -1 when not open.
    int64_t fileSize();

protected:
    int_type underflow() override;
    int_type pbackfail(int_type c) override;
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    static constexpr size_t bufferSize = 1 << 16;
    int64_t logicalPosition() const;
    bool flushWrites();
    void dropReadArea();
    bool fill(int64_t at);

    int fd_ = -1;
    bool text_ = false;
    bool writable_ = false;   // opened read-only: every write fails at once
    char* buf_ = nullptr;     // read area or write area, never both at once
    int64_t bufStart_ = 0;    // file offset of buf_[0]
    int64_t rawLen_ = 0;      // bytes valid in buf_ while reading
    bool writing_ = false;
    int64_t pos_ = 0;         // position while neither area is active
};

// Folder + name as a path: absolute names stand alone, "\" becomes "/", an empty folder leaves
// the name relative to the process's folder.
std::string dataFilePath(const std::string& folder, const std::string& name);
// When path does not exist, a unique case-insensitive match of its last component in the same
// folder (names lower-cased by older programs still resolve); else path itself.
std::string resolveExistingPath(const std::string& path);
bool regularFileExists(const std::string& path);
bool removeFileAt(const std::string& path);
