// The message pane's table from message lines to source positions: entry i belongs to line i
// and names a module's source line (its complement while that line is deleted), a column, a
// help context number and the module. The program editors report their inserted, deleted and
// restored lines here so that every message keeps pointing at its line.
#pragma once
#include <cstdint>

#include "editor/cProgEditorLinks.h"

class cModule;

struct cErrorEntry {
    int32_t sourceLine = -1;  // -1: no source line
    int32_t column = 0;
    int16_t helpId = 0;
    cModule* module = nullptr;
};

class cErrorList : public cEditorErrorList {
public:
    static constexpr int32_t maxEntries = 32767;

    cErrorList() = default;
    ~cErrorList() override;
    cErrorList(const cErrorList&) = delete;
    cErrorList& operator=(const cErrorList&) = delete;

    int32_t count() const { return count_; }
    int32_t capacity() const { return capacity_; }
    const cErrorEntry& at(int32_t i) const { return entries_[i]; }

    // Room for n entries more than are in use; false beyond 32767 entries or without memory.
    bool reserve(int32_t n);
    // Inserts at index (later entries move down); false, with nothing changed, when it cannot.
    bool insert(int32_t index, int32_t sourceLine, int32_t column, int32_t helpId, cModule* module);
    // Removes the module's entries, keeping the order of the others.
    void removeModule(cModule* module);
    void clear();

    void shiftForInsertedLine(int32_t line, cModule* module) override;
    void markDeletedLine(int32_t line, cModule* module) override;
    void shiftForRestoredLine(int32_t line, cModule* module) override;

private:
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    cErrorEntry* entries_ = nullptr;
};
