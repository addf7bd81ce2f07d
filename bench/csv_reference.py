#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The reference the CSV ratios are measured against, with Python's csv module.

    csv_reference.py make FILE          writes the 100 000-line test file
    csv_reference.py read FILE          prints the median milliseconds of csv.reader over the file
    csv_reference.py import FILE OUT    what "kavctl csv import" does, in plain Python: reads the
                                        rows, names the columns by the header, makes each row a
                                        channel line (a frequency in a gap between the scanner's
                                        bands moved to the band's edge and listed), keeps 200 per
                                        group and lists the rest in one line
"""
import csv
import statistics
import sys
import time

LINES = 100_000


def make(path):
    # The same bytes as the fixture of bench/io_bench.cpp.
    with open(path, "wb") as f:
        f.write(b"Frequency,Name,Tone,Mode,Notes\r\n")
        for i in range(LINES):
            f.write(b"%d.1250,\"Channel %d\",67.0,FM,\"a note, with a comma\"\r\n" % (150 + i % 300, i))


def read(path):
    times = []
    for _ in range(5):
        start = time.perf_counter()
        with open(path, newline="", encoding="utf-8") as f:
            rows = list(csv.reader(f))
        times.append((time.perf_counter() - start) * 1000)
        assert len(rows) == LINES + 1
    print("%.2f" % statistics.median(times))


CTCSS = [67.0, 69.3, 71.9, 74.4, 77.0, 79.7, 82.5, 85.4, 88.5, 91.5, 94.8, 97.4, 100.0, 103.5, 107.2,
         110.9, 114.8, 118.8, 123.0, 127.3, 131.8, 136.5, 141.3, 146.2, 151.4, 156.7, 159.8, 162.2,
         165.5, 167.9, 171.3, 173.8, 177.3, 179.9, 183.5, 186.2, 189.9, 192.8, 196.6, 199.5, 203.5,
         206.5, 210.7, 218.1, 225.7, 229.1, 233.6, 241.8, 250.3, 254.1]
MODES = ["Auto", "FM", "NFM", "AM", "WFM"]
HEADER = {"frequency": "freq", "freq": "freq", "name": "name", "tag": "name", "tone": "tone",
          "pl tone": "tone", "mode": "mode", "notes": "comment", "comment": "comment"}


# The scanner's bands: a frequency whose whole MHz fall in a gap goes to the gap's lower edge.
GAPS = [(88, 108, 87.9), (174, 216, 174.0), (225, 400, 224.0), (512, 806, 512.0), (960, 1240, 960.0),
        (1300, float("inf"), 1300.0)]


def band_clip(mhz):
    whole = int(mhz)
    if whole < 25:
        return 25.0
    return next((to for low, high, to in GAPS if low < whole < high), mhz)


def text_filter(text, limit):
    text = text.strip().replace(",", "_").replace('"', "_")
    return "".join(c for c in text if 32 <= ord(c) <= 122)[:limit]


def channel(cells, columns):
    value = {field: cells[i] if i < len(cells) else "" for field, i in columns.items()}
    try:
        mhz = float(value.get("freq", "").strip().replace(",", "."))
    except ValueError:
        return None, "frequency not understood; row not imported"
    if not mhz > 0:
        return None, "no frequency; row not imported"
    stored = band_clip(mhz)
    notes = []
    if stored != mhz:
        notes.append("frequency %s is not one the scanner takes; stored as %.4f" % (value["freq"].strip(), stored))
    mhz = stored
    tone = value.get("tone", "").strip()
    if tone:
        tone = "%.1f" % min(CTCSS, key=lambda t: abs(t - float(tone)))
    mode = value.get("mode", "").strip().upper()
    mode = next((m for m in MODES if m.upper() == mode), "")
    line = ["%.4f" % mhz, text_filter(value.get("name", ""), 16), "Off", tone, "Off", "Off", "Off",
            "", "", mode, "", text_filter(value.get("comment", ""), 32)]
    return line, notes


def import_file(path, out):
    with open(path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    columns = {HEADER[c.strip().lower()]: i for i, c in enumerate(rows[0]) if c.strip().lower() in HEADER}
    stored, problems, past, changed = [], [], [], 0
    for number, cells in enumerate(rows[1:], start=2):
        line, notes = channel(cells, columns)
        if line is None:
            problems.append("%s line %d: %s" % (path, number, notes))
            continue
        changed += len(notes)
        problems.extend("%s line %d: %s" % (path, number, n) for n in notes)
        if len(stored) < 200:
            stored.append("CHN," + ",".join('"%s"' % v for v in line))
        else:
            past.append(number)
    if past:
        problems.append("%s line %d: %d channels not imported: the group already holds 200" %
                        (path, past[0], len(past)))
    with open(out, "w", newline="") as f:
        f.write("\r\n".join(stored) + "\r\n")
    for p in problems:
        print(p, file=sys.stderr)
    left_out = len(problems) - changed - bool(past) + len(past)
    print("Wrote %s (1 group, %d channels); %d left out; %d values changed" % (out, len(stored), left_out, changed),
          file=sys.stderr)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "make" and len(sys.argv) == 3:
        make(sys.argv[2])
    elif command == "read" and len(sys.argv) == 3:
        read(sys.argv[2])
    elif command == "import" and len(sys.argv) == 4:
        import_file(sys.argv[2], sys.argv[3])
    else:
        sys.exit(__doc__)
