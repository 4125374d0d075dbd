// Programs with the control statements through cavrun's compile and run: every label a jump
// names must be placed, and every loop must leave the value stack as it found it.
#include "player/playHarness.h"

using namespace playerTest;

TEST(ControlPrograms, RunToTheEnd) {
    const char* programs[] = {
        "IF 1 = 1 THEN x = 2 ELSE x = 3\ny = x\n",
        "x = 0\nWHILE x < 3 DO x += 1\nUNTIL x = 0 DO x -= 1\ny = x\n",
        "s = 0\nFOR i = 1 TO 3 s += i\nFOR j = 3 DOWNTO 1 BY 2 s += j\ny = s + i + j\n",
        "k = 0\nREPEAT k += 1 UNTIL k = 3\nREPEAT k -= 1 WHILE k > 0\ny = k\n",
        "k = 0\nLOOP\n+{k += 1\n+}IF k > 4 THEN BREAK\ny = k\n",
        "k = 0\nGOTO done\nk = 1\ndone: y = k\n",
        "k = 2\nCASE k\n+{1, 2: y = 1\n+}ELSE y = 0\nz = y\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        Played run = play(program);
        EXPECT_EQ(run.status, playerDone) << run.err;
        EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
    }
}
