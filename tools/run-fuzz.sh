#!/usr/bin/env bash
# Runs the fuzz targets of a build folder configured with -DKLAVO_FUZZ=ON.
#
#   tools/run-fuzz.sh BUILD_DIR SECONDS [TARGET...]
#
# TARGET is a name from fuzz/CMakeLists.txt (config, tga, ...); without one,
# every target runs.  Each target runs for SECONDS on a copy of its seed
# corpus in BUILD_DIR/fuzz-run/TARGET/ (the repository's corpus is never
# written); crashing inputs land in BUILD_DIR/fuzz-run/TARGET/findings/.
# Prints per target the runs executed and the findings; exits 1 when any
# target found a crash, a leak, a timeout or an out-of-memory input.
#
# Environment: FUZZ_JOBS (default 1) targets at a time; FUZZ_ARGS extra
# libFuzzer options (for example "-max_len=65536").
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
corpus_root="$here/fuzz/corpus"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for d in "$corpus_root"/*/; do targets+=("$(basename "$d")"); done
fi
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/fuzz_$t" ]; then
    echo "no fuzz target $build/fuzz/fuzz_$t (build it with --target klavo_fuzz)" >&2
    exit 2
  fi
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export NO_AT_BRIDGE=1

run_one() {
  local t=$1
  local out="$build/fuzz-run/$t"
  local exe="$build/fuzz/fuzz_$t"
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/findings" "$out/tmp"
  if [ -d "$corpus_root/$t" ]; then cp -R "$corpus_root/$t/." "$out/corpus/"; fi
  # Fork mode goes on after a finding, so that one run collects them all;
  # each finding is one input file in findings/.
  # shellcheck disable=SC2086
  TMPDIR="$out/tmp" "$exe" "$out/corpus" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$out/findings/" ${FUZZ_ARGS:-} \
    >"$out/log.txt" 2>&1
  echo $? >"$out/exit"
  # Each finding once more on its own, for its message and stack.
  local f
  for f in "$out/findings"/*; do
    [ -f "$f" ] || continue
    case "$f" in *.log) continue ;; esac
    TMPDIR="$out/tmp" "$exe" -timeout=30 -rss_limit_mb=2048 "$f" >"$f.log" 2>&1
  done
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "${FUZZ_JOBS:-1}" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-16s %12s %8s  %s\n' target runs seconds findings
for t in "${targets[@]}"; do
  out="$build/fuzz-run/$t"
  runs=$(grep -o '^#[0-9]*' "$out/log.txt" | tail -1 | tr -d '#')
  time=$(sed -n 's/^INFO: exiting: .* time: \([0-9]*\)s.*/\1/p' "$out/log.txt" | tail -1)
  inputs=()
  for f in "$out/findings"/*; do
    case "$f" in *.log) ;; *) [ -f "$f" ] && inputs+=("$f") ;; esac
  done
  code=$(cat "$out/exit" 2>/dev/null || echo "?")
  summary="none"
  if [ "${#inputs[@]}" -gt 0 ]; then
    status=1
    summary="${#inputs[@]} input(s)"
  elif [ "$code" != 0 ]; then
    status=1
    summary="the fuzzer exited with $code, see $out/log.txt"
  fi
  printf '%-16s %12s %8s  %s\n' "$t" "${runs:-?}" "${time:-?}" "$summary"
  # One line per kind of finding (its first message, addresses taken out),
  # with the number of inputs and the smallest of them.
  for f in "${inputs[@]}"; do
    what=$(grep -m1 -E 'ERROR: |runtime error:|fuzz check failed|wxWidgets assertion|^SUMMARY' "$f.log" |
      sed -E 's/==[0-9]+==//; s/0x[0-9a-f]+/ADDR/g' | cut -c1-150)
    printf '%s\t%s\t%s\n' "${what:-see the replay log}" "$(wc -c <"$f")" "$f"
  done | sort -t$'\t' -k1,1 -k2,2n | awk -F'\t' '
    $1 != kind { if (kind != "") print "    " n "x " kind "\n      smallest: " first; kind = $1; n = 0; first = $3 " (" $2 " bytes)" }
    { n++ }
    END { if (kind != "") print "    " n "x " kind "\n      smallest: " first }'
done
exit $status
