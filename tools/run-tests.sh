#!/usr/bin/env bash
# Runs every test of a build folder; under Xvfb when no display is set.
set -euo pipefail
build="${1:-build}"
export NO_AT_BRIDGE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" --output-on-failure
fi
exec ctest --test-dir "$build" --output-on-failure
