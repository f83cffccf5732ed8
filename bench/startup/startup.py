#!/usr/bin/env python3
"""Start-up and memory of the program, each build beside the others.

Usage: bench/startup/startup.py [--repeats N] PROGRAM [PROGRAM...]
Run it under a display (tests/platform/run_under_xvfb.sh) for the window's figures too.

For each program, runs taken in turn with the other programs' (so a change in the machine's
load falls on all of them alike), the median and the range of:
  --version                       wall and CPU time
  --headless --frames 1           wall and CPU time, start to exit after the first frame
  --headless --frames 0           peak resident size, and the libraries it maps
  --frames 1 (a window)           wall time to exit, and the program's own time from its
                                  start to the end of the first frame's swap (firstFrameMs
                                  in --report, where the build writes it)
Each program plays in a data folder of its own, made by one run before the timed ones.
Figures are reported, never checked.
"""
import argparse
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, env=None):
    """Wall ms, CPU ms and peak resident MB of one run of argv, and its stderr."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter() - start) * 1000
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(argv)} exited with {child.returncode}: {err.strip()}")
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    return wall, cpu, usage.ru_maxrss / 1000, err


def libraries_mapped(program, data):
    env = dict(os.environ, LD_DEBUG="files")
    _, _, _, err = run([program, "--headless", "--frames", "0", "--data-dir", data], env)
    return len({line.split("file=")[1].split()[0] for line in err.splitlines() if "file=" in line})


def cases(program, data, window):
    yield "--version: wall ms", "--version: CPU ms", [program, "--version"]
    yield ("--headless --frames 1: wall ms", "--headless --frames 1: CPU ms",
           [program, "--headless", "--frames", "1", "--data-dir", data])
    if window:
        yield ("window --frames 1: wall ms to exit", None,
               [program, "--frames", "1", "--data-dir", data, "--report", os.path.join(data, "report.json")])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--repeats", type=int, default=20)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    window = bool(os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
    work = tempfile.mkdtemp(prefix="bulwark-startup-")
    datas = {p: os.path.join(work, str(i)) for i, p in enumerate(args.programs)}
    figures = {p: {} for p in args.programs}
    for program, data in datas.items():  # the data folder made, the disk cache warm
        run([program, "--headless", "--frames", "1", "--data-dir", data])
        figures[program]["libraries mapped, --headless --frames 0"] = [libraries_mapped(program, data)]
    for i in range(args.repeats):
        for program in (args.programs if i % 2 == 0 else reversed(args.programs)):
            data = datas[program]
            f = figures[program]
            for wall_name, cpu_name, argv in cases(program, data, window):
                wall, cpu, _, _ = run(argv)
                f.setdefault(wall_name, []).append(wall)
                if cpu_name:
                    f.setdefault(cpu_name, []).append(cpu)
                if "--report" in argv:
                    with open(argv[-1]) as report:
                        first = json.load(report).get("window", {}).get("firstFrameMs")
                    if first is not None:
                        f.setdefault("window: start to first frame, ms (its own figure)", []).append(first)
            _, _, rss, _ = run([program, "--headless", "--frames", "0", "--data-dir", data])
            f.setdefault("--headless --frames 0: peak resident MB", []).append(rss)
        print(f"\rrepeat {i + 1}/{args.repeats}", end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)
    if not window:
        print("(no display: the window's figures are left out)")
    names = list(dict.fromkeys(n for p in args.programs for n in figures[p]))
    print(f"load average {os.getloadavg()[0]:.1f} on {len(os.sched_getaffinity(0))} processors; {args.repeats} repeats")
    for i, p in enumerate(args.programs):
        print(f"[{i + 1}] {p}")
    print("median (min to max)".ljust(55) + "".join(f"[{i + 1}]".ljust(30) for i in range(len(args.programs))))
    for name in names:
        row = name.ljust(55)
        for p in args.programs:
            v = figures[p].get(name)
            row += (f"{statistics.median(v):.1f} ({min(v):.1f} to {max(v):.1f})" if v else "-").ljust(30)
        print(row)


if __name__ == "__main__":
    main()
