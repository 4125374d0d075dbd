// A file path kept both split and joined, so companion files (report, draft, executable, ...)
// are named by exchanging the extension or the name. Both "/" and "\" separate, a leading
// drive ("X:") is kept as a part, and case is kept as given (Linux names are case-sensitive).
#pragma once
#include <string>

#include "platform/cString.h"

class cFileName {
public:
    cFileName() = default;
    // The default extension (with its dot) replaces a wildcard ".*" extension.
    explicit cFileName(const char* defaultExtension, const char* path = nullptr);

    // Splits the path into its parts; null empties every part but the default extension.
    void setPath(const char* path);
    void setDrive(const char* text);
    void setDirectory(const char* text);
    void setName(const char* text);
    // Changes the extension and the full name; the name without extension stays.
    void setExtension(const char* text);
    // Copies every part but the default extension; nothing for null.
    void assign(const cFileName* other);

    const cString& defaultExtension() const { return defaultExtension_; }
    const cString& drive() const { return drive_; }
    const cString& directory() const { return directory_; }
    const cString& name() const { return name_; }
    const cString& extension() const { return extension_; }
    // drive + directory + name + extension, exactly as held.
    const cString& fullName() const { return fullName_; }
    // drive + directory + name.
    const cString& fullNameNoExt() const { return fullNameNoExt_; }
    // The full name to open on this system: drive dropped, "\" as "/".
    std::string nativeFullName() const;

private:
    void rebuild();

    cString defaultExtension_;
    cString drive_;
    cString directory_;
    cString name_;
    cString extension_;
    cString fullName_;
    cString fullNameNoExt_;
};
