// The binary text form (a line count, then each line's length and bytes, little-endian
// 32-bit) and plain-text import and export.
#include <sys/stat.h>

#include <cstring>

#include "platform/heap.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/text/cTextStream.h"

namespace {
// Bytes left in a seekable file from the current position, or -1 when unknown.
int64_t bytesRemaining(cFileStream& fs) {
    std::FILE* f = fs.file();
    if (!f) return -1;
    struct stat st;
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    long at = std::ftell(f);
    if (at < 0) return -1;
    return int64_t(st.st_size) - at;
}

class recordingPause {
public:
    explicit recordingPause(cOpManager& ops) : ops_(ops) { ops_.suspendRecording(); }
    ~recordingPause() { ops_.resumeRecording(); }
private:
    cOpManager& ops_;
};
}  // namespace

cEditLine* cTextStream::appendLineFromFile(cFileStream& fs, int32_t n) {
    if (fs.status() != 0) return nullptr;
    int32_t at = lineCount();
    if (!insertLine(at, nullptr, 0)) return nullptr;
    cEditLine* rec = lines_.line(at);
    if (!rec || n <= 0) return rec;
    int rc = rec->readText(fs, n);
    if (rc != lineDone) {
        if (fs.status() == 0) fs.setFailed();
        checkStatus(rc);
        return nullptr;
    }
    return rec;
}

int cTextStream::read(cFileStream& fs) {
    if (fs.status() != 0) return 0;
    recordingPause pause(ops_);
    const int32_t before = lineCount();
    int64_t remaining = bytesRemaining(fs);
    int32_t count = 0;
    getI32(fs, count);
    bool ok = fs.status() == 0 && count >= 0 && int64_t(count) + before <= lineCountLimit();
    if (ok && remaining >= 0) {
        remaining -= 4;
        ok = int64_t(count) * 4 <= remaining;  // every line has at least its length
    }
    for (int32_t i = 0; ok && i < count; ++i) {
        int32_t n = 0;
        getI32(fs, n);
        if (remaining >= 0) remaining -= 4;
        ok = fs.status() == 0 && n >= 0 && n <= lengthLimit() &&
             (remaining < 0 || (int64_t(n) <= remaining && int64_t(count - i - 1) * 4 <= remaining - n));
        if (ok) ok = appendLineFromFile(fs, n) != nullptr;
        if (remaining >= 0) remaining -= n;
    }
    if (ok) return 1;
    // A damaged form is refused whole: the lines read so far go again.
    if (fs.status() == 0) fs.setFailed();
    while (lineCount() > before) deleteLine(lineCount() - 1);
    return 0;
}

int cTextStream::write(cFileStream& fs) {
    if (fs.status() != 0) return 0;
    int32_t count = lineCount();
    putI32(fs, count);
    for (int32_t i = 0; i < count && fs.status() == 0; ++i) {
        cEditLine* rec = lines_.line(i);
        putI32(fs, int32_t(rec->length));
        rec->writeText(fs);
    }
    return fs.status() == 0 ? 1 : 0;
}

int cTextStream::importText(cFileStream& fs) {
    if (fs.status() != 0) return 0;
    clear();
    recordingPause pause(ops_);
    const int32_t limit = lengthLimit();
    auto* buffer = static_cast<char*>(globalAlloc(size_t(limit) + 1, false));
    if (!buffer) {
        checkStatus(lineNoMemory);
        return 0;
    }
    int32_t used = 0;
    int ok = 1;
    auto appendLine = [&](const char* bytes, int32_t n) {
        int32_t at = lineCount();
        if (!insertLine(at, nullptr, 0)) return false;
        cEditLine* rec = lines_.line(at);
        return !rec || n == 0 || checkStatus(rec->assign(bytes, n)) != 0;
    };
    for (;;) {
        uint8_t b = 0;
        fs.read(&b, 1);
        if (fs.status() != 0) break;
        if (b == '\n' || b == 0) {
            if (!appendLine(buffer, used)) { ok = 0; break; }
            used = 0;
            continue;
        }
        if (used == limit) {
            // A full line is cut after its last blank (which stays), else at the limit;
            // what follows the cut starts the next line.
            int32_t cut = limit;
            for (int32_t i = limit - 1; i >= 0; --i) {
                if (buffer[i] == ' ') {
                    cut = i + 1;
                    break;
                }
            }
            if (!appendLine(buffer, cut)) { ok = 0; break; }
            std::memmove(buffer, buffer + cut, size_t(limit - cut));
            used = limit - cut;
        }
        char c = b == '\t' ? ' ' : (b < 32 || b >= 127) ? '~' : char(b);
        buffer[used++] = c;
    }
    if (ok && used > 0 && !appendLine(buffer, used)) ok = 0;
    // End of file ends the loop; a read error is no end of file.
    if (ok && fs.file() && std::ferror(fs.file())) ok = 0;
    globalFree(buffer);
    return ok;
}

int cTextStream::exportText(cFileStream& fs) {
    if (fs.status() != 0) return 0;
    int32_t count = lineCount();
    for (int32_t i = 0; i < count && fs.status() == 0; ++i) {
        lines_.line(i)->writeText(fs);
        fs.writeByte('\n');
    }
    return fs.status() == 0 ? 1 : 0;
}
