// Dialog templates: the layout of a form dialog as data, in dialog units, and the table in which
// the subsystems register them by id.
//
// Dialog units are fixed at base units of 6 x 13 pixels, so layouts never depend on the UI
// font: x pixels = floor(dlu * 6 / 4 + 1/2), y pixels = floor(dlu * 13 / 8 + 1/2). Control rectangles
// map edge by edge, so controls that touch in units touch in pixels. The tab order is the
// order of the controls in the template.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/cString.h"
#include "platform/core/zGeometry.h"

enum class zControlClass : uint8_t {
    staticText,
    groupBox,
    pushButton,
    checkBox,      // 2 states; with ctlThreeState 3
    radioButton,
    editLine,
    comboStatic,   // drop-down list
    comboFull,     // drop-down with an edit field
    comboSimple,   // edit field over an always-open list
    listBox,
    scrollBar,     // horizontal; vertical with ctlVertical
    table,
    tabCtrl,
    bitmapButton,  // the window class "zBmpBtnClass"
    pane,          // an empty place the dialog replaces by a pane of its own
};

// Style bits of a control in a template.
enum : uint32_t {
    ctlHidden = 1u << 0,
    ctlDisabled = 1u << 1,
    ctlTabStop = 1u << 2,
    ctlGroup = 1u << 3,       // starts a group of radio buttons
    ctlDefault = 1u << 4,     // the default push button (Enter)
    ctlThreeState = 1u << 5,
    ctlAuto = 1u << 6,        // check box or radio button that changes itself when clicked
    ctlReadOnly = 1u << 7,
    ctlAutoScroll = 1u << 8,  // edit field scrolls sideways instead of stopping at its edge
    ctlBorder = 1u << 9,
    ctlVertical = 1u << 10,
    ctlCenter = 1u << 11,
    ctlRight = 1u << 12,
    ctlEtched = 1u << 13,     // static text drawn as a sunken line or frame
    ctlSorted = 1u << 14,
    ctlWantKeys = 1u << 15,   // takes Tab and Enter itself
};

// Style bits of a dialog.
enum : uint32_t {
    dlgModalFrame = 1u << 0,
    dlgSystemMenu = 1u << 1,
    dlgNoCaption = 1u << 2,
    dlgSizable = 1u << 3,  // a frame the user sizes, with minimise and maximise boxes
};

// A rectangle in dialog units: position and extent, as dialog layouts are written.
struct zDlgRect {
    int16_t x = 0;
    int16_t y = 0;
    int16_t cx = 0;
    int16_t cy = 0;
};

struct zControlTemplate {
    int32_t id = -1;            // -1: a label or frame that no code attaches to
    zControlClass kind = zControlClass::staticText;
    cString text;
    zDlgRect rect;
    uint32_t style = 0;
};

struct zDialogTemplate {
    int32_t id = 0;
    cString caption;
    zDlgRect rect;               // the client area; x, y are the default place
    cString font = "Helv";
    int16_t pointSize = 8;
    uint32_t style = dlgModalFrame | dlgSystemMenu;
    std::vector<zControlTemplate> controls;

    // The control with this id, or null.
    const zControlTemplate* control(int32_t controlId) const;
};

// Dialog units to pixels.
int32_t dluToPixelsX(int32_t dlu);
int32_t dluToPixelsY(int32_t dlu);
// A template rectangle in pixels of the dialog's client area.
zRect dluToPixels(const zDlgRect& r);

enum zTemplateStatus : int32_t {
    templateOk = 0,
    templateBadId,           // a dialog id of 0 or below
    templateDuplicateDialog, // a template with this id is registered already
    templateDuplicateControl,// two controls share an id
    templateBadRect,         // a negative extent
};

// Checks a template as registration does; templateOk or the first fault found. When badControl
// is given it receives the offending control id.
zTemplateStatus checkDialogTemplate(const zDialogTemplate& t, int32_t* badControl = nullptr);

// The registered templates. A template is checked and copied when it is added; a faulty one is
// refused and the table keeps what it had.
class zDialogTemplates {
public:
    static zTemplateStatus add(const zDialogTemplate& t, int32_t* badControl = nullptr);
    static const zDialogTemplate* find(int32_t id);
    static bool remove(int32_t id);
};
