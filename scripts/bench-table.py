"""Reads the benchmark results that scripts/bench.sh wrote and prints the table
of figures against their goals: figure | goal | measured | ratio | verdict.

A figure is a benchmark's median real time, one of its counters, or a
quotient of two of them; the ratio is measured / goal, so under 1 meets an
upper bound and over 1 meets a lower bound."""
import json
import pathlib
import re
import sys

out = pathlib.Path(sys.argv[1])
results = {}
for path in out.glob("*.json"):
    for b in json.loads(path.read_text())["benchmarks"]:
        if b.get("aggregate_name", "median") != "median":
            continue
        # Without the options Google Benchmark appends (/real_time, /iterations:20, ...).
        name = re.sub(r"/(iterations:\d+|real_time|manual_time|repeats:\d+|min_time:[\d.]+s?)", "",
                      b.get("run_name", b["name"]))
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        entry = {"ms": b["real_time"] * scale, "cpu_ms": b["cpu_time"] * scale}
        for key, value in b.items():
            if isinstance(value, (int, float)) and key not in entry:
                entry[key] = value
        results[name] = entry

startup = {}
control = None
for line in (out / "startup.txt").read_text().splitlines():
    fields = line.split()
    if fields and fields[0] in ("startup", "control"):
        values = dict(zip(fields[2::2], map(float, fields[3::2])))
        if fields[0] == "control":
            control = values
        else:
            startup[fields[1]] = values


def value(name, field="ms"):
    entry = results.get(name)
    return None if entry is None else entry.get(field)


def largest(prefix, field="ms"):
    """The slowest of a family of cases, e.g. every shape of a worst text."""
    found = [entry[field] for name, entry in results.items() if name.startswith(prefix) and field in entry]
    return max(found) if found else None


def quotient(a, b):
    return None if a is None or b is None or b == 0 else a / b


# (figure, goal text, goal, "max" or "min", measured, unit)
figures = [
    ("Slider: progress hand-off, extra time per expansion", "<= 3 us", 3, "max",
     value("BM_Solve31aWithProgress", "extra_us_per_expansion"), "us"),
    ("Slider: worst input latency during a search with progress", "<= 20 ms", 20, "max",
     value("BM_InputLatencyDuringSearch", "max_latency_ms"), "ms"),
    ("Slider: first solve in a process / a warm one", "<= 1.5 x", 1.5, "max",
     value("BM_FirstSolveInProcess", "first_to_warm"), "x"),
    ("Slider: warm hardest 31-move search, calling thread's time (BM_SolveHardest)", "<= 1.0 ms", 1.0,
     "max", value("BM_SolveHardest", "cpu_ms"), "ms"),
    ("Slider: expansions per second in that search", ">= 20 M/s", 20e6, "min",
     value("BM_SolveHardest", "expansions_per_s"), "/s"),
    ("Slider: hardest search / breadth-first walk of all positions", "<= 0.15 x", 0.15, "max",
     value("BM_SolveHardest", "to_breadth_first"), "x"),
    ("Snake: one tick, longest snake, full redraw (BM_TickLongestSnake)", "<= 0.05 ms", 0.05, "max",
     value("BM_TickLongestSnake"), "ms"),
    ("StackfallSimp: landing tick with a three-row clear (BM_Tick/LandingThreeRowClear)",
     "<= 0.04 ms", 0.04, "max", value("BM_Tick/LandingThreeRowClear"), "ms"),
    ("Tallycard: judging 1 MB of the worst text, slowest shape (BM_JudgeWorstText1MB/...)", "<= 200 ms", 200, "max",
     largest("BM_JudgeWorstText1MB/"), "ms"),
]
for program, values in sorted(startup.items()):
    figures.append((f"{program}: start-up time / bare Qt window", "<= 1.1 x", 1.1, "max",
                    quotient(values["time_ms"], values["bare_time_ms"]), "x"))
    figures.append((f"{program}: resident memory at first paint / bare Qt window", "<= 1.1 x", 1.1,
                    "max", quotient(values["rss_kb"], values["bare_rss_kb"]), "x"))


def shown(number, unit):
    if number is None:
        return "missing"
    if unit == "/s":
        return f"{number / 1e6:.1f} M/s"
    if unit == "x":
        return f"{number:.2f} x"
    return f"{number:.3g} {unit}"


rows = [("figure", "goal", "measured", "ratio", "verdict")]
failed = 0
for figure, goal_text, goal, kind, measured, unit in figures:
    if measured is None:
        rows.append((figure, goal_text, "missing", "", "MISSING"))
        failed += 1
        continue
    ratio = measured / goal
    met = ratio <= 1 if kind == "max" else ratio >= 1
    failed += not met
    rows.append((figure, goal_text, shown(measured, unit), f"{ratio:.2f}", "met" if met else "NOT MET"))

widths = [max(len(row[i]) for row in rows) for i in range(5)]
for i, row in enumerate(rows):
    print("| " + " | ".join(cell.ljust(widths[j]) for j, cell in enumerate(row)) + " |")
    if i == 0:
        print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
print()
paused = value("BM_SolveAfterPause", "paused_to_back_to_back")
if paused is not None:
    print(f"- Slider: a warm solve after a pause of 50 ms / the warm solve right after it: {paused:.2f} x "
          f"({value('BM_SolveAfterPause', 'paused_ms'):.2f} ms against "
          f"{value('BM_SolveAfterPause', 'back_to_back_ms'):.2f} ms)")
instructions = {}
counted = out / "instructions.txt"
if counted.exists():
    for line in counted.read_text().splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[0] == "instructions" and fields[2].isdigit():
            instructions[fields[1]] = int(fields[2])
bare_instructions = instructions.get("bare_window")
for program, count in sorted(instructions.items()):
    if program != "bare_window" and bare_instructions:
        print(f"- {program}: {count / 1e6:.1f} M instructions in a launch that ends once it has painted, "
              f"bare window {bare_instructions / 1e6:.1f} M ({count / bare_instructions:.2f} x)")
if control:
    print(f"- the bare window against itself, the start-up comparison's own spread: "
          f"{control['time_ms'] / control['bare_time_ms']:.3f} x in time, "
          f"{control['cpu_ms'] / control['bare_cpu_ms']:.3f} x in processor time")
for program, values in sorted(startup.items()):
    print(f"- {program}: {values['time_ms']:.1f} ms and {values['rss_kb'] / 1024:.1f} MB; "
          f"bare window {values['bare_time_ms']:.1f} ms and {values['bare_rss_kb'] / 1024:.1f} MB; "
          f"processor time {values['cpu_ms']:.1f} ms against {values['bare_cpu_ms']:.1f} ms "
          f"({values['cpu_ms'] / values['bare_cpu_ms']:.2f} x)")
sys.exit(1 if failed else 0)
