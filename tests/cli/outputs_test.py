#!/usr/bin/env python3
"""vantle-cli's outputs as scripts and spreadsheets read them: CSV, JSON,
streamed sweep rows and output files that survive a failed run."""
import csv
import io
import json
import math
import os
import random
import re
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from xml.etree import ElementTree

CLI = sys.argv.pop(1)

SWEEP = ["sweep", "--wafer", "150", "--edge", "3", "--area", "50", "--ratio", "0.5:2.0:0.25", "--step", "500"]
# A first row done in a moment, then rows that take minutes: 1 um steps over 30 mm chips.
SLOW_SWEEP = ["sweep", "--wafer", "50", "--chips", "100x100,30000x30000,29999x29999,29998x29998", "--step", "1"]
# The same with scribe lanes, which the planning search counts.
SLOW_PLANNING_SWEEP = ["sweep", "--wafer", "50", "--chips", "1000x1000,30000x30000,29990x29990,29980x29980",
                       "--step", "10", "--scribe", "10"]


def run(*args, check=True):
    p = subprocess.run([CLI, *args], capture_output=True, timeout=120)
    if check and p.returncode != 0:
        raise AssertionError(f"{args}: status {p.returncode}: {p.stderr.decode()}")
    return p


class Csv(unittest.TestCase):
    def test_standard_output_has_lf_ends_and_imports(self):
        for args, columns in [(["count", "--csv", "--header"], 11),
                              (["optimize", "--chip", "10000", "--step", "1000", "--csv", "--header"], 22),
                              (SWEEP + ["--header"], 24)]:
            with self.subTest(args=args):
                out = run(*args).stdout
                self.assertNotIn(b"\r", out)
                self.assertTrue(out.endswith(b"\n"))
                rows = list(csv.reader(io.StringIO(out.decode(), newline="")))
                self.assertGreaterEqual(len(rows), 2)
                self.assertTrue(all(len(r) == columns for r in rows), rows)
                self.assertTrue(all(field.isdigit() or field == "" or "." in field for field in rows[1]), rows[1])

    def test_sweep_columns(self):
        out = run(*(SWEEP + ["--header"])).stdout.decode()
        rows = list(csv.DictReader(io.StringIO(out)))
        self.assertEqual(len(rows), 7)
        as_json = json.loads(run(*(SWEEP + ["--json"])).stdout)
        self.assertEqual(len(as_json), len(rows))
        for row, obj in zip(rows, as_json):
            self.assertEqual(row["Ratio"], obj["ratio"])
            self.assertEqual(int(row["ChipSizeX"]), obj["chipSizeXUm"])
            self.assertEqual(int(row["StepX"]), obj["stepXUm"])
            self.assertEqual(int(row["Candidates"]), obj["candidates"])
            self.assertEqual(int(row["BestOffsetX"]), obj["bestOffsetXUm"])
            self.assertEqual(int(row["BestOffsetY"]), obj["bestOffsetYUm"])
            self.assertEqual(int(row["WholeChips"]), obj["bestWholeChips"])
            self.assertEqual(int(row["CandidatesAtBest"]), obj["candidatesAtBest"])
            self.assertEqual(int(row["MarginPlusY"]), obj["marginPlusYUm"])

    def test_planning_columns_are_numbers_and_searches_have_the_alignments(self):
        die = ["--chip", "9000", "--scribe", "150"]
        for args in [["count", *die, "--flat", "57.5mm"], ["count", *die, "--notch-keepout", "1500um"],
                     ["count", *die], ["optimize", *die, "--flat", "57.5mm", "--step", "1000"],
                     ["count", *die, "--notch", "270", "--notch-zone", "4.5mm"],
                     ["optimize", *die, "--notch", "--notch-keepout", "3mm", "--notch-zone", "2mm", "--step", "1000"],
                     ["sweep", "--chips", "9000x9000", "--scribe", "150", "--flat", "57.5mm", "--step", "1000"]]:
            with self.subTest(args=args):
                rows = list(csv.DictReader(io.StringIO(run(*args, "--csv", "--header").stdout.decode())))
                self.assertEqual(len(rows), 1)
                row = rows[0]
                obj = json.loads(run(*args, "--json").stdout)
                obj = obj[0] if isinstance(obj, list) else obj
                kind, length = next(((k, obj[key]) for k, key in [("flat", "flatMm"), ("notch", "notchKeepoutMm")]
                                     if key in obj), ("", None))
                self.assertEqual(row["Keepout"], kind)
                self.assertEqual(float(row["KeepoutLength"]) if kind else row["KeepoutLength"], length or "")
                for name, value in row.items():
                    if name != "Keepout" and value:
                        float(value)  # every other field a number
                notch = [float(row[k]) for k in ("NotchAngle", "NotchZone") if k in row]
                self.assertEqual(notch, [obj[k] for k in ("notchAngle", "notchZoneMm") if k in obj])
                if args[0] != "count":
                    self.assertEqual(list(row)[-2:], ["DieCentred", "StreetCentred"])
                    self.assertEqual(int(row["DieCentred"]), obj["dieCentredWholeDies"])
                    self.assertEqual(int(row["StreetCentred"]), obj["streetCentredWholeDies"])

    def test_crlf_on_request_and_when_appending_to_a_crlf_file(self):
        out = run("count", "--csv", "--crlf").stdout
        self.assertEqual(out, b"100,1000,1000,0,100,0,0,100,7854,7644,\r\n")
        with tempfile.TemporaryDirectory() as d:
            # A last line without its end gets one first, as the lines before it end.
            for first, before, ends in [(b"a,b\r\n", b"a,b\r\n", b"\r\n"), (b"a,b\n", b"a,b\n", b"\n"), (b"", b"", b"\n"),
                                        (b"x\r\na,b", b"x\r\na,b\r\n", b"\r\n"), (b"a,b", b"a,b\n", b"\n")]:
                path = os.path.join(d, "log.csv")
                with open(path, "wb") as f:
                    f.write(first)
                run("count", "--csv", "--output", path, "--append")
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), before + b"100,1000,1000,0,100,0,0,100,7854,7644," + ends)


