#!/usr/bin/env python3
"""vantle-cli's prober maps as a reader of simplified INF files sees them,
cell by cell against the die list."""
import json
import subprocess
import sys
import unittest

CLI = sys.argv.pop(1)

HEADER_KEYS = ["DEVICE", "LOT", "WAFER", "FNLOC", "ROWCT", "COLCT", "BCEQU", "REFPX", "REFPY", "DUTMS",
               "XDIES", "YDIES", "DIECT"]

LAYOUTS = [
    ["--chip", "10000", "--align", "die"],
    ["--wafer", "150", "--edge", "3", "--chip", "7071x5000", "--offset", "3000,2000"],
    ["--wafer", "200", "--chip", "9000x12000", "--scribe", "100,80", "--flat", "60mm", "--align", "street,die"],
    ["--wafer", "50", "--chip", "4000", "--notch-keepout", "2mm", "--offset", "1234,567"],
    ["--wafer", "30", "--chip", "1500", "--notch", "90", "--notch-zone", "2.5mm", "--offset", "400,750"],
    ["--wafer", "20", "--chip", "300", "--notch", "--notch-zone", "1mm"],
    ["--wafer", "60", "--chip", "2500x1500", "--notch", "270", "--notch-keepout", "7mm", "--offset", "300,100"],
    ["--wafer", "150", "--chip", "6000x4000", "--flat", "semi@90", "--secondary-flat", "50mm@0", "--edge", "2"],
    ["--wafer", "100", "--chip", "3000x5000", "--scribe", "60", "--flat", "45mm@270", "--offset", "100,900"],
]


def flat_angle(layout):
    """Where the primary flat lies, as the layout gives it."""
    if "--flat" not in layout:
        return "180"
    _, _, angle = layout[layout.index("--flat") + 1].partition("@")
    return angle or "180"


def run(*args):
    p = subprocess.run([CLI, *args], capture_output=True, timeout=120)
    if p.returncode != 0:
        raise AssertionError(f"{args}: status {p.returncode}: {p.stderr.decode()}")
    return p.stdout.decode()


def read_sinf(text):
    header, rows = {}, []
    for line in text.splitlines():
        key, _, value = line.partition(":")
        if key == "RowData":
            rows.append(value.split(" "))
        else:
            assert not rows, f"header line {line!r} after the rows"
            header[key] = value
    return header, rows


class Sinf(unittest.TestCase):
    def test_every_cell_is_the_die_lists_status(self):
        for layout in LAYOUTS:
            with self.subTest(layout=layout):
                header, rows = read_sinf(run("dies", *layout, "--format", "sinf", "--device", "DV-1",
                                             "--lot", "L7", "--wafer-id", "12"))
                self.assertEqual(list(header), HEADER_KEYS)
                self.assertEqual((header["DEVICE"], header["LOT"], header["WAFER"]), ("DV-1", "L7", "12"))
                after = layout[layout.index("--notch") + 1:] + ["--"] if "--notch" in layout else [None]
                notch = "180" if after[0] and after[0].startswith("--") else after[0]
                self.assertEqual((header["BCEQU"], header["DUTMS"], header["FNLOC"]), ("01", "mm", notch or flat_angle(layout)))
                dies = json.loads(run("dies", *layout, "--json"))
                status = {(d["column"], d["row"]): d["status"] for d in dies}
                columns = [c for c, _ in status]
                first, top = min(columns), max(r for _, r in status)
                self.assertEqual(int(header["COLCT"]), max(columns) - first + 1)
                self.assertEqual(int(header["ROWCT"]), top - min(r for _, r in status) + 1)
                self.assertEqual(len(rows), int(header["ROWCT"]))
                for r, cells in enumerate(rows):
                    self.assertEqual(len(cells), int(header["COLCT"]))
                    for c, cell in enumerate(cells):
                        expected = {"whole": "01", "partial": "FD", None: "__"}[status.get((first + c, top - r))]
                        self.assertEqual(cell, expected, (r, c))
                count = json.loads(run("count", *layout, "--json"))
                self.assertEqual(int(header["DIECT"]), count["wholeChips"])
                nearest = min(dies, key=lambda d: d["centerXMm"] ** 2 + d["centerYMm"] ** 2)
                self.assertEqual((int(header["REFPX"]), int(header["REFPY"])), (nearest["column"], nearest["row"]))
                scribe = layout[layout.index("--scribe") + 1].split(",") if "--scribe" in layout else ["0", "0"]
                chip = layout[layout.index("--chip") + 1].split("x")
                chip = chip * (3 - len(chip))
                for key, die, lane in zip(["XDIES", "YDIES"], chip, scribe):
                    self.assertAlmostEqual(float(header[key]), (int(die) + int(lane)) / 1000, places=9)

    def test_ascii_draws_the_same_matrix(self):
        for layout in LAYOUTS[1:3] + LAYOUTS[4:]:
            with self.subTest(layout=layout):
                _, rows = read_sinf(run("dies", *layout, "--format", "sinf"))
                drawn = run("dies", *layout, "--format", "ascii").splitlines()
                self.assertEqual(drawn, ["".join({"01": "#", "FD": "+", "__": "."}[c] for c in row) for row in rows])

    def test_labels_and_formats_are_checked(self):
        for args, message in [(["--format", "xml"], '--format: "xml" is not sinf or ascii'),
                              (["--device", "A"], "--device goes with --format sinf"),
                              (["--format", "ascii", "--lot", "7"], "--lot goes with --format sinf"),
                              (["--format", "sinf", "--json"], "--format and --json exclude each other"),
                              (["--format", "sinf", "--device", "a\nb"], "--device: a name on one line")]:
            with self.subTest(args=args):
                p = subprocess.run([CLI, "dies", *args], capture_output=True, timeout=60)
                self.assertEqual(p.returncode, 2)
                self.assertIn(message, p.stderr.decode())


if __name__ == "__main__":
    unittest.main()
