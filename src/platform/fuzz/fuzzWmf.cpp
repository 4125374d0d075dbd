// libFuzzer target: any bytes as a metafile, as a placeable metafile file and as the stored
// form of a metafile picture record. Whatever the check accepts is walked record by record
// with every parameter read, and played onto a small image and into a scaled rectangle, so
// neither a frame the check let through nor a record's contents can lead a reader outside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/zToolkit.h"
#include "platform/test/imageDisplay.h"
#include "platform/wmf/placeableWmf.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/wmfReader.h"
#include "platform/wmf/zMetafile.h"

namespace {

uint32_t walk(const zMetafile& m) {
    uint32_t sum = 0;
    if (m.isEmpty()) return sum;
    wmfRecordWalker w(m.bits(), m.size());
    wmfRecord r;
    while (w.next(r)) {
        for (uint32_t k = 0; k <= r.words; ++k) sum += r.u16(k) + r.u32(k);
        if (const uint8_t* b = r.bytesAt(0, r.byteCount())) sum += r.byteCount() ? b[r.byteCount() - 1] : 0;
    }
    return sum;
}

void play(const zMetafile& m) {
    if (m.isEmpty()) return;
    ImageDisplay d(48, 32);
    playMetafile(m, d);
    playMetafile(m, d, {4, 4, 44, 28});
}

}  // namespace

// fontconfig keeps what it parsed from its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no window system needed to draw on images
    ensureToolkit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile uint32_t sink = 0;
    zMetafile m;
    if (m.fromBits(data, size)) {
        sink = sink + walk(m);
        play(m);
    }
    zMetafilePict pict;
    if (readPlaceableWmf(data, size, pict) == placeableStatus::ok) sink = sink + walk(pict.metafile);
    zMetafilePict stored;
    if (decodeMetafilePict(data, size, stored)) sink = sink + walk(stored.metafile);
    return 0;
}