class WaferSweep(unittest.TestCase):
    WAFERS = [("100", 100), ("150mm", 150)]
    EDGES = [(0, 0), (2.5, 2.5), (5, 5)]

    def test_rows_are_the_product_of_wafers_edges_and_scribes_in_order(self):
        args = ["sweep", "--wafer", "100,150mm", "--edge", "0:5:2.5", "--scribe", "0,30x60",
                "--chips", "7071x7071,5000x9000", "--step", "1000"]
        rows = json.loads(run(*args, "--json").stdout)
        combos = [(w, e, s, c) for w in ["100", "150"] for e in ["0", "2.5", "5"]
                  for s in ["0", "30,60"] for c in ["7071x7071", "5000x9000"]]
        self.assertEqual(len(rows), len(combos))
        for row, (wafer, edge, scribe, chip) in zip(rows, combos):
            with self.subTest(combo=(wafer, edge, scribe, chip)):
                alone = json.loads(run("optimize", "--wafer", wafer, "--edge", edge, "--scribe", scribe,
                                       "--chip", chip, "--step", "1000", "--json").stdout)
                alone.pop("seconds")
                self.assertEqual(row, alone)
        text = run(*args, "--text").stdout.decode().splitlines()
        head = text.index(next(line for line in text if line.lstrip().startswith("Wafer")))
        self.assertNotIn("Wafer size", "\n".join(text[:head]))
        table = text[head + 1:head + 1 + len(combos)]
        self.assertEqual([line.split()[:3] for line in table], [[w, e, s.replace("0", "0,0") if s == "0" else s]
                                                                for w, e, s, _ in combos])
        best = max(rows, key=lambda r: r["bestWholeChips"])
        first = next(r for r in rows if r["bestWholeChips"] == best["bestWholeChips"])
        self.assertEqual(text[-1], f"Best: {first['bestWholeChips']} whole chips, wafer {first['waferSizeMm']} mm, "
                                   f"edge loss {first['edgeLossMm']:g} mm, chip {first['chipSizeXUm']} x "
                                   f"{first['chipSizeYUm']} um, offset {first['bestOffsetXUm']},{first['bestOffsetYUm']} um")

    def test_a_ratio_sweep_closes_with_its_best_row(self):
        lines = run(*SWEEP, "--text").stdout.decode().splitlines()
        rows = json.loads(run(*SWEEP, "--json").stdout)
        best = max(rows, key=lambda r: r["bestWholeChips"])
        self.assertEqual(lines[-2], "")
        self.assertTrue(lines[-1].startswith(f"Best: {best['bestWholeChips']} whole chips, wafer 150 mm, edge loss 3 mm, "
                                             f"chip {best['chipSizeXUm']} x {best['chipSizeYUm']} um (ratio {best['ratio']})"),
                        lines[-1])
        self.assertNotIn("Best:", run(*SWEEP).stdout.decode())

    def test_flats_and_notches_are_named_in_the_rows_and_the_best_row(self):
        flats = ["--flat", "semi@90", "--secondary-flat", "20mm@180"]
        for outline, named in [(flats, "flat {flat:g} mm at 90, secondary flat 20 mm at 180"),
                               (["--notch", "90", "--notch-zone", "3mm", "--notch-keepout", "4mm"],
                                "notch keep-out 4 mm, notch at 90, notch zone 3 mm")]:
            args = ["sweep", "--wafer", "100,150", "--chips", "5000x5000,3000x4000", "--step", "1000", *outline]
            with self.subTest(args=args):
                rows = json.loads(run(*args, "--json").stdout)
                text = run(*args, "--text").stdout.decode().splitlines()
                head = text.index(next(line for line in text if line.lstrip().startswith("Wafer")))
                table = [line.split() for line in text[head + 1:head + 1 + len(rows)]]
                if "flatMm" in rows[0]:
                    # Each wafer's standard flat: a column of its own, not one length above the table.
                    self.assertEqual([r[1] for r in table], [f"{r['flatMm']:g}@90" for r in rows])
                    self.assertNotIn("Flat ", "\n".join(text[:head]))
                best = max(rows, key=lambda r: r["bestWholeChips"])
                self.assertIn(f"edge loss 0 mm, {named.format(flat=best.get('flatMm', 0))}, chip "
                              f"{best['chipSizeXUm']} x {best['chipSizeYUm']} um", text[-1])
        p = run("sweep", "--chips", "5000x5000", "--field", "2x2", check=False)
        self.assertEqual(p.returncode, 2)
        self.assertIn("--field goes with count, optimize, dies and map", p.stderr.decode())

    def test_bad_lists_name_the_option(self):
        for args, message in [(["--wafer", "100,x"], '--wafer: "x" is not'),
                              (["--edge", "5:1:1"], "--edge: the range ends before it starts"),
                              (["--edge", "-1:2:1"], "--edge: the range must start at 0 or above"),
                              (["--scribe", "0,10,20,40000"], "--scribe: X 40000 is too large")]:
            with self.subTest(args=args):
                p = run("sweep", "--chips", "5000x5000", "--step", "1000", *args, check=False)
                self.assertEqual(p.returncode, 2)
                self.assertIn(message, p.stderr.decode())


