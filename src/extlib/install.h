// Start-up of the external library interface: the player and the desktop call this once, before
// any program is compiled or linked (the compiler asks for callback entry points while it builds
// the call records of library functions).
#pragma once

// Registers the library loader (linking) and the library call services (running); idempotent.
void installExternalLibraries();
