// The stages every journey shares: a first start with New, a program typed, compiled and run,
// the program saved, closed and reopened from the recent-file list, and Exit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "journeyScript.h"

class cDocument;
class cEditor;

std::vector<std::string> textOf(cEditor* e);
// The active program's Report and Draft (null if the window has none).
cDocument* reportOf(cJourney& j);
cDocument* draftOf(cJourney& j);

struct journeyStart {
    bool iniBefore = true;  // an ini file existed before the first step
    size_t opened = 0;      // program windows once New was done
    std::string title;      // the new window's name
};
// Places the main window, shows it and makes a new program.
void addFirstStart(cJourney& j, journeyStart& out);

struct journeyRun {
    std::vector<std::string> lines;  // the program a person types
    std::vector<std::string> typed;  // what the editor holds afterwards
    bool compiled = false, ran = false, errors = true;
    std::string draft;  // the Draft's main text after the run
    int32_t draftGraphs = 0, draftTables = 0;
};
// Types the lines into the program editor, compiles and runs until idle.
void addTypeCompileRun(cJourney& j, journeyRun& run);

struct journeyReopen {
    std::string path;  // where Save As puts the program
    std::vector<std::string> text;
    bool compiled = false;
    size_t windowsBefore = 0;  // program windows before the close
};
// Save As the path, Close, reopen from the File menu's first recent-file item.
void addSaveCloseReopen(cJourney& j, journeyReopen& out);

// Exit from the File menu.
void addExit(cJourney& j);
// Queues the answer No to the question an edited Draft brings when its program closes.
void answerDraftQuestion(cJourney& j, const char* caption);