class Json(unittest.TestCase):
    def test_one_document(self):
        self.assertIsInstance(json.loads(run("count", "--json").stdout), dict)
        self.assertIsInstance(json.loads(run("optimize", "--chip", "10000", "--step", "1000", "--json").stdout), dict)
        rows = json.loads(run(*(SWEEP + ["--json"])).stdout)
        self.assertIsInstance(rows, list)
        self.assertEqual(len(rows), 7)
        self.assertEqual([r["ratio"] for r in rows], ["0.50", "0.75", "1.00", "1.25", "1.50", "1.75", "2.00"])

    def test_lines(self):
        lines = run(*(SWEEP + ["--json-lines"])).stdout.decode().splitlines()
        self.assertEqual(len(lines), 7)
        rows = [json.loads(line) for line in lines]
        self.assertEqual(rows, json.loads(run(*(SWEEP + ["--json"])).stdout))


class Placements(unittest.TestCase):
    # A plateau of several offsets, so that the robust offset is not the first best.
    OPTIMIZE = ["optimize", "--wafer", "100", "--chip", "5000", "--step", "100", "--offset", "1200,300"]

    def test_side_by_side_in_json_and_csv_rows(self):
        for extra in [[], ["--scribe", "80", "--defect-density", "0.5", "--wafer-cost", "1000"]]:
            with self.subTest(extra=extra):
                report = json.loads(run(*self.OPTIMIZE, *extra, "--json").stdout)
                rows = report["placements"]
                self.assertEqual([r["placement"] for r in rows], ["corner", "die", "street", "best", "robust"])
                by = {r["placement"]: r for r in rows}
                self.assertEqual((by["corner"]["offsetXUm"], by["corner"]["offsetYUm"]), (1200, 300))
                self.assertEqual((by["best"]["offsetXUm"], by["best"]["offsetYUm"]),
                                 (report["bestOffsetXUm"], report["bestOffsetYUm"]))
                self.assertEqual((by["robust"]["offsetXUm"], by["robust"]["offsetYUm"]),
                                 (report["robustOffsetXUm"], report["robustOffsetYUm"]))
                self.assertNotEqual(by["robust"]["offsetXUm"], by["best"]["offsetXUm"])
                self.assertEqual(by["robust"]["wholeDies"], report["bestWholeChips"])
                self.assertEqual(by["die"]["wholeDies"], report["dieCentredWholeDies"])
                self.assertEqual(by["street"]["wholeDies"], report["streetCentredWholeDies"])
                for r in rows:
                    self.assertEqual(r["costPerGoodDie"] is None, not extra)
                    if extra:
                        self.assertAlmostEqual(r["costPerGoodDie"], 1000 / r["goodDies"], places=6)
                        self.assertLess(r["goodDies"], r["wholeDies"])
                count = json.loads(run("count", "--wafer", "100", "--chip", "5000", "--offset", "1200,300", *extra,
                                       "--json").stdout)
                self.assertEqual((by["corner"]["wholeDies"], by["corner"]["partialDies"], by["corner"]["goodDies"]),
                                 (count["wholeChips"], count["partialDies"], count["goodDies"]))
                out = run(*self.OPTIMIZE, *extra, "--csv", "--header", "--placements").stdout.decode()
                table = list(csv.DictReader(io.StringIO(out)))
                self.assertEqual(len(table), 5)
                for row, obj in zip(table, rows):
                    self.assertEqual(row["Placement"], obj["placement"])
                    self.assertEqual([int(row[k]) for k in ["OffsetX", "OffsetY", "WholeDies", "PartialDies", "GoodDies"]],
                                     [obj[k] for k in ["offsetXUm", "offsetYUm", "wholeDies", "partialDies", "goodDies"]])
                    self.assertEqual(row["CostPerGoodDie"] == "", obj["costPerGoodDie"] is None)

    def test_robust_offset_in_csv_and_count_aligned_to_the_search(self):
        report = json.loads(run(*self.OPTIMIZE, "--json").stdout)
        rows = list(csv.DictReader(io.StringIO(run(*self.OPTIMIZE, "--csv", "--header").stdout.decode())))
        self.assertEqual(len(rows), 1)
        for side in ["MinusX", "PlusX", "MinusY", "PlusY"]:
            self.assertEqual(int(rows[0]["RobustMargin" + side]), report["robustMargin" + side + "Um"])
            self.assertGreater(report["robustMargin" + side + "Um"], 100)
        self.assertEqual(int(rows[0]["RobustOffsetX"]), report["robustOffsetXUm"])
        for align, key in [("best", "best"), ("robust", "robust")]:
            with self.subTest(align=align):
                count = json.loads(run("count", "--wafer", "100", "--chip", "5000", "--step", "100", "--align", align,
                                       "--jobs", "2", "--json").stdout)
                self.assertEqual((count["offsetXUm"], count["offsetYUm"]),
                                 (report[key + "OffsetXUm"], report[key + "OffsetYUm"]))
                self.assertEqual(count["wholeChips"], report["bestWholeChips"])


