// The paragraph the document benchmarks measure: about 190 bytes of words with a bold run, a
// font change, a tab and a field.
#pragma once
#include <string>

inline std::string sampleParagraph(int i) {
    static const char boldOn[] = {3, char(0xDA), 0}, boldOff[] = {3, char(0xEA), 0};
    static const char fontOn[] = {1, 33, 0}, fontOff[] = {1, 32, 0};
    static const char tab[] = {9, 32, 32, 32, 32, 0}, field[] = {15, '1', '2', 0};
    std::string s = "Paragraph ";
    s.append(std::to_string(i)).append(" reports the measured values of the run");
    s.append(boldOn, 3).append(" in bold").append(boldOff, 3).append(" and then continues with");
    s.append(fontOn, 3).append(" another face for a while").append(fontOff, 3);
    s.append(tab, 6).append("value").append(field, 4);
    s.append(" and some closing words that end the paragraph nicely.");
    return s;
}
