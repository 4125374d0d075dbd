// Where each page of the main text begins: page records in groups of 128.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct cPageRecord {
    int32_t firstPara = 0;
    int32_t firstLine = 0;  // negative: no page start yet
    double endY = 0;
    uint8_t widowMove = 0, orphanMove = 0, keepMove = 0, pulledBack = 0, pageBreak = 0;
};

class cPageList {
public:
    static constexpr int groupSize = 128;
    static constexpr int growStep = 16;

    int32_t count() const { return count_; }
    // Adds a record at the end; a reused slot keeps what it held. 0 when memory fails.
    int append();
    void removeLast();
    // The default record for an index without a record.
    cPageRecord& at(int32_t index);
    const cPageRecord& at(int32_t index) const;
    // One page left, page 0 kept; the default record marks no page start.
    void reset();
    uint32_t groupCount() const { return uint32_t(groups_.size()); }

private:
    // Records live in global-heap blocks, so that a failed allocation is an answer, not a throw.
    struct freeBlock {
        void operator()(cPageRecord* p) const;
    };
    struct group {
        uint8_t capacity = 0;
        uint8_t used = 0;
        std::unique_ptr<cPageRecord[], freeBlock> records;
    };
    std::vector<group> groups_;
    cPageRecord default_;
    int32_t count_ = 0;
};
