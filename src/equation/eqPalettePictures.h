// The palette pictures of the equation dialog, generated on their cell grids and registered
// as bitmap resources 300, 400, 500, 700 and 800.
#pragma once

class cEqEditor;

// Needs a ready service bound to the installed faces and given its screen display; ids
// registered before are kept.
bool registerEqPalettePictures(cEqEditor& service);
