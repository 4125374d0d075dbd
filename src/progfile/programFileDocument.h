// What a program file asks of its Report and Draft: their sections. The documents answer it with
// or without a window (a document pane's model, or the program window's link to one).
#pragma once

class cFileStream;

class cProgramFileDocument {
public:
    // The program-file form: settings, tables, objects in their plain form, text sections.
    virtual bool saveToProgramFile(cFileStream& s) = 0;
    // Settings and tables only, marked so that reading gives empty text.
    virtual bool saveFormatOnly(cFileStream& s) = 0;

protected:
    ~cProgramFileDocument() = default;
};
