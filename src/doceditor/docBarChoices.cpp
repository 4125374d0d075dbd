// The format bar's lists as the document pane reads them back: a style, font or size the user
// chose there while the lists had the focus reaches the document when the pane has it again.
#include "doceditor/cDocument.h"
#include "shell/cDocBar.h"

void cDocument::applyBarChoices() {
    cDocBar* bar = formatBar();
    if (!bar) return;
    // Each query reports a new choice once; a cleared list (mixed) is no choice.
    if (bar->styleSelectionChanged() && bar->styleIndex() >= 0) setStyleFromBar(bar->styleIndex());
    if (bar->fontSelectionChanged() && bar->fontIndex() >= 0) setFontFromCombo(bar->fontIndex());
    if (bar->sizeSelectionChanged() && bar->pointSize() > 0) setSizeFromBar(bar->pointSize());
}
