// The viewers' entries in the object factory: the number viewer ('X') and the table ('T').
#pragma once

// Registers both kinds with the factory (again after another kind took their ids).
bool registerViewerKinds();
