"""Whole dies on a round wafer: counts, best offsets, die lists and maps.

The functions are vantle-cli's commands: each takes the command's long
options as keywords, "-" written "_" (yield_ for --yield), and gives what the
command's JSON gives. A value is a number in the option's bare unit, a
string as the command line takes it ("10mm", "10x12mm") or a tuple for a
pair; True gives a flag, None or False leaves the option out.
"""
import json
import re
from decimal import Decimal

from . import _vantle

__all__ = ["count", "optimize", "sweep", "dies", "map", "Picture"]

# The module chooses these itself: the output goes to Python.
_OUTPUT_OPTIONS = {"text", "csv", "json", "json_lines", "header", "crlf", "output", "append", "out", "gif",
                   "format", "help", "version"}
# Pairs of these are written XxY (a field's dies CxR); of the others X,Y.
_SIZE_OPTIONS = {"chip", "field"}
_UNKNOWN = re.compile(r"^unknown option \W*--([\w-]+)")


def _word(value):
    if isinstance(value, float):
        return format(Decimal(repr(value)), "f")
    if isinstance(value, (tuple, list)):
        return "x".join(_word(v) for v in value)
    return str(value)


def _value(name, value):
    if not isinstance(value, (tuple, list)):
        return _word(value)
    if any(isinstance(v, (tuple, list)) for v in value):
        return ",".join(_word(v) for v in value)
    return ("x" if name in _SIZE_OPTIONS else ",").join(_word(v) for v in value)


def _unexpected(command, name):
    return TypeError(f"{command}() got an unexpected keyword argument '{name}'")


def _arguments(command, options):
    args = []
    for name, value in options.items():
        if name in _OUTPUT_OPTIONS:
            raise _unexpected(command, name)
        if value is None or value is False:
            continue
        args.append("--" + name.rstrip("_").replace("_", "-"))
        if value is not True:
            args.append(_value(name, value))
    return args


def _run(command, args, function=_vantle.run):
    try:
        return function(command, args)
    except ValueError as e:
        unknown = _UNKNOWN.match(str(e))
        if unknown:
            raise _unexpected(command, unknown.group(1).replace("-", "_")) from None
        raise


def _json(command, options):
    return json.loads(_run(command, _arguments(command, options) + ["--json"]))


def count(**options):
    return _json("count", options)


def optimize(**options):
    return _json("optimize", options)


def sweep(**options):
    return _json("sweep", options)


def dies(as_dicts=False, **options):
    array = _run("dies", _arguments("dies", options), lambda command, args: _vantle.dies(args))
    if not as_dicts:
        return array
    names = array.dtype.names
    return [dict(zip(names, row)) for row in array.tolist()]


class Picture:
    """A wafer map: png() and svg() give its file's bytes; Jupyter shows it."""

    def __init__(self, args):
        self._args = args
        self._png = self._drawn("png")
        self._svg = None

    def _drawn(self, format):
        return _run("map", self._args + ["--out", "-", "--format", format], lambda command, args: _vantle.draw(args))

    def png(self):
        return self._png

    def svg(self):
        if self._svg is None:
            self._svg = self._drawn("svg")
        return self._svg

    def _repr_png_(self):
        return self._png


def map(**options):
    return Picture(_arguments("map", options))


def _documented(function, command, result):
    head = f"vantle.{command}(**options) -> {result}\n\nThe options of vantle-cli {command}, as keywords:\n\n"
    function.__doc__ = head + _vantle.help(command)


_documented(count, "count", "dict, as count --json")
_documented(optimize, "optimize", "dict, as optimize --json")
_documented(sweep, "sweep", "list of dicts, as sweep --json")
_documented(dies, "dies", "numpy structured array with the fields of dies --json; as_dicts=True: a list of dicts")
_documented(map, "map", "Picture, with png() and svg()")
