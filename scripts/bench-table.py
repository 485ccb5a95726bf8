"""Reads the benchmark results that scripts/bench.sh wrote and prints the table
of figures, figure | goal | measured | ratio | verdict, with the notes below
it. With --into FILE it also puts the same text into FILE between the lines
BEGIN_MARK and END_MARK, so that the document shows the last run and nothing
older (older runs are in the history of that file).

A figure is a benchmark's median real time, one of its counters, or a
quotient of two of them. A goal is what a player could notice; the ratio is
measured / goal, so under 1 meets an upper bound. Figures without a goal are
there for information: they explain the others, and paired runs of old and
new code compare them, but no player sees them. The exit status is 1 when a
goal is not met or any figure is missing (a benchmark or counter renamed)."""
import argparse
import json
import pathlib
import re
import sys

BEGIN_MARK = "<!-- scripts/bench.sh writes from here -->"
END_MARK = "<!-- to here -->"

arguments = argparse.ArgumentParser(description=__doc__.splitlines()[0])
arguments.add_argument("results", type=pathlib.Path, help="the folder scripts/bench.sh wrote its results to")
arguments.add_argument("--into", type=pathlib.Path, help="a document to put the table into, between its marks")
arguments.add_argument("--run", default="", help="when and on what the run was made, shown above the table")
options = arguments.parse_args()
out = options.results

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


# (figure, goal text, goal, "max" or "min", measured, unit); a goal of None
# marks a figure shown for information.
figures = [
    ("Slider: 31-move solve with the progress window (BM_Solve31aWithProgress)", "<= 50 ms", 50, "max",
     value("BM_Solve31aWithProgress"), "ms"),
    ("Slider: worst input latency during a search with progress", "<= 20 ms", 20, "max",
     value("BM_InputLatencyDuringSearch", "max_latency_ms"), "ms"),
    ("Snake: one tick, longest snake, full redraw (BM_TickLongestSnake)", "<= 0.25 ms", 0.25, "max",
     value("BM_TickLongestSnake"), "ms"),
    ("StackfallSimp: landing tick with a three-row clear (BM_Tick/LandingThreeRowClear)", "<= 0.25 ms", 0.25,
     "max", value("BM_Tick/LandingThreeRowClear"), "ms"),
    ("Tallycard: judging 1 MB of the worst text, slowest shape (BM_JudgeWorstText1MB/...)", "<= 200 ms", 200,
     "max", largest("BM_JudgeWorstText1MB/"), "ms"),
]
for program, values in sorted(startup.items()):
    figures.append((f"{program}: start-up time / bare Qt window", "<= 1.1 x", 1.1, "max",
                    quotient(values["time_ms"], values["bare_time_ms"]), "x"))
    figures.append((f"{program}: resident memory at first paint / bare Qt window", "<= 1.1 x", 1.1,
                    "max", quotient(values["rss_kb"], values["bare_rss_kb"]), "x"))
figures += [
    ("Slider: progress hand-off, extra time per expansion", None, None, None,
     value("BM_Solve31aWithProgress", "extra_us_per_expansion"), "us"),
    ("Slider: first solve in a process / a warm one", None, None, None,
     value("BM_FirstSolveInProcess", "first_to_warm"), "x"),
    ("Slider: warm hardest 31-move search, calling thread's time (BM_SolveHardest)", None, None, None,
     value("BM_SolveHardest", "cpu_ms"), "ms"),
    ("Slider: expansions per second in that search", None, None, None,
     value("BM_SolveHardest", "expansions_per_s"), "/s"),
    ("Slider: hardest search / breadth-first walk of all positions", None, None, None,
     value("BM_SolveHardest", "to_breadth_first"), "x"),
]


def shown(number, unit):
    if unit == "/s":
        return f"{number / 1e6:.1f} M/s"
    if unit == "x":
        return f"{number:.2f} x"
    return f"{number:.3g} {unit}"


rows = [("figure", "goal", "measured", "ratio", "verdict")]
failed = 0
for figure, goal_text, goal, kind, measured, unit in figures:
    if measured is None:
        rows.append((figure, goal_text or "none", "missing", "", "MISSING"))
        failed += 1
    elif goal is None:
        rows.append((figure, "none", shown(measured, unit), "", "information"))
    else:
        ratio = measured / goal
        met = ratio <= 1 if kind == "max" else ratio >= 1
        failed += not met
        rows.append((figure, goal_text, shown(measured, unit), f"{ratio:.2f}", "met" if met else "NOT MET"))

lines = []
if options.run:
    lines += [f"Last run: {options.run}.", ""]
widths = [max(len(row[i]) for row in rows) for i in range(5)]
for i, row in enumerate(rows):
    lines.append("| " + " | ".join(cell.ljust(widths[j]) for j, cell in enumerate(row)) + " |")
    if i == 0:
        lines.append("|" + "|".join("-" * (w + 2) for w in widths) + "|")
lines.append("")
paused = value("BM_SolveAfterPause", "paused_to_back_to_back")
if paused is not None:
    lines.append(f"- Slider: a warm solve after a pause of 50 ms / the warm solve right after it: {paused:.2f} x "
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
        lines.append(f"- {program}: {count / 1e6:.1f} M instructions in a launch that ends once it has painted, "
                     f"bare window {bare_instructions / 1e6:.1f} M ({count / bare_instructions:.2f} x)")
if control:
    lines.append(f"- the bare window against itself, the start-up comparison's own spread: "
                 f"{control['time_ms'] / control['bare_time_ms']:.3f} x in time, "
                 f"{control['cpu_ms'] / control['bare_cpu_ms']:.3f} x in processor time")
for program, values in sorted(startup.items()):
    lines.append(f"- {program}: {values['time_ms']:.1f} ms and {values['rss_kb'] / 1024:.1f} MB; "
                 f"bare window {values['bare_time_ms']:.1f} ms and {values['bare_rss_kb'] / 1024:.1f} MB; "
                 f"processor time {values['cpu_ms']:.1f} ms against {values['bare_cpu_ms']:.1f} ms "
                 f"({values['cpu_ms'] / values['bare_cpu_ms']:.2f} x)")
while lines and not lines[-1]:
    lines.pop()
print("\n".join(lines))

if options.into:
    document = options.into.read_text()
    begin = document.find(BEGIN_MARK)
    end = document.find(END_MARK, begin + 1)
    if begin < 0 or end < 0:
        sys.exit(f"{options.into}: no lines {BEGIN_MARK} and {END_MARK} to put the table between")
    begin += len(BEGIN_MARK)
    options.into.write_text(document[:begin] + "\n\n" + "\n".join(lines) + "\n\n" + document[end:])
sys.exit(1 if failed else 0)
