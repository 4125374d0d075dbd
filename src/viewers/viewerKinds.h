// The viewers' entries in the object factory: the number viewer ('X'), the table ('T') and the
// picture ('P').
#pragma once

// Registers the kinds with the factory (again after another kind took their ids).
bool registerViewerKinds();
