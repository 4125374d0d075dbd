#!/usr/bin/env bash
# Runs cases of a test suite on a real X server (Xvfb) instead of the offscreen platform: with
# the openbox window manager, or with none, where nothing places, maximises or focuses windows.
# The suite's own checks decide; the X server and the window manager end with the run.
# Usage: onDisplay.sh TEST-PROGRAM SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER openbox|none GTEST-FILTER
kit_seconds=240
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_user_folder
# A suite's installation folder is the build's (the suites live in BUILD/tests/<folder>/).
export CAVORIN_HOME=$(realpath -m "$(dirname "$kit_program")/../../share/cavorin")/
"$kit_program" --gtest_brief=1 --gtest_filter="${kit_more[0]:-*}"
