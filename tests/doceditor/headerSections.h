// The six header and footer sections of a document the tests build paragraph by paragraph: the
// default header and footer hold the given texts, the variants one empty paragraph each.
#pragma once
#include <cstring>

#include "doceditor/cDocLayout.h"

inline bool appendHeaderAndFooterSections(cDocLayout& d, const char* header, const char* footer) {
    const docSection order[] = {docSection::defaultHeader, docSection::firstHeader, docSection::evenHeader,
                                docSection::defaultFooter, docSection::firstFooter, docSection::evenFooter};
    const char* texts[] = {header, "", "", footer, "", ""};
    for (int i = 0; i < 6; ++i) {
        d.sections()[recordOrderOf(order[i])].area.firstPara = d.lineCount();
        if (!d.appendParagraph(texts[i], int32_t(std::strlen(texts[i]))) || !d.insertSectionEnd(d.lineCount()))
            return false;
    }
    return true;
}
