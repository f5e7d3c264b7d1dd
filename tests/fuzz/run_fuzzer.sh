#!/usr/bin/env bash
# Runs one resource fuzzer for a bounded time from the seeds of the built
# .res, in a temporary folder of its own.
#   run_fuzzer.sh FUZZER SEED_MAKER BUILT.res [SECONDS]
# SECONDS defaults to $KELVARIN_FUZZ_SECONDS, else 60. On a finding the input
# that caused it is kept and its path printed; replay it with `FUZZER FILE`.
set -euo pipefail
fuzzer=$1 seed_maker=$2 res=$3
seconds=${4:-${KELVARIN_FUZZ_SECONDS:-60}}

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarin-fuzz.XXXXXX")
keep=0
trap '((keep)) || rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/findings"
"$seed_maker" "$res" "$work/corpus"

# Long enough for the whole built file, which libFuzzer would otherwise cut at 1 MiB.
max_len=$(stat -c %s "$res")
status=0
"$fuzzer" "$work/corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$work/findings/" 2>"$work/log" || status=$?
if ((status != 0)); then
  tail -n 60 "$work/log"
  echo "$(basename "$fuzzer"): finding kept in $work/findings" >&2
  keep=1
  exit 1
fi
grep -E '^(#[0-9]+.*DONE|stat::)' "$work/log"
