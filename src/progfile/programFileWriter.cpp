// The program file's sections in their order, each written whole and its status tested once,
// and the header patched in place with where the sections start.
#include "progfile/programFileWriter.h"

#include "compiler/cProc.h"
#include "platform/paths.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "progfile/moduleText.h"
#include "progfile/progFileHeader.h"
#include "progfile/programFileDocument.h"
#include "progfile/programPaths.h"
#include "util/cFileStream.h"

namespace {
bool offsetFits(int64_t at) { return at >= 0 && at <= int64_t(UINT32_MAX); }
}  // namespace

// A section that fails marks the stream as failed, and the good() tests then skip the later
// sections. off[] may hold positions even when the result is false, so use it only after success.
bool writeProgramSections(cFileStream& s, const std::string& path, const cProgramFileModels& m, uint32_t off[4]) {
    off[0] = off[1] = off[2] = off[3] = 0;
    cProgFileHeader& header = *m.header;
    // Zeros hold the place of the offsets, which are unknown until the sections are written;
    // writeSectionOffsets fills them in later.
    header.textOffset = header.moduleListOffset = header.codeOffset = header.extraOffset = 0;
    header.write(s);
    s.writeCString(relativeFileName(path, m.inputFile).c_str());
    if (s.good() && !m.report->saveToProgramFile(s)) s.setFailed();
    if (s.good() && !m.draft->saveFormatOnly(s)) s.setFailed();
    // This cast could wrap in a huge file, but sections are only appended, so the check of the
    // final position covers every offset taken before it.
    off[0] = uint32_t(s.tell());
    if (s.good() && !m.program->writeText(s)) s.setFailed();
    off[1] = uint32_t(s.tell());
    m.modules->write(s);
    if (s.good()) {
        // Code is stored only while it matches the text written above. Otherwise off[2] stays 0,
        // and a reader that seeks to the code section is refused.
        if (m.code && m.code->compiledModule && !m.program->changedSinceCompile()) {
            off[2] = uint32_t(s.tell());
            if (!m.code->writeCompiled(s, false, false)) s.setFailed();
        } else {
            writeNoCode(s);
        }
    }
    // The raw record wins over the extra editor when both are set, so a record that could not be
    // read is not replaced.
    if (s.good() && !m.extraRaw.empty()) {
        off[3] = uint32_t(s.tell());
        s.write(m.extraRaw.data(), m.extraRaw.size());
    } else if (s.good() && m.extra) {
        off[3] = uint32_t(s.tell());
        if (!m.extra->writeText(s)) s.setFailed();
    }
    // A file past 4 GB cannot be described by the header's offsets.
    if (!offsetFits(s.tell())) s.setFailed();
    return s.good();
}

bool writeSectionOffsets(const std::string& file, cProgFileHeader& header, const uint32_t off[4]) {
    header.textOffset = off[0];
    header.moduleListOffset = off[1];
    header.codeOffset = off[2];
    header.extraOffset = off[3];
    // The file must already be closed by its writer. Mode 'u' updates it in place, leaving the
    // sections after the header as they are.
    cFileStream u(nativePath(file).c_str(), 'u');
    bool ok = u.isOpen() && header.write(u);
    return u.close() && ok;
}

bool saveProgramFile(const std::string& path, const cProgramFileModels& m) {
    uint32_t off[4] = {};
    cFileStream s(nativePath(path).c_str(), 'w');
    if (!s.isOpen()) return false;
    bool written = writeProgramSections(s, path, m, off);
    // close() stands first so that it runs even after a failed write, and its own failure counts
    // too. The offsets are patched only into a file that was written and closed without error.
    written = s.close() && written;
    return written && writeSectionOffsets(path, *m.header, off);
}
