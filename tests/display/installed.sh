#!/usr/bin/env bash
# What `cmake --install` makes, used from where it was installed: the build installed into a
# fresh prefix (its name with a blank), the installed cavrun runs an installed sample, and the
# installed desktop program, with no CAVORIN_HOME, starts spelling on a typed word (its
# lexicon and dictionary come from the installation's share/cavorin/).
# Usage: installed.sh CAVORIN SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER openbox|none BUILD-FOLDER
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
build=${kit_more[0]}
prefix="$kit_work/pre fix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$kit_work/install.txt" 2>&1 || kit_fail "cmake --install failed: $(tail -5 "$kit_work/install.txt")"
for f in bin/cavorin bin/cavrun share/cavorin/171.lex share/cavorin/samples/hello.cav; do
  [ -e "$prefix/$f" ] || kit_fail "the installation has no $f"
done

kit_user_folder
# The installed player on the installed sample, from another folder.
(cd "$kit_work" && "$prefix/bin/cavrun" "$prefix/share/cavorin/samples/hello.cav" >"$kit_work/cavrun.txt" 2>&1) ||
  kit_fail "the installed cavrun failed on the sample: $(head -5 "$kit_work/cavrun.txt")"
[ -s "$kit_work/cavrun.txt" ] || kit_fail "the installed cavrun printed nothing for the sample"

# The installed desktop program: a misspelled word in the Report and Word Spelling (Ctrl+W).
kit_program="$prefix/bin/cavorin"
kit_start
kit_keys shift+F6
kit_settle 30
kit_type "helo"
kit_keys ctrl+Left ctrl+w
kit_wait_window '^Word Spelling$' 60 "the spelling dialog" >/dev/null || exit 1
kit_shot spelling
kit_keys Escape
kit_pass "the installed programs found their share/cavorin/: cavrun ran a sample, spelling started"
