/*
 * Holds a path as separate parts plus two joined strings that are rebuilt on every change, so the
 * getters return ready text. A path comes in through setPath, which splits it, or part by part
 * through the setters. The split and joined forms agree after each call.
 */
#include "util/cFileName.h"

#include "platform/paths.h"

cFileName::cFileName(const char* defaultExtension, const char* path) {
    if (defaultExtension) defaultExtension_ = defaultExtension;
    if (path) setPath(path);
}

// The full name is built from the shorter one, so the shorter one must be assigned first.
void cFileName::rebuild() {
    fullNameNoExt_ = drive_ + directory_ + name_;
    fullName_ = fullNameNoExt_ + extension_;
}

void cFileName::setPath(const char* path) {
    if (!path) {
        drive_.clear();
        directory_.clear();
        name_.clear();
        extension_.clear();
        rebuild();
        return;
    }
    pathParts p = splitPath(path);
    drive_ = cString(p.drive);
    directory_ = cString(p.directory);
    name_ = cString(p.name);
    // With the default ".txt", a wildcard extension becomes ".txt"; with no default it becomes
    // empty.
    extension_ = p.extension == ".*" ? defaultExtension_ : cString(p.extension);
    rebuild();
}

void cFileName::setDrive(const char* text) { drive_ = text; rebuild(); }
void cFileName::setDirectory(const char* text) { directory_ = text; rebuild(); }
void cFileName::setName(const char* text) { name_ = text; rebuild(); }

void cFileName::setExtension(const char* text) {
    extension_ = text;
    fullName_ = fullNameNoExt_ + extension_;
}

void cFileName::assign(const cFileName* other) {
    if (!other || other == this) return;
    drive_ = other->drive_;
    directory_ = other->directory_;
    name_ = other->name_;
    extension_ = other->extension_;
    fullName_ = other->fullName_;
    fullNameNoExt_ = other->fullNameNoExt_;
}

std::string cFileName::nativeFullName() const { return nativePath(fullName_.view()); }
