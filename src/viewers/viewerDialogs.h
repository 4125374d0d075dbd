// The layouts of the viewers' dialogs: Table (4161), Column Format (4162) and Variable (4181),
// registered with the dialog templates.
#pragma once

// Registers the templates; those already registered stay as they are.
void registerViewerDialogs();
