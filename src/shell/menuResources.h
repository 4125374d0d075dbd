// The application's menus, their status-bar hints and the two accelerator tables, registered as
// resource data; and the switch between the program form and the document form of the menu bar.
#pragma once
#include <cstdint>

class zMenu;

enum : int32_t {
    menuFile = 1110, menuEdit = 1120, menuFormat = 1130, menuInsert = 1140, menuField = 1142, menuViewer = 1144,
    menuTools = 1150, menuSearch = 1160, menuRun = 1170, menuOptions = 1180, menuWindow = 1190,
    menuEditorPopup = 1195, menuHelp = 1200,
};
// The accelerators of the program form and of the document form.
enum : int32_t { accelProgram = 2101, accelDocument = 2102 };

// Adds every menu, hint string and accelerator table to the resources (again after a clear).
void registerShellResources();

// The menus the switch works on; the bar holds File at position 0 unless a maximised child
// window put its system menu in front.
struct cMenuForms {
    zMenu* bar = nullptr;
    zMenu* edit = nullptr;
    zMenu* search = nullptr;
    zMenu* options = nullptr;
    zMenu* file = nullptr;  // identifies the first popup of the bar
    int32_t programForm = 1;
    // The accelerator table that goes with the form shown.
    int32_t accelTable() const { return programForm ? accelProgram : accelDocument; }
};

// Each does nothing when its form is already shown.
void useDocumentMenus(cMenuForms& forms);
void useProgramMenus(cMenuForms& forms);