class Streaming(unittest.TestCase):
    def first_row_while_running(self, args, head_lines):
        with subprocess.Popen([CLI, *args], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as p:
            try:
                for _ in range(head_lines):
                    p.stdout.readline()
                line = p.stdout.readline()
                still_running = p.poll() is None
            finally:
                p.kill()
        return line, still_running

    def test_first_row_arrives_while_the_sweep_runs(self):
        for sweep, fmt, head_lines in [(SLOW_SWEEP, "--csv", 0), (SLOW_SWEEP, "--json-lines", 0),
                                       (SLOW_SWEEP, "--text", 6), (SLOW_PLANNING_SWEEP, "--csv", 0)]:
            for jobs in ["1", "3"]:
                with self.subTest(sweep=sweep, fmt=fmt, jobs=jobs):
                    args = sweep + [fmt, "--jobs", jobs]
                    line, running = self.first_row_while_running(args, head_lines)
                    self.assertTrue(running, "the sweep ended before its first row was read")
                    self.assertTrue(line.endswith(b"\n"))
                    if fmt == "--csv":
                        self.assertEqual(line.split(b",")[4:6], [sweep[4].split(",")[0].split("x")[0].encode()] * 2)
                    if fmt == "--json-lines":
                        self.assertEqual(json.loads(line)["chipSizeXUm"], 100)
                    if fmt == "--text":
                        self.assertEqual(line.split()[:3], [b"-", b"100", b"100"])


class Dies(unittest.TestCase):
    def test_whole_dies_are_the_counted_cells_on_random_geometries(self):
        rng = random.Random(16)
        eps = 1e-6  # mm; the count rounds as the window does
        for _ in range(12):
            wafer = rng.choice([50.8, 100, 150, 200, 300, rng.randint(20, 450)])
            edge = rng.randint(0, 6)
            cx, cy = rng.randint(900, 30000), rng.randint(900, 30000)
            cx, cy = min(cx, int(wafer * 400)), min(cy, int(wafer * 400))
            sx, sy = rng.choice([(0, 0), (rng.randint(1, 300), rng.randint(1, 300))])
            ox, oy = rng.randint(0, cx + sx), rng.randint(0, cy + sy)
            args = ["--wafer", str(wafer), "--edge", str(edge), "--chip", f"{cx}x{cy}", "--offset", f"{ox},{oy}",
                    "--scribe", f"{sx}um,{sy}um"]
            with self.subTest(args=args):
                count = json.loads(run("count", "--json", *args).stdout)
                every = json.loads(run("dies", "--json", *args).stdout)
                dies = [d for d in every if d["status"] == "whole"]
                partial = [d for d in every if d["status"] == "partial"]
                self.assertEqual(len(dies) + len(partial), len(every))
                self.assertEqual(len(dies), count["wholeChips"])
                radius = wafer / 2 - edge
                # The grid's cells as the inputs place them: the grid of pitch cells starts at the
                # corner of the usable circle's bounding square plus the offset, cell (1, 1) at the
                # bottom left, each die centred in its cell.
                def corners(i, j):
                    left = (ox + (cx + sx) * (i - 1) + sx / 2) / 1000 - radius
                    bottom = (oy + (cy + sy) * (j - 1) + sy / 2) / 1000 - radius
                    return [(left, bottom), (left + cx / 1000, bottom), (left, bottom + cy / 1000),
                            (left + cx / 1000, bottom + cy / 1000)]

                def farthest(i, j):
                    return max(math.hypot(x, y) for x, y in corners(i, j))

                listed = {(d["column"], d["row"]) for d in dies}
                self.assertEqual(len(listed), len(dies))
                for d in dies:
                    i, j = d["column"], d["row"]
                    (l, b), _, _, (r, t) = corners(i, j)
                    self.assertAlmostEqual(d["leftMm"], l, places=9)
                    self.assertAlmostEqual(d["topMm"], t, places=9)
                    self.assertAlmostEqual(d["centerXMm"], (l + r) / 2, places=9)
                    self.assertLessEqual(farthest(i, j), radius + eps)
                    for n in [(i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)]:
                        if n not in listed and 1 <= n[0] <= count["columns"] and 1 <= n[1] <= count["rows"]:
                            self.assertGreater(farthest(*n), radius - eps, n)
                # A partial die's cell (die and scribe lane) reaches into the usable circle; the
                # die does not lie wholly inside it.
                for d in partial:
                    i, j = d["column"], d["row"]
                    self.assertNotIn((i, j), listed)
                    (l, b), _, _, (r, t) = corners(i, j)
                    l, b, r, t = l - sx / 2000, b - sy / 2000, r + sx / 2000, t + sy / 2000
                    nearest = math.hypot(min(max(0, l), r), min(max(0, b), t))
                    self.assertLess(nearest, radius + eps)
                    self.assertGreater(farthest(i, j), radius - eps)

    def test_a_notch_takes_the_whole_dies_reaching_into_its_v_or_zone(self):
        eps = 1e-6
        # A keep-out depth puts a line across the notch's radius, at its side.
        for wafer, chip, zone, offset, depth in [(100, "2000x1500", 3.5, "300,700", 0), (30, "400", 0, "0,0", 0),
                                                 (200, "5000", 7, "2500,2500", 0), (100, "2000x1500", 2, "300,700", 6.3),
                                                 (200, "5000", 0, "2500,2500", 9.5)]:
            base = ["--wafer", str(wafer), "--chip", chip, "--offset", offset]
            plain = {(d["column"], d["row"]): d for d in json.loads(run("dies", "--json", *base).stdout)
                     if d["status"] == "whole"}
            counts = set()
            for angle in [0, 90, 180, 270]:
                args = base + ["--notch", str(angle), "--notch-zone", f"{zone}mm"]
                args += ["--notch-keepout", f"{depth}mm"] if depth else []
                with self.subTest(args=args):
                    count = json.loads(run("count", "--json", *args).stdout)
                    every = json.loads(run("dies", "--json", *args).stdout)
                    whole = {(d["column"], d["row"]) for d in every if d["status"] == "whole"}
                    self.assertEqual(len(whole), count["wholeChips"])
                    self.assertEqual(len(every) - len(whole), count["partialDies"])
                    ux, uy = {0: (0, 1), 90: (1, 0), 180: (0, -1), 270: (-1, 0)}[angle]
                    px, py = (wafer / 2 - 1) * ux, (wafer / 2 - 1) * uy

                    def reach(d):  # how far the die reaches into the V, and into the zone
                        corners = [(x - px, y - py) for x in (d["leftMm"], d["rightMm"]) for y in (d["bottomMm"], d["topMm"])]
                        s = max(x * ux + y * uy for x, y in corners)
                        t = [y * ux - x * uy for x, y in corners]
                        across = 0 if min(t) < 0 < max(t) else min(abs(v) for v in t)
                        nx = min(max(px, d["leftMm"]), d["rightMm"]) - px
                        ny = min(max(py, d["bottomMm"]), d["topMm"]) - py
                        beyond = max(x * ux + y * uy for x in (d["leftMm"], d["rightMm"]) for y in (d["bottomMm"], d["topMm"]))
                        return max(s - across, zone - math.hypot(nx, ny), beyond - (wafer / 2 - depth) if depth else -1)

                    self.assertLessEqual(whole, set(plain))
                    taken = {k for k, d in plain.items() if reach(d) > eps}
                    kept = {k for k, d in plain.items() if reach(d) < -eps}
                    self.assertTrue(taken)
                    self.assertFalse(whole & taken)
                    self.assertLessEqual(kept, whole)
                    counts.add((count["wholeChips"], count["partialDies"], count["edgeDies"]))
            if offset == "0,0" or chip == "5000":  # a grid symmetric about both axes
                self.assertEqual(len(counts), 1, counts)

    def test_csv_and_text_hold_the_same_dies(self):
        args = ["--chip", "7000x3000", "--offset", "500,1500", "--edge", "3"]
        rows = list(csv.DictReader(io.StringIO(run("dies", "--header", *args).stdout.decode())))
        dies = json.loads(run("dies", "--json", *args).stdout)
        self.assertEqual(len(rows), len(dies))
        for row, d in zip(rows, dies):
            self.assertEqual((int(row["Column"]), int(row["Row"])), (d["column"], d["row"]))
            self.assertEqual(float(row["CenterX"]), d["centerXMm"])
            self.assertEqual(float(row["Bottom"]), d["bottomMm"])
        text = run("dies", "--text", *args).stdout.decode().splitlines()
        self.assertEqual(len(text), len(dies) + 3)
        self.assertEqual({row["Status"] for row in rows}, {"whole", "partial"})


class Maps(unittest.TestCase):
    SVG = "{http://www.w3.org/2000/svg}"

    def test_svg_holds_the_counted_dies(self):
        for args in [["--item", "6", "--edge", "3", "--chip", "7071", "--offset", "3000,2000"],
                     ["--item", "2", "--chip", "3000x1000", "--caption"],
                     ["--item", "6", "--chip", "100"], ["--wafer", "120", "--chip", "40x60"],
                     ["--item", "5", "--chip", "9000x6000", "--scribe", "150,80", "--flat", "57.5mm", "--edge", "2.5mm"]]:
            with self.subTest(args=args):
                svg = run("map", "--out", "-", "--format", "svg", *args).stdout
                root = ElementTree.fromstring(svg)
                runs = [r for g in root.iter(self.SVG + "g") if g.get("class") == "dies" for r in g]
                dies = sum(int(r.get("data-last-row")) - int(r.get("data-first-row")) + 1 for r in runs)
                count = json.loads(run("count", "--json", *[a for a in args if a != "--caption"]).stdout)
                self.assertEqual(dies, count["wholeChips"])
                scribe = [int(v) for v in args[args.index("--scribe") + 1].split(",")] if "--scribe" in args else [0, 0]
                die_y = count["chipSizeYUm"] / 1000
                for r in runs:
                    rows = int(r.get("data-last-row")) - int(r.get("data-first-row")) + 1
                    self.assertAlmostEqual(float(r.get("height")), rows * die_y + (rows - 1) * scribe[1] / 1000, places=3)
                    self.assertAlmostEqual(float(r.get("width")), count["chipSizeXUm"] / 1000, places=3)
                # Over the dies, in black lines of one pixel at the picture's one scale, which every
                # renderer draws alike: the usable circle (closed by the keep-out line where there is
                # one), the keep-out line within it, and the wafer itself: its rim, cut by the
                # flat's chord where it has one.
                order = [e.get("class") for e in root.iter() if e.get("class")]
                self.assertLess(order.index("partial"), order.index("usable"))
                self.assertLess(order.index("dies"), order.index("usable"))
                outlines = [g for g in root.iter(self.SVG + "g") if g.find(self.SVG + "circle") is not None
                            or g.find(self.SVG + "path") is not None][0]
                self.assertEqual((outlines.get("fill"), outlines.get("stroke")), ("none", "#000000"))
                size = int(root.get("width"))
                inner = root.find(self.SVG + "svg")
                side = float(inner.get("viewBox").split()[2])
                self.assertAlmostEqual(float(outlines.get("stroke-width")) * int(inner.get("width")) / side, 1, places=4)
                self.assertNotIn(b"vector-effect", svg)
                self.assertNotIn(b"preserveAspectRatio", svg)
                usable_r = count["effectiveWaferSizeMm"] / 2
                usable = [e for e in root.iter() if e.get("class") == "usable"]
                self.assertEqual(len(usable), 1)
                keepout = [e for e in root.iter(self.SVG + "line") if e.get("class") == "keepout"]
                self.assertEqual(len(keepout), 1 if "--flat" in args else 0)
                if keepout:
                    line = keepout[0]
                    below = float(line.get("y1"))
                    self.assertEqual(line.get("y2"), line.get("y1"))
                    self.assertGreater(below, 0)
                    half = (usable_r ** 2 - below ** 2) ** 0.5
                    self.assertAlmostEqual(float(line.get("x1")), -half, places=3)
                    self.assertAlmostEqual(float(line.get("x2")), half, places=3)
                    self.assertEqual(usable[0].tag, self.SVG + "path")
                    self.assertEqual(re.sub(r"-?\d+\.\d+", "n", usable[0].get("d")), "Mn nHnAn n 0 1 0 n nZ")
                    self.assertAlmostEqual(float(usable[0].get("d").split("A")[1].split()[0]), usable_r, places=4)
                else:
                    self.assertEqual(usable[0].tag, self.SVG + "circle")
                    self.assertEqual([float(usable[0].get("r"))], [usable_r])
                wafer = [e for e in root.iter() if e.get("class") == "wafer"]
                self.assertEqual(len(wafer), 1)
                rim = count["waferSizeMm"] / 2
                if "--flat" in args:
                    self.assertEqual(wafer[0].tag, self.SVG + "path")
                    chord = float(args[args.index("--flat") + 1].removesuffix("mm")) / 2
                    below = (rim ** 2 - chord ** 2) ** 0.5
                    numbers = [float(v) for v in re.findall(r"-?\d+\.\d+", wafer[0].get("d"))]
                    self.assertEqual(re.sub(r"-?\d+\.\d+", "n", wafer[0].get("d")), "Mn nHnAn n 0 1 0 n nZ")
                    for got, want in zip(numbers, [-chord, below, chord, rim, rim, -chord, below]):
                        self.assertAlmostEqual(got, want, places=3)
                else:
                    self.assertEqual(wafer[0].tag, self.SVG + "circle")
                    self.assertEqual((wafer[0].get("cx"), wafer[0].get("cy")), ("0", "0"))
                    self.assertAlmostEqual(float(wafer[0].get("r")), rim, places=4)
                # The legend names the colours of the dies, the excluded ones' with a keep-out.
                legend = [g for g in root.iter(self.SVG + "g") if g.get("class") == "legend"]
                self.assertEqual(len(legend), 1)
                self.assertEqual([r.get("fill") for r in legend[0].iter(self.SVG + "rect")],
                                 ["#0000ff", "#ff9900"] + (["#999999"] if "--flat" in args else []))
                self.assertEqual([t.text for t in legend[0].iter(self.SVG + "text")],
                                 ["whole die", "partial die"] + (["excluded die"] if "--flat" in args else []))
                captions = [t for t in root.iter(self.SVG + "text") if t.get("class") == "caption"]
                self.assertEqual(len(captions), 2 if "--caption" in args else 0)

    def test_svg_greys_the_dies_a_keep_out_takes(self):
        for keepout in [["--flat", "80mm"], ["--notch-keepout", "9mm"], ["--flat", "80mm@90", "--secondary-flat", "90mm@0"]]:
            with self.subTest(keepout=keepout):
                args = ["--item", "5", "--chip", "9000x6000", "--scribe", "150,80", "--offset", "1000,2500"]
                root = ElementTree.fromstring(run("map", "--out", "-", "--format", "svg", *args, *keepout).stdout)
                grey = {(int(r.get("data-column")), row) for g in root.iter(self.SVG + "g") if g.get("class") == "excluded"
                        for r in g for row in range(int(r.get("data-first-row")), int(r.get("data-last-row")) + 1)}
                whole = lambda extra: {(d["column"], d["row"]) for d in json.loads(run("dies", "--json", *args, *extra).stdout)
                                       if d["status"] == "whole"}
                self.assertTrue(grey)
                self.assertEqual(grey, whole([]) - whole(keepout))
                legend = [g for g in root.iter(self.SVG + "g") if g.get("class") == "legend"]
                self.assertEqual([t.text for t in legend[0].iter(self.SVG + "text")],
                                 ["whole die", "partial die", "excluded die"])

    def test_svg_draws_each_flat_at_its_side(self):
        # On 100 mm 69 mm flats lie 36.19 mm from the centre, their usable lines 26.19 mm with a 10 mm edge
        # loss: the wafer's flats end at the rim, the usable lines meet in a corner inside the usable circle.
        a = (50 ** 2 - 34.5 ** 2) ** 0.5
        for flats, (vertical, horizontal) in [(["--flat", "69mm", "--secondary-flat", "69mm@270"], (-1, 1)),
                                              (["--flat", "69mm@90", "--secondary-flat", "69mm@0"], (1, -1))]:
            with self.subTest(flats=flats):
                svg = run("map", "--out", "-", "--format", "svg", "--wafer", "100", "--edge", "10", "--chip", "4mm",
                          *flats).stdout
                root = ElementTree.fromstring(svg)
                shapes = {e.get("class"): e.get("d") for e in root.iter(self.SVG + "path")}
                for name, radius, at in [("wafer", 50, a), ("usable", 40, a - 10)]:
                    d = shapes[name]
                    numbers = [float(v) for v in re.findall(r"-?\d+\.\d+", d)]
                    # Each chord on its line: one H at y = horizontal x at, one V at x = vertical x at.
                    self.assertEqual((d.count("H"), d.count("V")), (1, 1), d)
                    if name == "usable":  # from the corner, or the end of the vertical line
                        self.assertAlmostEqual(numbers[0], vertical * at, places=3)
                    for arc in re.findall(r"A(-?\d+\.\d+) -?\d+\.\d+ 0 [01] 0 (-?\d+\.\d+) (-?\d+\.\d+)", d):
                        r, x, y = map(float, arc)
                        self.assertAlmostEqual(r, radius, places=4)
                        self.assertAlmostEqual((x * x + y * y) ** 0.5, radius, delta=1e-3)
                    self.assertEqual(len(re.findall("A", d)), 1 if name == "usable" else 2, d)
                lines = [(float(e.get("x1")), float(e.get("x2")), float(e.get("y1")), float(e.get("y2")))
                         for e in root.iter(self.SVG + "line") if e.get("class") == "keepout"]
                self.assertEqual(len(lines), 2)
                # The usable lines meet where both end.
                corner = (vertical * (a - 10), horizontal * (a - 10))
                ends = [p for x1, x2, y1, y2 in lines for p in [(x1, y1), (x2, y2)]]
                self.assertEqual(sum(abs(x - corner[0]) < 1e-3 and abs(y - corner[1]) < 1e-3 for x, y in ends), 2, ends)

    def test_caption_names_the_inputs_that_set_the_count(self):
        common = ["--chip", "9000x6000", "--edge", "2.5mm", "--offset", "100,200"]
        for extra, inputs in [
            (["--item", "5"], "Wafer 200 mm, edge loss 2.5 mm, chip 9000 x 6000 um, offset 100,200 um"),
            (["--item", "5", "--scribe", "150,80", "--flat", "57.5mm"],
             "Wafer 200 mm, edge loss 2.5 mm, chip 9000 x 6000 um, scribe 150,80 um, offset 100,200 um, flat 57.5 mm"),
            (["--item", "5", "--notch-keepout", "1500um"],
             "Wafer 200 mm, edge loss 2.5 mm, chip 9000 x 6000 um, offset 100,200 um, notch keep-out 1.5 mm"),
            (["--wafer", "76.2"], "Wafer 76.2 mm, edge loss 2.5 mm, chip 9000 x 6000 um, offset 100,200 um"),
        ]:
            with self.subTest(extra=extra):
                count = json.loads(run("count", "--json", *common, *extra).stdout)
                for size in ["400", "200", "10"]:
                    svg = run("map", "--out", "-", "--format", "svg", "--caption", "--size", size, *common, *extra).stdout
                    root = ElementTree.fromstring(svg)
                    lines = [[s.text for s in t.iter(self.SVG + "tspan")]
                             for t in root.iter(self.SVG + "text") if t.get("class") == "caption"]
                    self.assertEqual([" ".join(parts) for parts in lines], [inputs, f"{count['wholeChips']} whole chips"])
                    # Too long for the picture, a line breaks after a value's comma, never inside a value.
                    values = inputs.split(", ")
                    for parts in lines[:1]:
                        self.assertGreater(len(parts), 1)
                        self.assertTrue(all(p.endswith(",") for p in parts[:-1]), parts)
                        self.assertTrue(all(p.removesuffix(",").split(", ")[0] in values for p in parts), parts)
                    if size == "10":
                        self.assertTrue(all(len(p.split(", ")) == 1 for p in lines[0]), lines[0])
                        self.assertGreater(int(root.get("width")), 100)  # as wide as its widest value

    def test_format_follows_the_name_or_the_option(self):
        with tempfile.TemporaryDirectory() as d:
            for name, start in [("m.PNG", b"\x89PNG"), ("m.gif", b"GIF87a"), ("m.svg", b"<?xml")]:
                run("map", "--out", os.path.join(d, name), "--size", "40")
                with open(os.path.join(d, name), "rb") as f:
                    self.assertTrue(f.read().startswith(start), name)
        self.assertTrue(run("map", "--out", "-", "--size", "40").stdout.startswith(b"\x89PNG"))
        self.assertTrue(run("map", "--out", "-", "--format", "gif").stdout.startswith(b"GIF87a"))
        p = run("map", "--out", "m.bmp", check=False)
        self.assertEqual(p.returncode, 2)
        self.assertEqual(p.stderr, b'vantle-cli: --out: "m.bmp" does not end in .png, .svg or .gif (or give --format)\n')


class OutputFiles(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.dir.name, "rows.csv")
        with open(self.path, "wb") as f:
            f.write(b"old\n")

    def tearDown(self):
        self.dir.cleanup()

    def contents(self):
        with open(self.path, "rb") as f:
            return f.read()

    def test_interrupted_run_leaves_the_old_file_and_nothing_else(self):
        for sig in [signal.SIGINT, signal.SIGTERM]:
            with self.subTest(sig=sig):
                p = subprocess.Popen([CLI, *SLOW_SWEEP, "--output", self.path], stderr=subprocess.DEVNULL)
                # The first row has gone to the temporary file by now.
                deadline = time.monotonic() + 30
                while time.monotonic() < deadline:
                    temporaries = [n for n in os.listdir(self.dir.name) if n != "rows.csv"]
                    if temporaries and os.path.getsize(os.path.join(self.dir.name, temporaries[0])) > 0:
                        break
                    time.sleep(0.05)
                else:
                    self.fail("no rows written")
                self.assertIsNone(p.poll())
                p.send_signal(sig)
                self.assertEqual(p.wait(30), -sig)
                self.assertEqual(self.contents(), b"old\n")
                self.assertEqual(os.listdir(self.dir.name), ["rows.csv"])

    def test_failed_run_leaves_the_old_file(self):
        p = run("sweep", "--chips", "1000x1000,10x10", "--output", self.path, check=False)
        self.assertEqual(p.returncode, 2)
        p = run("count", "--chip", "10x10", "--output", self.path, check=False)
        self.assertEqual(p.returncode, 2)
        self.assertEqual(self.contents(), b"old\n")
        self.assertEqual(os.listdir(self.dir.name), ["rows.csv"])

    def test_success_replaces_the_file_keeping_its_mode(self):
        os.chmod(self.path, 0o640)
        run("count", "--csv", "--output", self.path)
        self.assertEqual(self.contents(), b"100,1000,1000,0,100,0,0,100,7854,7644,\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.path).st_mode), 0o640)

    def test_fifo_receives_the_rows_and_stays_a_fifo(self):
        fifo = os.path.join(self.dir.name, "rows.fifo")
        os.mkfifo(fifo)
        got = {}

        def read():
            with open(fifo, "rb") as f:
                got["data"] = f.read()

        reader = threading.Thread(target=read)
        reader.start()
        run(*(SWEEP + ["--json-lines", "--output", fifo]))
        reader.join(30)
        self.assertEqual(len(got["data"].splitlines()), 7)
        self.assertTrue(stat.S_ISFIFO(os.stat(fifo).st_mode))
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["rows.csv", "rows.fifo"])

    def test_appending_to_a_fifo_waits_for_its_reader(self):
        fifo = os.path.join(self.dir.name, "rows.fifo")
        os.mkfifo(fifo)
        p = subprocess.Popen([CLI, "count", "--csv", "--output", fifo, "--append"], stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        if p.poll() is not None:
            self.fail(f"status {p.returncode} with no reader: the record went into a pipe no one reads")
        with open(fifo, "rb") as f:
            self.assertEqual(f.read(), b"100,1000,1000,0,100,0,0,100,7854,7644,\n")
        self.assertEqual(p.wait(30), 0)

    def test_dash_is_standard_output(self):
        self.assertEqual(run("count", "--csv", "--output", "-").stdout, b"100,1000,1000,0,100,0,0,100,7854,7644,\n")

    def test_unwritable_target_is_reported_before_the_work(self):
        folder_file = os.path.join(self.path, "x.csv")  # under a regular file
        for target, reason in [(folder_file, "Not a directory"), (self.dir.name, "Is a directory"),
                               ("/dev/full", "No space left on device")]:
            with self.subTest(target=target):
                p = run("count", "--output", target, check=False)
                self.assertEqual(p.returncode, 1)
                self.assertEqual(p.stderr.decode(), f'vantle-cli: cannot write "{target}": {reason}\n')

    def test_help_and_version_on_a_full_disk_fail(self):
        for args in [["--help"], ["--version"], ["help", "sweep"], ["map", "--help"]]:
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                p = subprocess.run([CLI, *args], stdout=full, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual((p.returncode, p.stderr),
                                 (1, b"vantle-cli: cannot write standard output: No space left on device\n"))

    def test_file_size_limit_is_a_failed_write(self):
        limit = 200 * 1024  # beyond the first blocks of records

        def limited():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        dies = ["dies", "--wafer", "300", "--chip", "1000", "--output", self.path]
        p = subprocess.run([CLI, *dies], capture_output=True, timeout=120, preexec_fn=limited)
        self.assertEqual((p.returncode, p.stderr.decode()), (1, f'vantle-cli: cannot write "{self.path}": File too large\n'))
        self.assertEqual(self.contents(), b"old\n")
        self.assertEqual(os.listdir(self.dir.name), ["rows.csv"])
        # Appending stops at the last record that went in whole.
        p = subprocess.run([CLI, *dies, "--append"], capture_output=True, timeout=120, preexec_fn=limited)
        self.assertEqual(p.returncode, 1)
        lines = self.contents().split(b"\n")
        self.assertEqual((lines[0], lines[-1]), (b"old", b""))
        self.assertGreater(len(lines), 100)
        self.assertTrue(all(len(line.split(b",")) == 9 for line in lines[1:-1]))


if __name__ == "__main__":
    unittest.main()
