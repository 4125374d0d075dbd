// The document record: view and layout switches, units, the document colours and the undo
// depth of new and loaded documents.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "shell/optionRecord.h"

class cDocumentOptions : public cOptionRecord {
public:
    cDocumentOptions();
    const char* sectionName() const override { return "document"; }
    void loadLine(const char* line) override;
    cString saveLine() const override;

    // Foreground and background become automatic again: the system colours, indices 0.
    void refreshSystemColors(const cSystemColors& colors);

    int32_t valid = 1;
    int32_t viewRuler = 1;
    int32_t viewMargins = 0;
    int32_t viewWholePage = 0;
    int32_t viewSpecialChars = 0;
    int32_t avoidWidows = 1;
    int32_t avoidOrphans = 1;
    int32_t updateFields = 1;
    int32_t usePrinterPage = 1;
    int32_t units = 0;  // 0 inches, 1 centimetres
    zColor foreground = 0;
    zColor background = 0;
    zColor fields = 0;
    zColor alert = 0;  // painted by the document editor, neither shown nor stored
    int32_t foregroundIndex = 0;
    int32_t backgroundIndex = 0;
    int32_t fieldsIndex = 0;
    int32_t undoLevels = 25;
};
