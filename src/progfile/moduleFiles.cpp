// A module's file: reading its list and compiled code, creating an empty program file for a new
// module, saving its edited text with one backup, the question before a changed module closes,
// and the module-code blocks of executables and libraries.
#include <string>

#include "compiler/cProc.h"
#include "platform/paths.h"
#include "progfile/backupFiles.h"
#include "progfile/cModule.h"
#include "progfile/cModuleList.h"
#include "progfile/moduleHost.h"
#include "progfile/moduleText.h"
#include "progfile/progFileHeader.h"
#include "progfile/programPaths.h"
#include "util/cFileStream.h"
#include "util/messages.h"
#include "util/text/compactText.h"

// Carries a module between memory and its file. load() follows the header's offsets to the list
// and the code, then resolves the entries, which can load further files. createFile() and save()
// write the header twice, because the offsets are known only when the sections behind it are
// written. save() takes the parts the editor does not own from the backup and puts the new text,
// list and code between them. writeCode() and readCode() handle the nested form, in which a
// module's list and code are followed by the blocks of its flagged entries.
bool writeEmptyContent(cFileStream& s) {
    putU8(s, 11);
    putU8(s, 0);
    return writeCompactLines(s, 0, [](int32_t, int32_t& n) -> const unsigned char* { n = 0; return nullptr; }) &&
           s.good();
}

void writeNoCode(cFileStream& s) {
    putU8(s, cProc::sectionTag);
    putU8(s, 0);
}

namespace {
// The header stores offsets in 32 bits: 4294967295 still fits, 4294967296 does not, and a negative
// position is refused.
bool offsetFits(int64_t at) { return at >= 0 && at <= int64_t(UINT32_MAX); }
}  // namespace

bool cModule::readCode(cFileStream& s) {
    auto* own = new (std::nothrow) cModuleList(host, this, false, fileVersion);
    if (!own) return false;
    // The section is read into a new list first, so when it cannot be read the module keeps the
    // list it had.
    if (!own->read(s, false)) {
        delete own;
        return false;
    }
    delete list;
    list = own;
    auto* holder = new (std::nothrow) cProc(this, this);
    if (!holder) return false;
    if (!holder->readCompiled(s) || !holder->compiledModule) {
        delete holder;
        return false;
    }
    delete code;
    code = holder;
    // The blocks carry no index and follow in list order. One that fails ends the reading, as the
    // start of the next is then unknown.
    for (int32_t i = 0; i < list->count; ++i)
        if ((list->entryFlags[i] & entryCodeFollows) && !list->modules[i]->readCode(s)) return false;
    return true;
}

bool cModule::load(const std::string& path, cModuleList* ownerList) {
    if (code) return true;
    delete list;
    list = nullptr;
    flags = 0;
    const std::string existing = findExistingPath(nativePath(path));
    cFileStream s(existing.c_str(), 'r');
    if (!s.isOpen()) return false;
    cProgFileHeader h;
    bool ok = h.read(s);
    // Two kinds of file are accepted: a program file with text and list that is not standalone,
    // and a library with a list, which may lack the text.
    bool fullProgram = ok && h.textOffset && h.moduleListOffset && !(h.flags & headerStandalone);
    if (ok && !fullProgram) {
        if (h.isLibrary && h.moduleListOffset)
            flags |= moduleLibrary;
        else
            ok = false;
    }
    // Position plus remaining bytes is the file's size, so an offset beyond the end is refused
    // before the seek.
    if (ok && (int64_t(h.moduleListOffset) > s.remaining() + s.tell() || !s.seek(h.moduleListOffset))) ok = false;
    if (ok) {
        auto* own = new (std::nothrow) cModuleList(ownerList ? ownerList->ownerWindow : host, this,
                                                   (h.flags & headerAutoModuleFolder) != 0, fileVersion);
        ok = own && own->read(s, false);
        // The folder of a loaded file's list is the file's own when it kept it automatically.
        if (ok && (h.flags & headerAutoModuleFolder)) own->directory = folderOf(path);
        list = own;
    }
    bool tookCode = false;
    if (ok) {
        // Set before the entries are resolved, because findLater() passes over modules without
        // this flag, and an entry further down may name this same file.
        flags |= moduleLoaded;
        if (h.hasCurrentCode() && h.codeOffset) {
            auto* holder = new (std::nothrow) cProc(this, this);
            const bool inside = int64_t(h.codeOffset) < s.tell() + s.remaining();
            if (holder && inside && s.seek(h.codeOffset) && holder->readCompiled(s) && holder->compiledModule) {
                code = holder;
                tookCode = true;
                if (editor) editor->useCompiledCode(code);
                // The code blocks of the modules a library or executable carries follow it.
                for (int32_t i = 0; i < list->count && ok; ++i)
                    if (list->entryFlags && (list->entryFlags[i] & entryCodeFollows))
                        ok = list->modules[i]->readCode(s);
            } else {
                delete holder;
                ok = false;
            }
        }
        // Comes after the code blocks, so that resolveAll() skips the entries that got their code
        // from them. An empty list is not kept; elsewhere a null list stands for no entries.
        if (list->count > 0) {
            if (!list->resolveAll(ownerList ? ownerList : list)) ok = false;
        } else {
            delete list;
            list = nullptr;
        }
    }
    // A program file without usable code can still be compiled from its text and stays loaded. A
    // library without it has nothing to offer, so it does not count as loaded.
    if (!tookCode && !fullProgram) flags &= uint8_t(~moduleLoaded);
    s.close();
    return ok;
}

