#!/usr/bin/env python3
"""The figures of scripts/drawing-goals.sh, lowest to highest over the rounds in each folder given.

Usage: scripts/drawing-goals-summary.py OUT [OUT ...]
"""
import glob
import os
import re
import sys

SUFFIXES = {"k": 1e3, "m": 1e-3, "u": 1e-6}  # Google Benchmark's counter suffixes


def number(text):
    if text[-1] in SUFFIXES:
        return float(text[:-1]) * SUFFIXES[text[-1]]
    return float(text)


def counters(line):
    return {key: number(value) for key, value in re.findall(r"(\w+)=([\d.]+[kmu]?)", line)}


def spread(values, form="{:.2f}"):
    if not values:
        return "-"
    low, high = form.format(min(values)), form.format(max(values))
    return low if low == high else f"{low} to {high}"


def benchmark_rows(folder, pattern, name):
    """{argument: [counters of each round]} for the benchmark lines of the files matching."""
    rows = {}
    for path in sorted(glob.glob(os.path.join(folder, pattern))):
        for line in open(path, errors="replace"):
            match = re.match(rf"BM_{name}/(\w+:\d+)/", line)
            if match:
                rows.setdefault(match.group(1), []).append(counters(line))
    return rows


def window_runs(folder, renderer):
    runs = []
    for path in sorted(glob.glob(os.path.join(folder, f"win-{renderer}-*.txt"))):
        text = open(path, errors="replace").read()
        run = {}
        if m := re.search(r"\(([\d.]+) per second\), work per frame ([\d.]+) ms median, "
                          r"([\d.]+) ms p95", text):
            run.update(rate=float(m[1]), work_p50=float(m[2]), work_p95=float(m[3]))
        if m := re.search(r"after the first second \d+ frames in [\d.]+ s \(([\d.]+) per second", text):
            run["after_first_second"] = float(m[1])
        if m := re.search(r"the first second (\d+) frames, the slowest.s work ([\d.]+) ms", text):
            run.update(first_second_frames=float(m[1]), first_second_slowest=float(m[2]))
        if m := re.search(r"Maximum resident set size \(kbytes\): (\d+)", text):
            run["peak_mb"] = int(m[1]) / 1000
        runs.append(run)
    return runs


def line(label, runs, keys, form="{:.2f}"):
    values = " ".join(f"{key} {spread([r[key] for r in runs if key in r], form)}" for key in keys)
    print(f"{label} ({len(runs)} runs): {values}")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    frame_keys = ["p50_ms", "p95_ms", "cpu_p50_ms", "cpu_p95_ms", "load_ms", "first_picture_ms",
                  "peak_mb"]
    for folder in sys.argv[1:]:
        print(f"== {folder}")
        for renderer, pattern, extra in (("software", "sw-*.txt", []),
                                         ("opengl", "gl-*.txt",
                                          ["cpu_draw_p50_ms", "cpu_present_p50_ms"])):
            rows = benchmark_rows(folder, pattern, r"RenderFrame/renderer:\d")
            for people, runs in sorted(rows.items(), key=lambda item: int(item[0].split(":")[1])):
                line(f"render_frame {renderer} {people}", runs, frame_keys + extra)
        for level, runs in benchmark_rows(folder, "load-[0-9]*.txt", "Level(?:File)?Load").items():
            line(f"level_load {level}", runs, ["p50_ms", "max_ms", "picture_ms", "ready_ms"])
        for renderer in ("software", "opengl"):
            line(f"window {renderer}", window_runs(folder, renderer),
                 ["rate", "after_first_second", "first_second_frames", "first_second_slowest",
                  "work_p50", "work_p95", "peak_mb"])
        for path in sorted(glob.glob(os.path.join(folder, "load-avg-*.txt"))):
            averages = [row.split("load average:")[-1].strip() for row in open(path)]
            print(f"load average, {os.path.basename(path)}: " + " | ".join(averages))


if __name__ == "__main__":
    main()
