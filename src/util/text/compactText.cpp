// The compact program text form: writer and reader.
#include "util/text/compactText.h"

#include <vector>

#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "util/text/markerPrefix.h"

// A prefix of 16 18 16 20 gives 2, keeping the pair 16 20; 16 18 16 21 gives 3, keeping only the
// 21; 16 18 gives 2, so no marker is stored.
int32_t compactStoredStart(const unsigned char* text, int32_t length) {
    const int32_t p = markerPrefixLength(text, length);
    if (p > 1 && (text[p - 1] == markOneLine || text[p - 1] == markFirst)) return p - 2;
    if (p > 0 && text[p - 1] == markLast) return p - 1;
    return p;
}

bool writeCompactLines(cFileStream& fs, int32_t count,
                       const std::function<const unsigned char*(int32_t line, int32_t& length)>& line) {
    if (fs.status() != 0 || count < 0 || count > compactTextMaxLines) return false;
    putU8(fs, compactTextTag);
    putI16(fs, int16_t(count));
    for (int32_t i = 0; i < count && fs.status() == 0; ++i) {
        int32_t n = 0;
        const unsigned char* text = line(i, n);
        if (!text || n <= 0) {
            putI16(fs, 0);
            continue;
        }
        const int32_t j = compactStoredStart(text, n);
        // A longer line does not fit the signed 16-bit length. The tag and earlier lines have
        // already been written by then.
        if (n - j > 32767) return false;
        putI16(fs, int16_t(n - j));
        fs.write(text + j, size_t(n - j));
    }
    return fs.status() == 0;
}

bool readCompactLines(cFileStream& fs, int32_t lineLengthLimit, const std::function<void(int32_t count)>& started,
                      const std::function<bool(const char* text, int32_t length)>& take) {
    if (fs.status() != 0) return false;
    uint8_t tag = 0;
    getU8(fs, tag);
    if (fs.status() != 0 || tag != compactTextTag) return false;
    int16_t count = 0;
    getI16(fs, count);
    if (fs.status() != 0 || count < 0) return false;
    // The buffer's first h bytes hold the prefix of the blocks open at this line.
    std::vector<char> buffer(size_t(lineLengthLimit) + 2);
    int32_t h = 0;
    started(count);
    for (int32_t i = 0; i < count; ++i) {
        int16_t n = 0;
        getI16(fs, n);
        if (fs.status() != 0 || n < 0) return false;
        // An empty stored line still gets the prefix of the blocks around it.
        if (n == 0) {
            if (!take(buffer.data(), h)) return false;
            continue;
        }
        // Also keeps the read below inside the buffer, since the line lands directly behind the
        // held prefix.
        if (h + n > lineLengthLimit) return false;
        char* read = buffer.data() + h;
        fs.read(read, size_t(n));
        if (fs.status() != 0) return false;
        const uint8_t first = uint8_t(read[0]);
        if (first == markLast && h > 1) {
            // The 21 takes the place of the held prefix's last character (its 18).
            for (int32_t k = 0; k < n; ++k) buffer[size_t(h - 1 + k)] = read[k];
            if (!take(buffer.data(), h - 1 + n)) return false;
            // The closed block's pair is dropped. With 16 18 held, a stored 21 is handed out as 16
            // 21 and h falls from 2 to 0.
            h -= 2;
            continue;
        }
        if (!take(buffer.data(), h + n)) return false;
        // Done only after take, which must still see the 20. A 19 opens nothing, as its block ends
        // on the same line.
        if ((first == markActive || first == markCommented) && n > 1 && uint8_t(read[1]) == markFirst) {
            // The block stays open for the lines that follow, which inherit its flag.
            read[1] = char(markInside);
            h += 2;
        }
    }
    return fs.status() == 0;
}
