// Reading printed pages through poppler's command-line tools.
#include "printedPage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "childProcess.h"

namespace {
// An attribute's number in pdftotext's -bbox form, from the element at `at`.
double attribute(const std::string& html, size_t at, const char* name) {
    // Matching the name together with its =" avoids hits in plain text; the 2 added below steps
    // over those two characters, and atof stops at the closing quote.
    const size_t found = html.find(std::string(name) + "=\"", at);
    return found == std::string::npos ? 0.0 : std::atof(html.c_str() + found + std::strlen(name) + 2);
}

// The words of the page (one <page> of the -bbox output), scaled from points to pixels.
std::vector<printedWord> wordsOf(const std::string& html, double scale) {
    std::vector<printedWord> words;
    // The space in "<word " keeps the closing tags from matching, and at + 1 moves the search past
    // the current element.
    for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
        printedWord w;
        w.left = attribute(html, at, "xMin") * scale;
        w.top = attribute(html, at, "yMin") * scale;
        w.right = attribute(html, at, "xMax") * scale;
        w.bottom = attribute(html, at, "yMax") * scale;
        const size_t open = html.find('>', at), close = html.find("</word>", at);
        // Output cut off inside an element ends the list, keeping the words read so far.
        if (open == std::string::npos || close == std::string::npos || close < open) break;
        w.text = html.substr(open + 1, close - open - 1);
        words.push_back(w);
    }
    return words;
}

// A binary PGM (P5, 8 bits) as pdftoppm -gray writes it.
bool readPgm(const std::string& path, printedPage& page) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int32_t maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    // A maximum of 255 means one byte per pixel, which the buffer size below relies on.
    if (magic != "P5" || maxValue != 255 || page.width <= 0 || page.height <= 0) return false;
    // One whitespace byte separates the header from the pixels and >> leaves it unread; kept, it
    // would shift every pixel by one.
    in.get();
    page.gray.resize(size_t(page.width) * size_t(page.height));
    in.read(reinterpret_cast<char*>(page.gray.data()), std::streamsize(page.gray.size()));
    // A file shorter than width times height fails the read, so it returns false.
    return bool(in);
}
}  // namespace

// The pointer goes into `words` and holds only while that vector is unchanged. To find a repeated
// word, pass the index after the last match.
const printedWord* printedPage::word(const std::string& text, size_t from) const {
    for (size_t i = from; i < words.size(); ++i)
        if (words[i].text == text) return &words[i];
    return nullptr;
}

double printedPage::darkShare(int32_t y, int32_t left, int32_t right) const {
    // An empty span counts as light and never reaches the division.
    if (right <= left) return 0;
    int32_t dark = 0;
    for (int32_t x = left; x < right; ++x) dark += at(x, y) < 128;
    return double(dark) / double(right - left);
}

std::vector<int32_t> printedPage::linesUnder(const printedWord& w, int32_t reach) const {
    std::vector<int32_t> rows;
    // Rounded inwards to whole pixels inside the box: 10.3 to 20.8 tests columns 11 to 19.
    const int32_t left = int32_t(std::ceil(w.left)), right = int32_t(std::floor(w.right));
    // From the lower half of the box: an underline may cross the descenders' part of it.
    for (int32_t y = int32_t((w.top + w.bottom) / 2); y <= int32_t(w.bottom) + reach; ++y)
        if (darkShare(y, left, right) >= 0.9) rows.push_back(y);
    return rows;
}

printedPage readPrintedPage(const std::string& pdf, int32_t page, int32_t dpi, const std::string& folder) {
    printedPage out;
    const std::string number = std::to_string(page);
    const std::string image = folder + "/printed-page";
    // With -singlefile the image name gets no page number, so the path read below is known.
    toolOutput({"pdftoppm", "-gray", "-r", std::to_string(dpi), "-f", number, "-l", number, "-singlefile", pdf, image},
               folder, out.error);
    if (out.error.empty() && !readPgm(image + ".pgm", out)) out.error = "pdftoppm wrote no readable page " + number;
    const std::string boxes =
        toolOutput({"pdftotext", "-bbox", "-f", number, "-l", number, pdf, "-"}, folder, out.error);
    // PDF points are 1/72 inch: at 144 dpi the scale is 2, and an xMin of 36 becomes pixel 72.
    out.words = wordsOf(boxes, dpi / 72.0);
    return out;
}
