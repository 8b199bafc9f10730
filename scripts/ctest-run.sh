# run_ctest LABEL BUILD_DIR [CTEST ARGUMENTS...], sourced by scripts/test and
# scripts/test-windows: runs ctest with its whole output in
# BUILD_DIR/ctest.log, prints of it only the failed tests' output and ctest's
# closing lines ("100% tests passed, 0 tests failed out of N"), then a
# summary per part of the suite with the time and every skipped test's
# reason. Returns ctest's exit status.
run_ctest() {
  local label=$1 dir=$2
  shift 2
  local log="$dir/ctest.log" started=$SECONDS status=0
  rm -f "$dir/ctest-junit.xml" "$dir/ctest-totals"
  echo "$label: running the tests (the whole output: $log)"
  ctest --test-dir "$dir" --output-on-failure --output-junit ctest-junit.xml "$@" >"$log" 2>&1 ||
    status=$?
  # A line per test started and passed is left out; everything else stays.
  grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log" |
    grep -v '^$' || true
  if [ -f "$dir/ctest-junit.xml" ]; then
    scripts/test-summary "$dir" "$dir/ctest-junit.xml" "$label" "$dir/ctest-totals" || true
  fi
  echo "$label: $((SECONDS - started)) s"
  return "$status"
}

# Prints the counts of the runs in the given build folders as one line,
# "N passed, N failed, N skipped", the line CI reads as the outcome.
print_totals() {
  local passed=0 failed=0 skipped=0 p f s dir
  for dir in "$@"; do
    [ -f "$dir/ctest-totals" ] || continue
    read -r p f s <"$dir/ctest-totals"
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  done
  echo "$passed passed, $failed failed, $skipped skipped"
}
