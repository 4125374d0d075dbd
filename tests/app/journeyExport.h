// The journey's export stages: the Report saved as RTF through Save Report As and opened by a
// real RTF reader (LibreOffice headless, to PDF and to flat ODF), and the Draft printed through
// File > Print on the platform's PDF printer; poppler reads both PDFs back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "journeyScript.h"

// The visible text of a document's main-text paragraphs, in-band codes left out, empty
// paragraphs dropped.
class cDocument;
std::vector<std::string> visibleLines(cDocument& d);
// The first of the lines the text does not hold after the previous one; empty when all are
// there in order.
std::string missingInOrder(const std::string& text, const std::vector<std::string>& lines);

// While it exists, the application prints on the platform's PDF printer into the folder.
struct journeyPdfPrinter {
    explicit journeyPdfPrinter(const std::string& folder);
    ~journeyPdfPrinter();
};

struct journeyReportRtf {
    std::string folder;          // the export's own folder: the RTF, the reader's profile and output
    std::string name = "report"; // the PDF and its picture: build/pictures/app/journey-<name>.pdf, -page1.png
    std::string rtf;             // the file Save Report As wrote
    std::vector<std::string> lines;  // the Report's visible text when exported
    int32_t equations = 0, graphs = 0;  // the Report's picture objects when exported
    int32_t rtfPictures = 0;     // pictures in the RTF
    std::string readerError;     // why the reader did not give its PDF and ODF; empty when it did
    std::string pdfText;         // what pdftotext reads in the reader's PDF
    int32_t pdfPages = 0;
    int32_t readerPictures = 0;  // picture frames in the reader's ODF form of the RTF
};
// Save Report As, the RTF filter chosen in the file dialog; then the reader opens the file.
void addExportReportRtf(cJourney& j, journeyReportRtf& out);

struct journeyDraftPdf {
    std::string folder;          // the PDF printer's folder (see journeyPdfPrinter)
    std::string name = "draft";  // build/pictures/app/journey-<name>.pdf, -page1.png
    std::vector<std::string> lines;  // the Draft's visible text when printed
    std::string pdf;             // the file the job wrote
    std::string pdfText;
    int32_t pdfPages = 0;
    double firstWordHeight = 0;  // points: the printed text's size on the page
    std::string error;
};
// The Draft shown and focused, File > Print, the Print dialog answered All and OK; waits for
// the job's file.
void addPrintDraftPdf(cJourney& j, journeyDraftPdf& out);
