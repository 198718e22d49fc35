#!/usr/bin/env python3
"""Exposure fields of count and dies against a slow computation that walks
each field's cells, on random geometries."""
import json
import random
import subprocess
import sys
import unittest

CLI = sys.argv.pop(1)


def run(*args, check=True):
    p = subprocess.run([CLI, *args], capture_output=True, timeout=120)
    if check and p.returncode != 0:
        raise AssertionError(f"{args}: status {p.returncode}: {p.stderr.decode()}")
    return p


def geometry(rng):
    wafer = rng.choice([100, 150, 200])
    chip = [rng.randint(1500, 9000), rng.randint(1500, 9000)]
    scribe = [rng.choice([0, 0, 60, 125]), rng.choice([0, 80])]
    pitch = [chip[0] + scribe[0], chip[1] + scribe[1]]
    columns, rows = rng.randint(1, 26000 // pitch[0]), rng.randint(1, 33000 // pitch[1])
    args = ["--wafer", str(wafer), "--edge", str(rng.randint(0, 4)), "--chip", f"{chip[0]}x{chip[1]}",
            "--offset", f"{rng.randint(0, pitch[0] - 1)},{rng.randint(0, pitch[1] - 1)}",
            "--scribe", f"{scribe[0]},{scribe[1]}"]
    if rng.random() < 0.3:
        args += ["--flat", "semi"] if wafer != 200 else ["--notch-keepout", "3000"]
    offset = (rng.randint(0, columns - 1), rng.randint(0, rows - 1))
    return args, (columns, rows), offset


def expected_shots(dies, size, offset):
    """Walks each field that holds a listed die, cell by cell."""
    whole = {(d["column"], d["row"]) for d in dies if d["status"] == "whole"}
    fields = {((d["column"] - 1 + offset[0]) // size[0], (d["row"] - 1 + offset[1]) // size[1]) for d in dies}
    shots = full = 0
    for fx, fy in fields:
        cells = [(fx * size[0] - offset[0] + 1 + i, fy * size[1] - offset[1] + 1 + j)
                 for i in range(size[0]) for j in range(size[1])]
        held = sum(cell in whole for cell in cells)
        shots += held > 0
        full += held == len(cells)
    return {"shots": shots, "fullShots": full, "partialShots": shots - full, "diesInFullShots": full * size[0] * size[1]}


class Fields(unittest.TestCase):
    def test_shots_and_places_match_a_walk_of_each_field(self):
        rng = random.Random(7)
        for _ in range(14):
            args, size, offset = geometry(rng)
            field = ["--field", f"{size[0]}x{size[1]}", "--field-offset", f"{offset[0]},{offset[1]}"]
            with self.subTest(args=args + field):
                dies = json.loads(run("dies", *args, *field, "--json").stdout)
                for d in dies:
                    fx, ix = divmod(d["column"] - 1 + offset[0], size[0])
                    fy, iy = divmod(d["row"] - 1 + offset[1], size[1])
                    self.assertEqual((d["fieldColumn"], d["fieldRow"], d["inFieldColumn"], d["inFieldRow"]),
                                     (fx + 1, fy + 1, ix + 1, iy + 1), d)
                plain = json.loads(run("count", *args, "--json").stdout)
                counted = json.loads(run("count", *args, *field, "--json").stdout)
                self.assertEqual(counted["wholeChips"], plain["wholeChips"])
                self.assertEqual(counted["goodDies"], plain["goodDies"])
                shots = expected_shots(dies, size, offset)
                self.assertEqual({k: counted[k] for k in shots}, shots)
                # Every shot holds a die on the usable circle; a field may reach it with no whole die.
                self.assertGreaterEqual(counted["coverageShots"], counted["shots"])
                only = json.loads(run("count", *args, *field, "--full-shots-only", "--wafer-cost", "1000",
                                      "--json").stdout)
                self.assertEqual(only["wholeChips"], plain["wholeChips"])
                self.assertEqual(only["goodDies"], shots["diesInFullShots"])
                if shots["diesInFullShots"]:
                    self.assertAlmostEqual(only["costPerDie"], 1000 / shots["diesInFullShots"])

    def test_coverage_counts_fields_that_only_graze_the_circle(self):
        # 5 mm dies on a 20 mm wafer, the grid shifted by half a die: five whole dies in a cross,
        # in three 10 mm fields; of the nine fields around them only the one at the lower left
        # corner, 7.5 mm off both axes, misses the circle.
        counted = json.loads(run("count", "--wafer", "20", "--chip", "5000", "--offset", "2500,2500",
                                 "--field", "2x2", "--json").stdout)
        self.assertEqual(counted["wholeChips"], 5)
        self.assertEqual((counted["shots"], counted["fullShots"], counted["coverageShots"]), (3, 0, 8))

    def test_optimize_takes_the_field_offset_of_fewest_shots_and_count_follows(self):
        rng = random.Random(11)
        for n in range(4):
            args, size, _ = geometry(rng)
            base = args[:args.index("--offset")] + args[args.index("--offset") + 2:]
            chip = [int(v) for v in base[base.index("--chip") + 1].split("x")]
            steps = ["--step", f"{chip[0] // 2},{chip[1] // 2}"]
            field = ["--field", f"{size[0]}x{size[1]}"] + (["--full-shots-only"] if n % 2 else [])
            dies = "diesInFullShots" if n % 2 else "wholeChips"
            with self.subTest(args=base + steps + field):
                found = json.loads(run("optimize", *base, *steps, *field, "--json").stdout)
                at = ["--offset", f"{found['bestOffsetXUm']},{found['bestOffsetYUm']}"]
                figures = []
                for i in range(size[0]):
                    for j in range(size[1]):
                        c = json.loads(run("count", *base, *at, *field, "--field-offset", f"{i},{j}", "--json").stdout)
                        figures.append((-c[dies], c["shots"], i, j, c))
                best = min(figures, key=lambda f: f[:4])
                self.assertEqual((found["fieldOffsetColumns"], found["fieldOffsetRows"]), best[2:4])
                keys = ("shots", "fullShots", "diesInFullShots", "goodDies")
                self.assertEqual({k: found[k] for k in keys}, {k: best[4][k] for k in keys})
                counted = json.loads(run("count", *base, *steps, *field, "--align", "best", "--json").stdout)
                self.assertEqual((counted["offsetXUm"], counted["offsetYUm"], counted["fieldOffsetColumns"],
                                  counted["fieldOffsetRows"], counted["shots"]),
                                 (found["bestOffsetXUm"], found["bestOffsetYUm"], found["fieldOffsetColumns"],
                                  found["fieldOffsetRows"], found["shots"]))
                robust = json.loads(run("count", *base, *steps, *field, "--align", "robust", "--json").stdout)
                self.assertEqual((robust["offsetXUm"], robust["offsetYUm"]),
                                 (found["robustOffsetXUm"], found["robustOffsetYUm"]))

    def test_optimize_shows_the_shots_in_each_form(self):
        args = ["optimize", "--wafer", "100", "--chip", "5000", "--step", "1000", "--field", "2x2"]
        found = json.loads(run(*args, "--json").stdout)
        text = run(*args).stdout.decode()
        self.assertIn(f"Shots                 {found['shots']}\n", text)
        self.assertIn(f"offset {found['fieldOffsetColumns']}, {found['fieldOffsetRows']}", text)
        head, row = run(*args, "--csv", "--header").stdout.decode().splitlines()
        record = dict(zip(head.split(","), row.split(",")))
        self.assertEqual(record["Shots"], str(found["shots"]))
        self.assertEqual(record["FullShots"], str(found["fullShots"]))

    def test_prober_maps_with_full_shots_only_keep_the_dies_of_full_shots(self):
        rng = random.Random(5)
        for _ in range(3):
            args, size, offset = geometry(rng)
            field = ["--field", f"{size[0]}x{size[1]}", "--field-offset", f"{offset[0]},{offset[1]}"]
            with self.subTest(args=args + field):
                counted = json.loads(run("count", *args, *field, "--json").stdout)
                plain = run("dies", *args, *field, "--format", "ascii").stdout.decode()
                only = run("dies", *args, *field, "--full-shots-only", "--format", "ascii").stdout.decode()
                self.assertEqual(only.count("#"), counted["diesInFullShots"])
                # Only whole dies of partial shots change, and they turn partial.
                for a, b in zip(plain, only):
                    self.assertIn((a, b), {(a, a), ("#", "+")})
                sinf = run("dies", *args, *field, "--full-shots-only", "--format", "sinf").stdout.decode()
                self.assertIn(f"\nDIECT:{counted['diesInFullShots']}\n", sinf)

    def test_options_that_fields_do_not_go_with(self):
        for args, message in [
            (["dies", "--field", "2x2", "--full-shots-only"], "--full-shots-only goes with --format sinf or ascii"),
            (["map", "--out", "-", "--window-picture", "--field", "2x2"], "which has no fields: leave out --field"),
            (["optimize", "--field", "2x2", "--field-offset", "1,1"], "the search chooses the field offset"),
            (["count", "--align", "best", "--field", "2x2", "--field-offset", "1,1"], "the search chooses the field offset"),
        ]:
            with self.subTest(args=args):
                p = run(*args, "--chip", "5000", check=False)
                self.assertEqual(p.returncode, 2)
                self.assertIn(message, p.stderr.decode())

    def test_field_limits(self):
        for args, status, message in [
            (["--field", "6x3"], 2, "a field of 6 x 3 dies, 30 x 18 mm, is larger than the largest field, 26 x 33 mm"),
            (["--field", "2x2", "--max-field", "9x30"], 2, "10 x 12 mm, is larger than the largest field, 9 x 30 mm"),
            (["--field", "2x2", "--field-offset", "0,2"], 2, "--field-offset: J 2 is too large (0..1 dies)"),
            (["--field", "0x2"], 2, "--field: C 0 is too small"),
            (["--field", "3"], 2, "--field: \"3\" is not CxR"),
            (["--field", "2x2x2"], 2, "--field: \"2x2x2\" is not CxR"),
            (["--field", "2x2", "--field-offset", "1,1,1"], 2, "--field-offset: \"1,1,1\" is not I,J"),
            (["--full-shots-only"], 2, "--full-shots-only needs --field CxR"),
        ]:
            with self.subTest(args=args):
                p = run("count", "--chip", "5000x6000", *args, check=False)
                self.assertEqual(p.returncode, status)
                self.assertIn(message, p.stderr.decode())


if __name__ == "__main__":
    unittest.main()
