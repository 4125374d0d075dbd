// libFuzzer target: the first byte chooses the reader, the rest are its bytes: an object-list
// section read from a file, or objects pasted from a clipboard tape (as many as the second byte
// says). Until the viewer and equation kinds register, every known type id is a kind that holds
// only the base part. Damaged bytes must be refused cleanly: no crash, no leak, no allocation the
// bytes cannot justify.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "objects/cObjectList.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
class baseOnly : public cObject {
public:
    explicit baseOnly(uint8_t id) : id_(id) {}
    uint8_t typeId() override { return id_; }
    void typeName(cString& name) override { name.append("Object"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }

private:
    uint8_t id_;
};

template <uint8_t id>
void registerBaseOnly() {
    if (findObjectKind(id)) return;
    registerObjectKind({id, [](cDocInfo*) -> cObject* { return new baseOnly(id); },
                        []() -> cObject* { return new baseOnly(id); }});
}

std::string sectionFile() {
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/cav_fuzz_objlist_XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerBaseOnly<objectTypeEquation>();
    registerBaseOnly<objectTypeGraph>();
    registerBaseOnly<objectTypeImage>();
    registerBaseOnly<objectTypePicture>();
    registerBaseOnly<objectTypeTable>();
    registerBaseOnly<objectTypeNumber>();
    if (size < 2 || size > 0xFFFFFFF0u) return 0;
    cObjectList list;
    if (data[0] & 1) {
        cTape tape = cTape::cTapeOnBuffer(static_cast<const void*>(data + 2), uint32_t(size - 2));
        if (list.pasteFromTape(tape, data[1], data[0] & 2)) {
            cTape copy;
            int16_t indices[256];
            for (int16_t i = 0; i < 256; ++i) indices[i] = int16_t(i - 1);
            list.copyToTape(copy, indices, 256);
        }
        return 0;
    }
    const std::string path = sectionFile();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    }
    cFileStream in(path.c_str(), 'r');
    list.read(in);
    in.close();
    return 0;
}
