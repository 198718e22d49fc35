import json
import os
import subprocess

import pytest


class Cli:
    """vantle-cli itself, for the results the module must equal."""

    def __init__(self, program):
        self.program = program

    def run(self, command, words):
        return subprocess.run([self.program, command, *words], capture_output=True)

    def json(self, command, words):
        done = self.run(command, words + ["--json"])
        assert done.returncode == 0, done.stderr
        return json.loads(done.stdout)

    def error(self, command, words):
        done = self.run(command, words)
        assert done.returncode == 2
        return done.stderr.decode().removeprefix("vantle-cli: ").rstrip("\n")


@pytest.fixture(scope="session")
def cli():
    return Cli(os.environ["VANTLE_CLI"])
