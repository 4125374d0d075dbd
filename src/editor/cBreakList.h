// The breakpoints of a program editor: real lines in ascending order that follow the text's
// edits, and after a compile the code line each one stops at (-1 for none), which the run
// driver looks up at every line instruction.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class cBreakList {
public:
    static constexpr int32_t maxCount = 32767;
    static constexpr int32_t growth = 5;

    int32_t count() const { return int32_t(lines_.size()); }
    int32_t capacity() const { return capacity_; }
    int32_t line(int32_t i) const { return lines_[size_t(i)]; }
    const std::vector<int32_t>& lines() const { return lines_; }

    // Removes a breakpoint on the line (true) or adds one (true), false when the list is full.
    bool toggle(int32_t line);
    void clear();
    // First index whose line is at or after `line`; count() when none is.
    int32_t lowerBound(int32_t line) const;
    bool contains(int32_t line) const;
    void lineInserted(int32_t line);
    void lineDeleted(int32_t line);

    // The resolved lines, in breakpoint order (-1: on no code); absent when none resolved.
    bool hasResolved() const { return !resolved_.empty(); }
    const std::vector<int32_t>& resolved() const { return resolved_; }
    // Replaces the resolved lines (one per breakpoint); all -1 leaves them absent.
    void setResolved(std::vector<int32_t> resolved);
    // The index of a breakpoint that stops at `line`, count() when none does. Only resolved
    // entries take part: a -1 between them hides nothing.
    int32_t find(int32_t line) const;

private:
    std::vector<int32_t> lines_;
    int32_t capacity_ = 0;
    std::vector<int32_t> resolved_;
    // (resolved line, breakpoint index), resolved entries only, by line.
    std::vector<std::pair<int32_t, int32_t>> stops_;
};
