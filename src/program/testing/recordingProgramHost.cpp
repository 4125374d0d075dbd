// The recording program window and documents.
#include "program/testing/recordingProgramHost.h"

#include <algorithm>

#include "editor/cProgEditor.h"
#include "progfile/cModule.h"
#include "util/cFileStream.h"

namespace {
// A null pointer logs as "-" and a module whose name is null as "(main)", so a log line tells no
// module from an unnamed one.
std::string nameOf(cModule* m) { return m ? (m->name.isNull() ? std::string("(main)") : m->name.str()) : "-"; }
}  // namespace

void cRecordingProgramHost::replaceTabModule(cModule* from, cModule* to) {
    log.push_back("tab " + nameOf(from) + " -> " + nameOf(to));
}
void cRecordingProgramHost::codeGoesAway(cModule* m) { log.push_back("code goes " + nameOf(m)); }
void cRecordingProgramHost::removeModuleMessages(cModule* m) { log.push_back("messages " + nameOf(m)); }
void cRecordingProgramHost::setAutoModuleDirectory(bool on) { log.push_back(on ? "auto on" : "auto off"); }
// The editor is owned from here on and deleted, so the caller's pointer is dead when this returns.
// The log line holds no detail of the editor.
void cRecordingProgramHost::destroyEditor(cModuleText* editor) {
    log.push_back("destroy editor");
    delete editor;
}
// Two format-only records, one tag byte each, of the kind load accepts. They are written before
// emptyDocuments is looked at, so a refused call still leaves both bytes in the stream.
bool cRecordingProgramHost::writeEmptyDocuments(cFileStream& s) {
    putU8(s, 0xD1);
    putU8(s, 0xD1);
    return emptyDocuments && s.good();
}
void cRecordingProgramHost::setWaitCursor(bool on) { log.push_back(on ? "wait" : "arrow"); }
void cRecordingProgramHost::setStatusText(const char* text) { log.push_back(std::string("status ") + text); }
bool cRecordingProgramHost::logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The tag goes out before the failure count is checked, so a failing write leaves one byte behind.
// With failWrites at 2, two calls return false and the third writes its whole record.
bool cRecordingDocument::writeRecord(cFileStream& s, uint8_t tag, bool withText) {
    putU8(s, tag);
    if (failWrites > 0) {
        --failWrites;
        log.push_back("write failed");
        return false;
    }
    if (withText) s.writeCString(text.c_str());
    return s.good();
}

bool cRecordingDocument::saveToProgramFile(cFileStream& s) { return writeRecord(s, 0xD0, true); }
bool cRecordingDocument::saveFormatOnly(cFileStream& s) { return writeRecord(s, 0xD1, false); }
bool cRecordingDocument::saveToDocumentFile(cFileStream& s) { return writeRecord(s, 0xD2, true); }

// This bypasses writeRecord, so failWrites neither affects it nor is used up by it.
bool cRecordingDocument::writeRtf(cFileStream& s) {
    const std::string rtf = "{\\rtf1 " + text + "}";
    s.write(rtf.data(), rtf.size());
    return s.good();
}

bool cRecordingDocument::load(cFileStream& s) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (!s.good()) return false;
    if (tag == 0xD1) {
        text.clear();
        log.push_back("load format");
        return true;
    }
    if (tag != 0xD0 && tag != 0xD2) {
        // An unknown tag also marks the stream as failed, so a caller that tests the stream rather
        // than the result sees the error.
        s.setFailed();
        return false;
    }
    // Reading into a local keeps the old text when the string cannot be read.
    cString t;
    s.readString(t);
    if (!s.good()) return false;
    text = t.str();
    log.push_back("load " + text);
    return true;
}

bool cRecordingDocument::createEmptySections() {
    log.push_back("empty sections");
    text.clear();
    return emptySections;
}

void cRecordingDocument::beginProgramOutput() {
    // Just the change of state is logged: a second begin without an end between them adds no line.
    if (!outputMode) runLog.push_back("begin output");
    outputMode = true;
}

void cRecordingDocument::endProgramOutput() {
    if (outputMode) runLog.push_back("end output");
    outputMode = false;
}
