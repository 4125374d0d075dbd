// The journey's step runner and fixture.
#include "journeyScript.h"

#include <filesystem>

#include "platform/test/zTestApp.h"
#include "platform/dlg/zControl.h"

namespace {
// Idle rounds one step may wait before the journey gives up on it.
constexpr int32_t patienceRounds = 200000;
}  // namespace

void cJourney::add(std::string name, step s) { steps.emplace_back(std::move(name), std::move(s)); }

int32_t cJourney::command(int32_t id) { return main->onCommand(zCommandEvt{id, nullptr, notifyMenu}); }

void cJourney::picture(const std::string& stage) {
    t->driver().processEvents();
    saveWindowPicture(*main, pictures + "journey-" + stage + ".png");
}

// Commands that wait (a save for the documents' layout, a close for its question) pump messages,
// and the idle list with them: a step runs only once the last one has returned.
int32_t cJourney::next() {
    if (inStep) return 0;
    if (finished()) {
        // The last step asked the program to end and it did not (an unexpected question was
        // refused): the journey ends the loop, so that a failing test cannot wait for ever.
        if (++rounds > patienceRounds && !t->app().quitPending()) {
            stuck = "the program did not end";
            t->app().postQuit(1);
        }
        return 0;
    }
    main = dynamic_cast<cMain*>(t->app().mainFrame());
    if (!main) return 0;
    program = main->activeProgram();
    if (++rounds > patienceRounds && at + 1 < steps.size()) {
        stuck = steps[at].first;
        at = steps.size() - 1;
        rounds = 0;
    }
    inStep = true;
    const bool done = steps[at].second(*this);
    inStep = false;
    if (done) {
        ++at;
        rounds = 0;
    }
    return 0;
}

int32_t cJourney::run(const cMainSetup& setup) {
    t->app().idle().add<&cJourney::next>(this);
    const int32_t rc = appMain(t->app(), setup);
    t->app().idle().remove<&cJourney::next>(this);
    if (!finished() && stuck.empty() && at < steps.size()) stuck = steps[at].first;
    return rc;
}

void journeyFixture::SetUp() {
    mainFixture::SetUp();
    zFontCatalogue::useInstalled();
    t = std::make_unique<zTestApp>();
    journey.t = t.get();
    journey.dir = dir;
    journey.pictures = std::string(CAVORIN_PICTURES_DIR) + "/app/";
    std::filesystem::create_directories(journey.pictures);
}
