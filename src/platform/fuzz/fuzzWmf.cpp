// libFuzzer target: any bytes as a metafile, as a placeable metafile file and as the stored
// form of a metafile picture record. Whatever the check accepts is walked record by record
// with every parameter read, so a frame the check let through cannot lead a reader outside.
#include <cstddef>
#include <cstdint>

#include "platform/wmf/placeableWmf.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    volatile uint32_t sink = 0;
    zMetafile m;
    if (m.fromBits(data, size)) sink = sink + walk(m);
    zMetafilePict pict;
    if (readPlaceableWmf(data, size, pict) == placeableStatus::ok) sink = sink + walk(pict.metafile);
    zMetafilePict stored;
    if (decodeMetafilePict(data, size, stored)) sink = sink + walk(stored.metafile);
    return 0;
}
