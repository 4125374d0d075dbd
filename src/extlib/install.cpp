/*
 * Installs the library loader first, then the library call services.
 */
#include "extlib/install.h"

#include "extlib/dllCallServices.h"
#include "extlib/libraryLoader.h"

void installExternalLibraries() {
    installLibraryLoader();
    installDllCallServices();
}
