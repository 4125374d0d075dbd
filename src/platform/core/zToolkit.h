// Starting the display toolkit from code that must not see it (tests, tools): builds Qt's
// application object once per process.
#pragma once

// Builds it when none exists (with the process's arguments); true when one exists afterwards.
bool ensureToolkit();
