#!/bin/sh
# Runs a program on a private X server with Mesa's software renderer. Exits 77, which
# CTest counts as skipped, where Xvfb is not installed.
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: '$tool' is not installed; the window tests need the packages xvfb and xauth" >&2
    exit 77
  fi
done
# -noreset: by default the server resets whenever its last client leaves, and a window
# opened by the next test in that moment finds no display (a third of the runs on a busy
# machine).
LIBGL_ALWAYS_SOFTWARE=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
