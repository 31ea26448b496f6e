#!/usr/bin/env bash
# Builds the libFuzzer programs with clang and AddressSanitizer (the sanitizer build's replay of the
# corpora adds UndefinedBehaviorSanitizer) and runs each
# for a set time on a working copy of its seed corpus, FUZZ_PARALLEL targets at once (default 1). New crashes,
# leaks and hangs (20 s an input) land in build/fuzz/findings/<target>/; copy a fixed one, minimised
# (-minimize_crash=1), into fuzz/corpus/<target>/ so that CI replays it. Replaying a working corpus with the
# sanitizer build's build/asan/fuzz/fuzz_replay_<target> adds the undefined-behaviour checks.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed (apt-get install clang libclang-rt-14-dev)"; exit 1; }
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DDUDIRUZ_FUZZ=ON -DDUDIRUZ_TESTS=OFF -DDUDIRUZ_BENCH=OFF >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/targets/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
cmake --build build/fuzz -j "${FUZZ_JOBS:-3}" --target "${targets[@]/#/fuzz_}"
run() {
  local t=$1 work=build/fuzz/corpus/$1 findings=build/fuzz/findings/$1
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  echo "fuzz: $t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -max_len=65536 -timeout=20 \
    -rss_limit_mb=2560 -artifact_prefix="$findings"/ -print_final_stats=1 "$work" 2>&1 |
    grep -E "^(stat::number_of_executed_units|==|SUMMARY|fuzz check)" | sed "s/^/$t: /" || true
}
export -f run
export seconds
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_PARALLEL:-1}" -I{} bash -c 'run {}'
echo "fuzz: findings, if any, in build/fuzz/findings/"
