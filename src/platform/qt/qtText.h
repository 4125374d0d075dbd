// Windows-1252 bytes to and from Qt's strings, with the layer's own table.
#pragma once
#include <QString>
#include <string>

QString fromCp1252(const std::string& bytes);
// Characters without a Windows-1252 byte become '?'.
std::string toCp1252(const QString& text);
