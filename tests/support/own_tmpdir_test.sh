#!/usr/bin/env bash
# own_tmpdir.sh fails a test that leaves something of ours in its temporary
# folder, passes one that leaves nothing or only what the programs it ran
# left, keeps the test's own failure, and removes the folder every time.
#   tests/support/own_tmpdir_test.sh PATH_TO_OWN_TMPDIR_SH
set -u
wrapper=$1
parent=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-wrapper-test.XXXXXX")
trap 'rm -rf "$parent"' EXIT
fail() {
  echo "own_tmpdir_test: FAILED: $*" >&2
  exit 1
}
run() { TMPDIR=$parent "$wrapper" sh -c "$1" 2>/dev/null; }

run 'mkdir "$TMPDIR/kelvarin-test-left"' && fail "a test that left kelvarin-test-left passed"
run 'true' || fail "a test that left nothing failed"
run 'mkdir "$TMPDIR/theirs" "$XDG_CACHE_HOME"' || fail "a test whose programs left theirs failed"
run 'exit 3'
[[ $? -eq 3 ]] || fail "the test's own exit status was not kept"
run '[ "$(ls -A "$TMPDIR")" = "" ] && [ -O "$TMPDIR" ]' || fail "the test's folder was not new and its own"
[[ -z $(ls -A "$parent") ]] || fail "left in the temporary folder: $(ls -A "$parent")"
echo "own_tmpdir_test: passed"
