// libFuzzer target: any bytes as a document (a Report or Draft) of a program file, loaded into
// a document editor with every object kind, laid out as its window would, exported to RTF, its
// objects copied and pasted, and saved again with their data. Damaged bytes must be refused
// cleanly (the document left as seven empty sections): no crash, no leak, no undefined
// behaviour, no allocation the bytes cannot justify.
#include "fuzzDesktop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzDesktop desktop;
    const std::string path = desktop.written("document", data, size);
    auto ed = desktop.editor();
    {
        cFileStream in(path.c_str(), 'r');
        ed->doc().loadDocument(in);
        in.close();
    }
    desktop.test->driver().drain(200);
    cTape rtf;
    ed->doc().writeRtfDocument(rtf);
    fuzzDesktop::copyAndPasteObjects(ed->doc().objects());
    const std::string saved = desktop.folder + "/saved";
    cFileStream out(saved.c_str(), 'w');
    ed->doc().saveToDocumentFile(out);
    out.close();
    return 0;
}
