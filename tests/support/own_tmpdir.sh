#!/usr/bin/env bash
# Runs a test with a temporary folder of its own as TMPDIR, Mesa's and Qt's
# caches in it too, and fails the test when it leaves anything of ours
# (kelvarin-*) there; the folder goes afterwards with whatever is left.
#   tests/support/own_tmpdir.sh COMMAND [ARGUMENT...]
set -u
own=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-run.XXXXXX") || exit 1
# As /tmp is: a test may run a program as another user, who writes here too.
chmod 1777 "$own"
TMPDIR=$own XDG_CACHE_HOME=$own/cache "$@"
status=$?
ours=$(find "$own" -mindepth 1 -maxdepth 1 -name 'kelvarin-*' -printf '%f ')
theirs=$(find "$own" -mindepth 1 -maxdepth 1 ! -name 'kelvarin-*' ! -name cache -printf '%f ')
rm -rf "$own"
[[ -z $theirs ]] || echo "own_tmpdir: left by the programs the test ran (removed): $theirs" >&2
if [[ -n $ours ]]; then
  echo "own_tmpdir: FAILED: the test left behind in its temporary folder: $ours" >&2
  ((status)) || status=1
fi
# Ended by a signal: the same end for CTest to report.
if ((status > 128 && status < 160)); then
  trap - $((status - 128))
  kill -s $((status - 128)) $$
fi
exit "$status"
