// libFuzzer target: any bytes as the object-list section of a document file, read with the real
// kinds (graph, table, image, number viewer, picture, equation) into a document's list; each
// object read then writes its RTF and its tape form, and the tape is read back as a paste.
// Damaged bytes must be refused cleanly: no crash, no leak, no undefined behaviour, no
// allocation the bytes cannot justify.
#include "fuzzDesktop.h"
#include "objects/cObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzDesktop desktop;
    const std::string path = desktop.written("objects", data, size);
    auto ed = desktop.editor();
    {
        cFileStream in(path.c_str(), 'r');
        ed->doc().objects().read(in);
        in.close();
    }
    for (int32_t i = 0; i < ed->doc().objects().count(); ++i)
        if (cObject* object = ed->doc().objects().object(i)) {
            cTape rtf;
            object->writeRtf(rtf);
            cTape tape;
            object->writeTape(tape);
        }
    fuzzDesktop::copyAndPasteObjects(ed->doc().objects());
    return 0;
}
