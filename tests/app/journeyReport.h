// The Report stages of the journey: an equation built in the equation dialog, a number viewer on
// a program variable, the Draft's graph copied in through the clipboard and a misspelt word
// corrected by Document spelling; and what the reopened program's Report holds of them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "journeyScript.h"
#include "platform/core/zGeometry.h"

class cDocument;

// An object's anchor in a document's text: its paragraph (counted from the main text's first),
// the offset of its code byte, the code (an anchor or an equation item) and the object's index.
struct journeyAnchor {
    int32_t para = -1, offset = -1;
    uint8_t code = 0;
    int32_t object = -1;
    bool operator==(const journeyAnchor&) const = default;
};
// The anchors of the main text; with everySection those of the headers and footers first.
std::vector<journeyAnchor> anchorsOf(cDocument& d, bool everySection = false);
// The main text's paragraphs with their codes, one string each (the empty last one left out).
std::vector<std::string> paragraphsOf(cDocument& d);

// What the Report holds, read the same way before saving and after reopening.
struct journeyReportContents {
    std::vector<std::string> paragraphs;
    std::vector<journeyAnchor> anchors;
    std::vector<uint8_t> equationForm;  // the equation's stored tape
    std::string viewerName, viewerText;  // the number viewer's variable and its shown text, trimmed
    bool viewerBound = false;            // the viewer found its variable in the compiled program
    int32_t graphs = 0, equations = 0, viewers = 0, pictures = 0;
};

struct journeyReport {
    std::string variable = "s";  // the number viewer's variable
    std::string misspelt = "wrold", corrected = "world";
    // Before any insertion: the Report's text, and whether the equation service was ready.
    std::vector<std::string> emptyParagraphs;
    bool equationReady = false;
    int32_t equationDialogs = 0;  // the equation dialog's runs
    bool equationOk = false;      // OK closed it
    std::string equationTyped;    // the equation's letters, digits, + and =, box by box
    // The equation's box on the Report pane, the pixels its insertion changed inside that box
    // (widened by a small margin), the dark ones among them, and the changed pixels outside.
    zRect equationBox, equationInk;
    int32_t inkInside = 0, darkInside = 0, inkOutside = 0;
    int32_t viewerDialogs = 0;
    bool graphSelected = false;  // a click on the graph in the Draft selected it
    bool graphCopied = false;    // Copy put data on the clipboard
    std::string offered;         // the word the spelling dialog offered first
    std::vector<std::string> boxes;  // message boxes from the spell check
    bool spellingClosed = false;
    int32_t rtfPictures = 0;  // pictures in the Report's RTF: the equation's and the graph's
    journeyReportContents contents;  // after every stage
};
// The fixture dictionary as the installation's lexicon; before the journey starts.
void useFixtureDictionary(const std::string& dir);
// On the run's Report, before the save.
void addReportStages(cJourney& j, journeyReport& out);

// On the reopened program's Report, before Exit.
void addReportAfterReopen(cJourney& j, journeyReportContents& out);
