// Seeded random sessions in the program editor of the running program (see editorSession.h).
// CI runs a fixed list of seeds; scripts/editorSessions.sh runs new seeds for as long as asked
// through the environment: CAVORIN_EDITOR_SESSION_SECONDS (how long) and
// CAVORIN_EDITOR_SESSION_FIRST (the first seed).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "editorSession.h"
#include "editor/cEditor.h"
#include "mainFixture.h"
#include "shell/shellDialogTemplates.h"

namespace {

constexpr int32_t stepsPerSession = 24;

struct editorSessionTest : mainFixture {
    std::unique_ptr<editorSessionRunner> runner;

    void SetUp() override {
        mainFixture::SetUp();
        start();
        ASSERT_EQ(main->programs().size(), 1u);
        // Undo reaches back over a whole session.
        t->script().dialogs().dialog(editorOptionsDialogId).set(editorOptDlgUndo, "99").click(idOk);
        main->mainCommand(cmdEditorOptions);
        runner = std::make_unique<editorSessionRunner>(*t, *main, dir);
        ASSERT_EQ(runner->editor().undoRing().wrapIndex, 99);
    }
    void TearDown() override {
        runner.reset();
        mainFixture::TearDown();
    }
    // True when the seed's session passed; else reports it with its shortest failing steps.
    bool check(uint32_t seed) {
        const editorSessionPlan plan = randomEditorSession(seed, stepsPerSession);
        if (runner->run(plan).empty()) return true;
        const editorSessionPlan shortest = runner->shrink(plan);
        ADD_FAILURE() << "seed " << seed << ": " << runner->run(shortest) << "\nshortest failing session:\n"
                      << describeSession(shortest);
        return false;
    }
};

}  // namespace

TEST_F(editorSessionTest, seededSessionsKeepTheBlocksUndoToTheStartAndSurviveSaving) {
    for (uint32_t seed = 1; seed <= 120; ++seed) check(seed);
}

TEST_F(editorSessionTest, newSeedsForAsLongAsAsked) {
    const char* seconds = std::getenv("CAVORIN_EDITOR_SESSION_SECONDS");
    if (!seconds) GTEST_SKIP() << "a long run only: set CAVORIN_EDITOR_SESSION_SECONDS";
    const char* first = std::getenv("CAVORIN_EDITOR_SESSION_FIRST");
    uint32_t seed = first ? uint32_t(std::strtoul(first, nullptr, 10)) : 1000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atol(seconds));
    int32_t passed = 0, failed = 0;
    const uint32_t from = seed;
    while (std::chrono::steady_clock::now() < until) (check(seed++) ? passed : failed)++;
    std::printf("editor sessions: %d passed, %d failed, seeds %u to %u\n", passed, failed, from, seed - 1);
    // The figures before the fixture's teardown, which takes long after many sessions.
    std::fflush(stdout);
}


TEST_F(editorSessionTest, stepListsLongRunsFoundKeepEveryRule) {
    using k = editorStep;
    const std::vector<editorSessionPlan> found = {
        // Backspace at the start of the line below a folded block: the join opens the block and
        // the rows above the caret's were not repainted, as the number of rows stayed.
        {{"ab", "+{ab ab", "+}ab", "", "b", "+=b"}, {{k::fold, 30, 0, 680}, {k::backspace, 26, 9, 972}}},
        // Backspace on a marker: the block mark of the row below changes with it.
        {{"+="}, {{k::enter, 12, 8, 384}, {k::fold, 63, 1, 951}, {k::enter, 1, 33, 560}, {k::backspace, 22, 0, 259}}},
        // A selection of a commented block's flag deleted on its last line: the block's other
        // lines kept their comment colour and mark.
        {{"ab", "+=b", "+{PRINT a", "+|x = 1", "+}b"}, {{k::backquote, 46, 19, 485}, {k::selectThen, 40, 0, 573}}},
    };
    for (const editorSessionPlan& plan : found) EXPECT_EQ(runner->run(plan), "") << describeSession(plan);
}
