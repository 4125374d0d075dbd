// The main of every test suite without windows.
#include <gtest/gtest.h>

#include "support/privateTemp.h"

int main(int argc, char** argv) {
    usePrivateTempFolder();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
