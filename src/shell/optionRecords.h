// The five shell-wide option records, loaded together at start-up and written at exit after
// the recent-file lists.
#pragma once
#include "shell/desktopOptions.h"
#include "shell/dictionaryOptions.h"
#include "shell/documentOptions.h"
#include "shell/editorOptions.h"
#include "shell/eqEditorOptions.h"

struct cOptionRecords {
    explicit cOptionRecords(zDisplay* display = nullptr, cBlockGlyphStrip* strip = nullptr)
        : editor(display, strip) {}

    void load(const cCavInfo& info);
    // Rewrites the ini file (lists, then desktop, document, editor, dictionary, eqeditor). Nothing
    // is written unless every record was loaded, so a failed start-up keeps the user's file.
    bool save(cCavInfo& info) const;

    cDesktopOptions desktop;
    cDocumentOptions document;
    cEditorOptions editor;
    cDictionaryOptions dictionary;
    cEqEditorOptions eqEditor;
};
