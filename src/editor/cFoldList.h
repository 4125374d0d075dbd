// The folded blocks of one text editor and the mapping between real lines and visible rows.
// Folding changes only the view: the text keeps every line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class cFileStream;

struct cFoldPair {
    int32_t a = 0;
    int32_t b = 0;
};

// A growable array of pairs: an access past the end grows it (by at least the growth step),
// filling with (0, 0).
class cFoldDynaArray {
public:
    explicit cFoldDynaArray(int32_t growth = 10) : growth_(growth < 1 ? 1 : growth) {}
    void setGrowth(int32_t growth) { growth_ = growth < 1 ? 1 : growth; }
    cFoldPair& at(int32_t i);
    cFoldPair get(int32_t i) const { return i >= 0 && size_t(i) < items_.size() ? items_[size_t(i)] : cFoldPair{}; }
    void insert(int32_t i, int32_t count, cFoldPair p);
    void remove(int32_t i, int32_t count);

private:
    std::vector<cFoldPair> items_;
    int32_t growth_;
};

class cFoldList {
public:
    explicit cFoldList(int32_t growth = 10) : blocks_(growth), mapping_(growth) {}

    int32_t visibleToReal(int32_t row);
    int32_t realToVisible(int32_t line);
    int32_t contains(int32_t line) const;
    int32_t hiddenCount(int32_t head) const;
    int32_t addBlock(int32_t head, int32_t hidden);
    void removeBlock(int32_t head);
    int32_t linesInserted(int32_t line, int32_t n);
    int32_t linesDeleted(int32_t line, int32_t n);
    void clear();

    // The tagged section (tag 12). Reading refuses a section that does not fit a text of
    // lineCount lines (negative or oversized counts, heads out of order or past the text)
    // and builds the mapping from the blocks rather than trusting the stored one.
    int32_t write(cFileStream& fs) const;
    int32_t read(cFileStream& fs, int32_t lineCount);

    int32_t hiddenTotal() const { return hiddenTotal_; }
    int32_t blockCount() const { return blockCount_; }
    int32_t mappingCount() const { return mappingCount_; }
    int32_t searchStart() const { return searchStart_; }
    cFoldPair block(int32_t i) const { return blocks_.get(i); }
    cFoldPair mapping(int32_t i) const { return mapping_.get(i); }

private:
    void rebuild();
    template <class Key>
    int32_t lastEntryAtMost(int32_t value, Key key) const;
    int32_t firstBlockFrom(int32_t head) const;

    int32_t hiddenTotal_ = 0;
    int32_t blockCount_ = 0;
    int32_t mappingCount_ = 0;
    int32_t searchStart_ = 0;
    cFoldDynaArray blocks_;   // head line, hidden count; ascending heads
    cFoldDynaArray mapping_;  // row of the line after an outermost block, hidden total so far
};
