// The scan after a document was read: standard fonts bound (and appended when the table is
// short), used fonts, colours and objects marked, unanchored objects dropped, numbered items
// counted and pending field marks cleared.
#include "doceditor/cDocLayout.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "shell/sharedLists.h"

namespace {
// The position is the font's index in the table, so the order matters: makeDraft picks Courier New
// as font 3.
const char* const standardFontNames[] = {"Times New Roman", "Arial", "Symbol", "Courier New"};

// An index without an entry is ignored, so damaged or outdated font numbers in the text do no harm
// here.
void markFont(cFontTable& fonts, int index) {
    if (cFontItem* f = fonts.item(index)) f->used = 1;
}
void markColor(cColorTable& colors, int index) {
    if (cColorEntry* c = colors.entry(index)) c->used = 1;
}
}  // namespace

// The order of the steps matters: the text scan sets the marks by which the last loop decides
// which objects to keep, and finishMarking runs only after the kept objects have marked their
// fonts and colours.
void cDocLayout::scanAfterLoading() {
    cInstalledFontList& installed = installedFontList();
    for (int i = 0; i < 4; ++i) {
        const char* name = standardFontNames[i];
        // A negative font number means not yet bound; a bound font keeps its name and number.
        // Appending happens only at the table's end, so with two fonts present Symbol lands at 2
        // and Courier New at 3.
        if (cFontItem* f = fonts().item(i)) {
            f->used = 1;
            if (f->fontNumber < 0) {
                f->fontNumber = int16_t(installed.findPrefix(name));
                f->name = cString(name);
            }
        } else if (i == fonts().count()) {
            // A short table gets the missing standard fonts in their places.
            fonts().append(cString(name), int16_t(installed.findPrefix(name)));
        }
    }
    for (int i = 0; i < 3; ++i) markColor(colors(), i);
    for (int i = 0; i < styles().count(); ++i) {
        if (const cStyleAttr* s = styles().styleAt(i)) {
            markFont(fonts(), s->chr.font);
            markColor(colors(), s->chr.color);
        }
    }

    // The counters describe this text alone.
    for (int32_t& c : numbering().counters) c = 0;
    for (int32_t para = 0; para < lineCount(); ++para) {
        cParaSpec* spec = paraSpec(para);
        cEditLine* line = paragraphLine(para);
        if (!spec || !line) continue;
        const uint8_t* text = paraText(para);
        const int32_t length = paraLength(para);
        const cStyleAttr& style = styleOf(para);
        int32_t pos = 0;
        while ((pos = nextCodeByte(text, length, pos)) < length) {
            const uint8_t b = text[pos];
            const int32_t next = codeUnitEnd(text, length, pos);
            if (b == codeFont && pos + 1 < length) {
                // 255 stands for the style's own font; any other byte is the index plus 32, so 35
                // marks font 3.
                markFont(fonts(), text[pos + 1] == 255 ? style.chr.font : text[pos + 1] - 32);
            } else if (b == codeColor && pos + 1 < length) {
                markColor(colors(), text[pos + 1] == 255 ? style.chr.color : text[pos + 1] - 32);
            } else if ((b == codeAnchor || b == codeEquationNumber) && next - pos >= (b == codeAnchor ? 4 : 6)) {
                // The object number follows an anchor code directly but comes after the item
                // number in an equation code.
                const int32_t object = readTwoDigit(text + pos + (b == codeAnchor ? 1 : 3));
                if (object < objectList_.count()) objectList_.setEntryBits(object, objectEntryTaken | objectEntryPlaced);
                if (b == codeEquationNumber) ++numbering().counters[fieldEquation];
            } else if (itemKindOf(b) >= 0 && next - pos >= 4) {
                ++numbering().counters[itemKindOf(b)];
            } else if (isNumberField(b) && pos + 1 < length && text[pos + 1] == '-') {
                // Not recorded: loading runs with recording off.
                line->setChar(pos + 1, '_', false);
            }
            pos = next;
        }
    }

    for (int32_t i = 0; i < objectList_.count(); ++i) {
        cObjectEntry* e = objectList_.entry(i);
        // Only the object is deleted. Its entry stays, so the object numbers stored in the text
        // still match.
        if (!(e->flags & objectEntryTaken)) {
            delete e->object;
            e->object = nullptr;
        } else if (e->object) {
            e->object->markUsedFontsAndColors();
        }
    }
    objectList_.finishMarking();
}