bool cModule::createFile() {
    if (!parent) return false;
    const std::string path = fullPath();
    cModuleList empty(host, this, false, fileVersion);
    cFileStream s(nativePath(path).c_str(), 'w');
    bool ok = s.isOpen();
    cProgFileHeader h;
    uint32_t textAt = 0, listAt = 0;
    if (ok) {
        h.init(false);
        h.write(s);
        s.writeCString("");
        if (!host || !host->writeEmptyDocuments(s)) s.setFailed();
        textAt = uint32_t(s.tell());
        writeEmptyContent(s);
        listAt = uint32_t(s.tell());
        empty.write(s);
        writeNoCode(s);
        ok = s.good();
        ok = s.close() && ok;
    }
    // Only now are the offsets known, so the file is opened again for update and the header
    // rewritten. The code offset stays 0 although an empty code section was written.
    if (ok) {
        h.textOffset = textAt;
        h.moduleListOffset = listAt;
        h.codeOffset = 0;
        cFileStream u(nativePath(path).c_str(), 'u');
        ok = u.isOpen() && h.write(u);
        ok = u.close() && ok;
    }
    if (ok)
        flags |= moduleLoaded;
    else
        showWarning("Unable to create module.  ", "Module");
    return ok;
}

bool cModule::save() {
    if (!parent || !editor) return false;
    if (host) host->setWaitCursor(true);
    const std::string path = fullPath();
    bool ok = fileExists(path) && (flags & moduleLoaded);
    const cBackupNames n = programBackupNames(path);
    // Kept apart from ok, because finishBackup() must run once the backup has begun, even if
    // everything after it fails.
    const bool begun = ok && beginBackup(n);
    ok = begun;
    cProgFileHeader h;
    if (ok) {
        cFileStream in(nativePath(n.backup).c_str(), 'r');
        cFileStream out(nativePath(n.written).c_str(), 'w');
        ok = in.isOpen() && out.isOpen() && h.read(in) && h.textOffset && h.moduleListOffset &&
             !(h.flags & headerStandalone);
        const int64_t size = ok ? in.tell() + in.remaining() : 0;
        const uint32_t oldExtra = h.extraOffset;
        if (ok) {
            h.write(out);
            cString inputPath;
            if (h.version > 1600) in.readString(inputPath);
            out.writeString(inputPath);
            int64_t at = in.tell();
            // The text must start between the present position and the file's end; otherwise the
            // copy below would have a wrong length.
            ok = in.good() && int64_t(h.textOffset) >= at && int64_t(h.textOffset) <= size;
            // The Report and the Draft, as they stand in the backup.
            char buffer[65536];
            // Copied in pieces of at most 65536 bytes: from 100 to 150000 that makes 65536, 65536
            // and 18828.
            while (ok && at < int64_t(h.textOffset)) {
                size_t chunk = size_t(std::min<int64_t>(int64_t(sizeof buffer), int64_t(h.textOffset) - at));
                in.read(buffer, chunk);
                out.write(buffer, chunk);
                at += int64_t(chunk);
                ok = in.good() && out.good();
            }
            int64_t textAt = out.tell();
            if (ok) ok = editor->writeText(out);
            int64_t listAt = out.tell();
            if (ok) {
                if (list)
                    list->write(out);
                else
                    cModuleList(host, this, false, fileVersion).write(out);
            }
            int64_t codeAt = 0;
            if (ok && out.good()) {
                // Code is kept only while it matches the text just written; otherwise codeAt stays
                // 0 and the header names no code.
                if (compiledModule() && !editor->changedSinceCompile()) {
                    codeAt = out.tell();
                    ok = code->writeCompiled(out, false, false) != 0;
                } else {
                    writeNoCode(out);
                }
            }
            // The Extra module's text goes along unchanged, so the header keeps pointing at it.
            int64_t extraAt = 0;
            if (ok && out.good() && oldExtra > 0 && int64_t(oldExtra) < size && in.seek(oldExtra)) {
                extraAt = out.tell();
                for (int64_t left = size - oldExtra; ok && left > 0;) {
                    size_t chunk = size_t(std::min<int64_t>(int64_t(sizeof buffer), left));
                    in.read(buffer, chunk);
                    out.write(buffer, chunk);
                    left -= int64_t(chunk);
                    ok = in.good() && out.good();
                }
            }
            // The positions are checked before they are cut to 32 bits. codeAt needs no test of
            // its own, since it lies before the final position, which is tested.
            ok = ok && out.good() && offsetFits(textAt) && offsetFits(listAt) && offsetFits(extraAt) &&
                 offsetFits(out.tell());
            h.textOffset = uint32_t(textAt);
            h.moduleListOffset = uint32_t(listAt);
            h.codeOffset = uint32_t(codeAt);
            h.extraOffset = uint32_t(extraAt);
        }
        in.close();
        ok = out.close() && ok;
    }
    if (ok) {
        cFileStream u(nativePath(n.written).c_str(), 'u');
        ok = u.isOpen() && h.write(u);
        ok = u.close() && ok;
    }
    // Called with both streams closed, and on failure too, since it is what puts the former
    // version back.
    if (begun && !finishBackup(n, ok)) ok = false;
    if (ok && host) host->setStatusText("Module saved");
    if (!ok) showWarning(("Unable to save module " + path + "   ").c_str(), "Cavorin");
    if (host) host->setWaitCursor(false);
    return ok;
}

