import os
import random
import signal
import threading

import numpy
import pytest

import vantle


def random_options(rng, searched=False):
    """The CLI's words for a random geometry, each option as it is typed."""
    wafer = rng.choice([50, 100, 150, 200, 300])
    chip = (rng.randint(800, 15000), rng.randint(800, 15000))
    options = {"wafer": str(wafer), "chip": f"{chip[0]}x{chip[1]}", "edge": str(rng.choice([0, 1, 2.5, 3]))}
    if rng.random() < 0.5:
        options["scribe"] = f"{rng.randint(0, 200)},{rng.randint(0, 200)}"
    keepout = rng.choice([None, "flat", "notch_keepout"])
    if keepout:
        options[keepout] = str(rng.randint(1000, 20000))
    if keepout != "flat" and rng.random() < 0.5:
        options["notch"] = "180" if keepout else rng.choice(["0", "90", "180", "270"])
        options["notch_zone"] = f"{rng.randint(0, 8000)}"
    if rng.random() < 0.5:
        options["defect_density"] = str(rng.choice([0.05, 0.2, 1]))
        options["yield_model"] = rng.choice(["poisson", "murphy", "seeds", "moore"])
    if rng.random() < 0.3:
        options["wafer_cost"] = str(rng.randint(100, 9000))
    if rng.random() < 0.3:
        options["yield_"] = str(rng.randint(1, 100))
    if searched:
        options["step"] = f"{chip[0] // 4},{chip[1] // 5}"
    elif rng.random() < 0.5:
        options["offset"] = f"{rng.randint(0, chip[0])},{rng.randint(0, chip[1])}"
    return options


def words(options):
    result = []
    for name, value in options.items():
        result += ["--" + name.rstrip("_").replace("_", "-"), value]
    return result


def without_time(report):
    return {k: v for k, v in report.items() if k != "seconds"}


@pytest.mark.parametrize("seed", range(12))
def test_count_and_dies_equal_the_programs_json(cli, seed):
    options = random_options(random.Random(seed))
    assert vantle.count(**options) == cli.json("count", words(options))
    geometry = {k: v for k, v in options.items() if k in ("wafer", "chip", "edge", "offset", "scribe", "flat",
                                                          "notch_keepout", "notch", "notch_zone")}
    expected = cli.json("dies", words(geometry))
    assert vantle.dies(as_dicts=True, **geometry) == expected
    array = vantle.dies(**geometry)
    assert array.shape == (len(expected),)
    for field in expected[0] if expected else []:
        assert array[field].tolist() == [die[field] for die in expected]


@pytest.mark.parametrize("seed", range(4))
def test_searches_equal_the_programs_json(cli, seed):
    options = random_options(random.Random(100 + seed), searched=True)
    assert without_time(vantle.optimize(jobs=2, **options)) == without_time(cli.json("optimize", words(options)))
    sweep = dict(options, chips="3000x4000,5000x2000", step="500")
    del sweep["chip"]
    assert vantle.sweep(**sweep) == cli.json("sweep", words(sweep))


@pytest.mark.parametrize("given", [
    dict(wafer=150, chip=(5000, 7000), offset=(100, 200), edge=3, scribe=(50, 0), defect_density=0.5),
    dict(wafer="150mm", chip="5x7mm", offset="0.1,0.2mm", edge="3mm", scribe="50,0", defect_density="0.5"),
    dict(wafer=150.0, chip=("5mm", "7mm"), offset=(100, 200), edge=3.0, scribe=(50, 0), defect_density=0.5,
         flat=None, align=False),
])
def test_numbers_strings_and_tuples_are_the_same_values(cli, given):
    expected = cli.json("count", ["--wafer", "150", "--chip", "5000x7000", "--offset", "100,200", "--edge", "3",
                                  "--scribe", "50,0", "--defect-density", "0.5"])
    assert vantle.count(**given) == expected


def test_a_notch_is_a_flag_or_an_angle(cli):
    bare = vantle.count(wafer=200, chip=1500, notch=True, notch_zone="3mm")
    assert bare == cli.json("count", ["--wafer", "200", "--chip", "1500", "--notch", "--notch-zone", "3mm"])
    assert (bare["notchAngle"], bare["notchZoneMm"]) == (180, 3)
    assert vantle.count(wafer=200, chip=1500, notch=90) == cli.json("count", ["--wafer", "200", "--chip", "1500",
                                                                             "--notch", "90"])


def test_a_field_is_a_pair_of_dies_and_optimize_searches_its_offset(cli):
    geometry = ["--wafer", "100", "--chip", "5000", "--field", "2x2"]
    found = vantle.optimize(wafer=100, chip=5000, step=1000, field=(2, 2), full_shots_only=True)
    assert without_time(found) == without_time(cli.json("optimize", geometry + ["--step", "1000",
                                                                                "--full-shots-only"]))
    assert (found["fieldOffsetColumns"], found["fieldOffsetRows"]) == (1, 1)
    assert vantle.dies(as_dicts=True, wafer=100, chip=5000, field=(2, 2)) == cli.json("dies", geometry)


def test_a_sweep_of_chip_sizes_takes_a_list_of_pairs(cli):
    expected = cli.json("sweep", ["--wafer", "100", "--chips", "3000x4000,5000x2000", "--step", "500"])
    assert vantle.sweep(wafer=100, chips=[(3000, 4000), (5000, 2000)], step=500) == expected


