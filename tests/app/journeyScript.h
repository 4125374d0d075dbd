// A user's session through appMain as a list of steps, one step an idle round: a step answers true
// once the program has done what it asked, false to be asked again on the next round.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/cMain.h"
#include "mainFixture.h"

class cProgram;

struct cJourney {
    using step = std::function<bool(cJourney&)>;

    zTestApp* t = nullptr;
    std::string dir;       // the fixture's folder: user/ and install/
    std::string pictures;  // build/pictures/app/, for the pictures of each stage
    cMain* main = nullptr;
    cProgram* program = nullptr;  // the active program window, if any
    int32_t rounds = 0;           // rounds the current step has been asked so far
    std::string stuck;            // the step that never finished, if one did not

    // The last step added should end the session (see addExit): a step stuck for too long skips
    // to it, so the test reports instead of hanging.
    void add(std::string name, step s);
    int32_t command(int32_t id);
    void picture(const std::string& stage);
    // Runs appMain over the steps; answers appMain's exit code.
    int32_t run(const cMainSetup& setup);
    bool finished() const { return at == steps.size(); }

private:
    std::vector<std::pair<std::string, step>> steps;
    size_t at = 0;
    bool inStep = false;
    int32_t next();
};

// The fixture: the real Report, Draft and run side, the installed faces (the pictures are for
// people) and the journey wired to the fixture's folder.
struct journeyFixture : mainFixture {
    cJourney journey;
    journeyFixture() { doubles = false; }
    void SetUp() override;
    int32_t runJourney() { return journey.run(setup()); }
};