// False means the closing must stop: the user cancelled, or the save they asked for failed and the
// text exists only in the editor.
bool cModule::askSave() {
    if (!editor || !editor->changedSinceSave()) return true;
    const std::string text = "Module " + fullPath() + " has been changed.\nSave before closing?   ";
    switch (askYesNoCancel(text.c_str(), "Cavorin")) {
    case idYes: return save();
    case idNo: return true;
    default: return false;
    }
}

bool cModule::askSaveTree(cModule* top) {
    if (!top) top = this;
    bool inUseElsewhere = false;
    // `top` is the module being closed. An instance outside its subtree will take over the editor
    // in detach(), so the text is not lost and no question is needed. Instances below `top` go
    // away with it and do not count.
    for (cModule* m = nextInstance; m; m = m->nextInstance)
        if (m != top && !top->isAncestorOf(m)) inUseElsewhere = true;
    if (!inUseElsewhere && !askSave()) return false;
    return !list || previousInstance || list->askSaveTree(top);
}

bool cModule::writeCode(cFileStream& s, bool forPlayer) {
    if (!compiledModule() || !s.good()) return false;
    // readCode() expects a list section in front of the code, so a module without a list writes an
    // empty one.
    if (list)
        list->write(s, true);
    else
        cModuleList(host, this, false, fileVersion).write(s, true);
    if (!code->writeCompiled(s, false, forPlayer)) return false;
    return !list || list->writeCode(s, forPlayer);
}
