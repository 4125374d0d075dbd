// A small file-backed stand-in for the system registry: keys (with their root, e.g.
// "HKEY_LOCAL_MACHINE\Software\...") holding named string values, kept in a text file:
//   [key]
//   name=value        ("@" names the key's default, unnamed value)
// Key and value names compare ignoring ASCII case, as registry names do. Lines that are not
// a header or name=value are ignored. Every write rewrites the file crash-safely.
#pragma once
#include <string>
#include <string_view>

class cRegistry {
public:
    explicit cRegistry(std::string file) : file_(std::move(file)) {}
    // The per-user registry file, "registry.ini" in the per-user folder.
    static cRegistry user();

    const std::string& file() const { return file_; }
    bool keyExists(std::string_view key) const;
    // valueName "" is the default value. False when the key or value is missing.
    bool readString(std::string_view key, std::string_view valueName, std::string& out) const;
    // Creates the key when needed. False when the file cannot be written or a name or
    // value cannot be stored (line breaks, "=" or "]" in names).
    bool writeString(std::string_view key, std::string_view valueName, std::string_view value);

private:
    std::string file_;
};
