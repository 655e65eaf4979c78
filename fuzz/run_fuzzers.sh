#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on its seeds: run_fuzzers.sh BUILD_DIR --seconds N
# (each for N seconds) or BUILD_DIR --ci (each for the fixed number of runs CI makes, about
# ten seconds each). Inputs that reach new code collect in BUILD_DIR/fuzz/corpus (the seeds
# in fuzz/corpus stay as they are); a crash, a hang (an input over 10 seconds) or an
# allocation over the limits stops the run with the input in BUILD_DIR/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
mode=$2
declare -A ci_runs=([fuzz_record_decoders]=10000 [fuzz_load_lines]=50000 [fuzz_key_script]=100000
                    [fuzz_settings]=20000 [fuzz_data_directory]=500)
mkdir -p "$build/fuzz/artifacts"
for target in fuzz_record_decoders fuzz_load_lines fuzz_key_script fuzz_settings fuzz_data_directory; do
  case "$mode" in
    --ci) limit=(-runs="${ci_runs[$target]}") ;;
    --seconds) limit=(-max_total_time="$3") ;;
    *) echo "usage: $0 BUILD_DIR --seconds N | --ci" >&2; exit 2 ;;
  esac
  corpus="$build/fuzz/corpus/$target"
  log="$build/fuzz/$target.log"
  mkdir -p "$corpus"
  echo "== $target ${limit[*]}"
  if ! "$build/fuzz/$target" "${limit[@]}" -timeout=10 -malloc_limit_mb=256 -rss_limit_mb=1024 \
         -artifact_prefix="$build/fuzz/artifacts/$target-" "$corpus" "fuzz/corpus/$target" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target failed; the input is in $build/fuzz/artifacts" >&2
    exit 1
  fi
  grep -E '^Done|^#[0-9]+ *DONE' "$log" | tail -n 1
done
