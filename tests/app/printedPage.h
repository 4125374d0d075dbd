// A printed PDF page as a person sees it: its words where poppler's pdftotext places them and
// its pixels as pdftoppm rasterises them, in pixels of a chosen resolution from the sheet's
// top left corner.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct printedWord {
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct printedPage {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> gray;  // 0 black to 255 white, row by row
    std::vector<printedWord> words;
    std::string error;          // why the page could not be read

    uint8_t at(int32_t x, int32_t y) const {
        return x < 0 || y < 0 || x >= width || y >= height ? 255 : gray[size_t(y) * size_t(width) + size_t(x)];
    }
    // The first word with this text at or after index `from`; null when none.
    const printedWord* word(const std::string& text, size_t from = 0) const;
    // The share (0 to 1) of the pixels of row y from left to right (exclusive) darker than 128.
    double darkShare(int32_t y, int32_t left, int32_t right) const;
    // The rows below the word's box (within `reach` pixels of its bottom) where a line runs
    // under at least 90 % of its width: an underline.
    std::vector<int32_t> linesUnder(const printedWord& w, int32_t reach) const;
};

// Page `page` (from 1) of the PDF at `dpi`; the tools' files go into `folder`.
printedPage readPrintedPage(const std::string& pdf, int32_t page, int32_t dpi, const std::string& folder);
