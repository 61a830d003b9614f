#!/usr/bin/env python3
"""Turns the JSON of bench_large_job runs into the table of its steps: for each step and size the time until
the window answered again and the longest gap of its 10 ms timer (medians of the repetitions), in ms.

    large_job_table.py before.json [after.json]

With two files each cell reads "before → after"."""
import json
import re
import statistics
import sys

STEPS = [
    ("open", "opening the project"),
    ("click_overview", "a click on a photo (overview)"),
    ("select_all_overview", "select all (overview)"),
    ("switch_map", "switching to the map of 2,000 photos"),
    ("click_map", "a click on a photo (map)"),
    ("select_all_map", "select all (map)"),
    ("sort", "a sort (shot time)"),
    ("wall_open", "一覧選択 opens at 中 (first screenful)"),
    ("wall_large", "wall switched to 大"),
    ("wall_small", "wall switched to 小"),
    ("excel_photo_list", "photo list workbook: end of the output"),
    ("excel_ledger_list", "ledger list of the map: end of the output"),
    ("delete_100", "delete 100 photos"),
    ("delete_1000", "delete 1,000 photos"),
]


def medians(path):
    """The median of every counter over the repetitions of each size."""
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    values = {}
    for run in runs:
        if run.get("run_type") != "iteration" or "error_occurred" in run and run["error_occurred"]:
            continue
        size = int(re.search(r"photos:(\d+)", run["name"]).group(1))
        for key, value in run.items():
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                values.setdefault(size, {}).setdefault(key, []).append(value)
    return {size: {key: statistics.median(v) for key, v in counters.items()} for size, counters in values.items()}


def cell(run, step):
    if run is None:
        return "–"
    if step.startswith("excel"):
        end, gap = run.get(step + "_end_ms"), run.get(step + "_gap")
        return "%d / %d" % (end, gap) if end is not None else "–"
    answer, gap = run.get(step + "_ms"), run.get(step + "_gap")
    return "%d / %d" % (answer, gap) if answer is not None else "–"


def main():
    tables = [medians(path) for path in sys.argv[1:3]]
    sizes = sorted(set().union(*[t.keys() for t in tables]))
    print("| step (answer / longest gap, ms) | " + " | ".join("%d photos" % s for s in sizes) + " |")
    print("|---|" + "---|" * len(sizes))
    for step, title in STEPS:
        cells = []
        for size in sizes:
            parts = [cell(t.get(size), step) for t in tables]
            cells.append(" → ".join(parts))
        print("| %s | %s |" % (title, " | ".join(cells)))
    rows = [("open_done_ms", "opening: until the project shows, the window answering or not (ms)"),
            ("wall_peak_mb", "wall at all three sizes and scrolled through: peak memory over the program's (MB)"),
            ("wall_peak_medium_mb", "wall at 中 scrolled through: peak memory over the program's (MB)"),
            ("wall_peak_large_mb", "wall at 大 scrolled through: peak memory over the program's (MB)"),
            ("wall_peak_small_mb", "wall at 小 scrolled through: peak memory over the program's (MB)"),
            ("excel_photo_list_run_s", "photo list workbook: whole run (s)"),
            ("excel_ledger_list_run_s", "ledger list workbook: whole run (s)")]
    for key, title in rows:
        cells = []
        for size in sizes:
            parts = []
            for t in tables:
                run = t.get(size)
                value = run.get(key) if run else None
                if value is None and run and key == "wall_peak_mb":
                    # Runs that measured each size alone: the largest of the three.
                    sizes_peaks = [run[k] for k in ("wall_peak_medium_mb", "wall_peak_large_mb", "wall_peak_small_mb")
                                   if k in run]
                    value = max(sizes_peaks) if sizes_peaks else None
                parts.append(("%d" if key.endswith("_ms") else "%.1f") % value if value is not None else "–")
            cells.append(" → ".join(parts))
        print("| %s | %s |" % (title, " | ".join(cells)))


if __name__ == "__main__":
    main()
