// A strict reader of the RTF the document export writes: balanced groups, only the control
// words the system writes, known control symbols, and picture data of whole hex bytes.
#pragma once
#include <string>
#include <vector>

// What is wrong with the text; empty when it reads cleanly.
std::vector<std::string> rtfProblems(const std::string& rtf);
// The plain text a reader shows: words and symbols dropped (\tab as a tab, \line and \par as a
// line feed, \~ as a blank, \'hh as its byte), the font, colour and style tables and pictures
// skipped.
std::string rtfVisibleText(const std::string& rtf);
