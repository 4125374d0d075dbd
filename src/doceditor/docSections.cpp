// Conversions between the three numberings of a document's text sections.
#include "doceditor/docSections.h"

namespace {
using S = docSection;
// The position is the index into sections(): 0 and 1 are the default header and footer.
constexpr S byRecord[] = {S::defaultHeader, S::defaultFooter, S::firstHeader,
                          S::firstFooter,   S::evenHeader,    S::evenFooter};
constexpr S byCommand[] = {S::firstHeader, S::evenHeader,    S::defaultHeader, S::firstFooter,
                           S::evenFooter,  S::defaultFooter, S::main};

// One table per numbering serves both directions, this search being the reverse one. A section
// missing from the table gives -1, as main does in byRecord.
template <int N>
int32_t indexIn(const S (&table)[N], S s) {
    for (int32_t i = 0; i < N; ++i)
        if (table[i] == s) return i;
    return -1;
}
}  // namespace

// The enum is declared in store order, so reordering it would change this numbering and break the
// two range tests at the end.
int32_t storeOrderOf(docSection s) { return int32_t(s); }
docSection sectionFromStoreOrder(int32_t n) { return n >= 0 && n < sectionCount ? docSection(n) : S::main; }
int32_t recordOrderOf(docSection s) { return indexIn(byRecord, s); }
docSection sectionFromRecordOrder(int32_t n) { return n >= 0 && n < sectionRecordCount ? byRecord[n] : S::main; }
int32_t commandOrderOf(docSection s) { return indexIn(byCommand, s); }
docSection sectionFromCommandOrder(int32_t n) { return n >= 0 && n < sectionCount ? byCommand[n] : S::main; }
bool isHeaderSection(docSection s) { return s <= S::evenHeader; }
bool isFooterSection(docSection s) { return s >= S::defaultFooter && s <= S::evenFooter; }
