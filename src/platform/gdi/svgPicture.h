// Pictures drawn from SVG files (icon themes): the file is rendered at the size asked for, into
// straight (not premultiplied) 0xAARRGGBB words, row after row.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// False, with `argb` emptied, when the file is missing or unreadable, is no SVG the renderer
// takes, or the size is not positive.
bool renderSvgFile(const std::string& path, int32_t width, int32_t height, std::vector<uint32_t>& argb);