@pytest.mark.parametrize("command, options", [
    ("count", dict(wafer=0)),
    ("count", dict(wafer=100, chip=(5, 1000))),
    ("count", dict(wafer=100, yield_=101)),
    ("count", dict(wafer=100, yield_model="linear", defect_density=1)),
    ("optimize", dict(wafer=100, step=(0, 10))),
    ("optimize", dict(wafer=100, jobs=0)),
    ("sweep", dict(wafer=100)),
    ("dies", dict(wafer=100, chip="1x")),
    ("map", dict(wafer=100, size=3)),
])
def test_a_bad_value_raises_the_programs_message(cli, command, options):
    cli_words = []
    for name, value in options.items():
        cli_words += ["--" + name.rstrip("_").replace("_", "-"), value if isinstance(value, str) else
                      ",".join(map(str, value)) if isinstance(value, tuple) else str(value)]
    if command == "map":
        cli_words += ["--out", "-"]
    with pytest.raises(ValueError) as raised:
        getattr(vantle, command)(**options)
    assert str(raised.value) == cli.error(command, cli_words)


@pytest.mark.parametrize("command, keyword", [
    ("count", "colour"), ("count", "area"), ("dies", "defect_density"), ("count", "json"), ("count", "output"),
    ("map", "format"), ("optimize", "help"),
])
def test_an_unknown_keyword_raises_type_error(command, keyword):
    with pytest.raises(TypeError, match=f"{command}\\(\\) got an unexpected keyword argument '{keyword}'"):
        getattr(vantle, command)(wafer=100, **{keyword: "1"})


def test_the_map_is_the_programs_picture(cli, tmp_path):
    options = ["--wafer", "100", "--chip", "7000x9000", "--caption", "--size", "300"]
    picture = vantle.map(wafer=100, chip=(7000, 9000), caption=True, size=300)
    for form in ("png", "svg"):
        file = tmp_path / f"map.{form}"
        assert cli.run("map", options + ["--out", str(file)]).returncode == 0
        assert getattr(picture, form)() == file.read_bytes()
    assert picture._repr_png_() == picture.png()


def test_the_dies_array_has_the_jsons_fields_and_types():
    array = vantle.dies(wafer=50, chip=20000)
    assert array.dtype.names == ("column", "row", "status", "centerXMm", "centerYMm", "leftMm", "bottomMm",
                                 "rightMm", "topMm")
    whole = array[array["status"] == "whole"]
    assert len(whole) == vantle.count(wafer=50, chip=20000)["wholeChips"]
    assert numpy.all(whole["rightMm"] - whole["leftMm"] == 20.0)


def test_ctrl_c_stops_a_search_and_the_module_works_on():
    # Minutes of counting on one thread, unless stopped.
    long_search = dict(wafer=300, chips=[(200 + k % 400, 200 + k // 400) for k in range(10000)], scribe=(10, 10),
                       flat=50000, step=1, jobs=1)
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            vantle.sweep(**long_search)
    finally:
        timer.cancel()
    assert vantle.count(wafer=100)["wholeChips"] > 0


def test_flats_at_any_side_pass_as_the_command_line_takes_them(cli):
    options = dict(wafer="150", chip="6000x4000", edge="2", flat="semi@90", secondary_flat="50mm@0")
    expected = cli.json("count", words(options))
    assert vantle.count(**options) == expected
    assert (expected["flatAngle"], expected["secondaryFlatMm"], expected["secondaryFlatAngle"]) == (90, 50, 0)
    assert vantle.count(wafer=150, chip="6000x4000", edge=2, flat="semi")["wholeChips"] > expected["wholeChips"]
    dies = vantle.dies(as_dicts=True, **options)
    assert sum(d["status"] == "whole" for d in dies) == expected["wholeChips"]
    with pytest.raises(ValueError, match="--secondary-flat needs a primary flat"):
        vantle.count(wafer=150, secondary_flat="50mm@0")


def test_the_docstrings_are_the_help_texts():
    assert "--defect-density" in vantle.count.__doc__
    assert "--ratio" in vantle.sweep.__doc__ and "--ratio" not in vantle.count.__doc__


def test_the_stub_names_every_function_and_its_keywords():
    import ast
    import inspect
    import pathlib

    stub = ast.parse(pathlib.Path(vantle.__file__).with_suffix(".pyi").read_text())
    functions = {f.name: {a.arg for a in f.args.args + f.args.kwonlyargs} for f in stub.body
                 if isinstance(f, ast.FunctionDef)}
    assert set(functions) == set(vantle.__all__) - {"Picture"}
    assert {"wafer", "chip", "offset", "yield_", "notch_keepout", "secondary_flat", "notch", "notch_zone"} <= functions["count"]
    assert all({"notch", "notch_zone"} <= keywords for keywords in functions.values())
    assert "as_dicts" in functions["dies"] and "step" in functions["sweep"]
    assert list(inspect.signature(vantle.dies).parameters)[0] == "as_dicts"


def test_the_readme_example_runs(capsys, monkeypatch, tmp_path):
    import pathlib

    monkeypatch.chdir(tmp_path)
    readme = (pathlib.Path(__file__).parents[2] / "README.md").read_text()
    example = readme.split("```python\n", 1)[1].split("```", 1)[0]
    exec(compile(example, "README.md", "exec"), {})
    lines = capsys.readouterr().out.splitlines()
    assert len(lines) == 9 and lines[0].startswith("  2000 um: best offset ")
