"""The inputs of a round trip: one file of a format area, or the data files that the steps of a walk saved."""

import pathlib
import random
import shutil

import observe

WALKS = "walks"


def _made(module, rng, folder: pathlib.Path, size: int | None, maker: str):
    """Calls a generator, with `size=` only when one was asked for, so that generators without it still serve."""
    make = getattr(module, maker)
    return make(rng, folder) if size is None else make(rng, folder, size=size)


def _read_options(options: list[str]) -> list[str]:
    return [option for option in options if option.startswith(("expfile=", "timeformat="))]


def _walked(steps: list[list[str]], folder: pathlib.Path, build) -> list[tuple[str, list[str]]]:
    """Runs the walks and answers each data file that they saved, new or changed, with the options that read it."""
    before = observe.snapshot(folder)
    temporary = folder.parent / "tmp"
    temporary.mkdir(exist_ok=True)
    options = []
    for step in steps:
        observe.run_step(step, build, folder, temporary)
        options = _read_options(step[7:])
    saved = []
    for name, content in observe.snapshot(folder).items():
        if name.endswith(observe.DATA_EXTENSIONS) and before.get(name) != content:
            # The schema of the walked file reads its own saves of that format only.
            saved.append((name, options if name.endswith((".stp", ".tsf")) else
                          [option for option in options if not option.startswith("expfile=")]))
    return saved


def given(file: pathlib.Path, options: list[str], folder: pathlib.Path) -> list[tuple[str, list[str]]]:
    """A file of one's own, with the files beside it (its schema, components, includes)."""
    for path in file.parent.iterdir():
        if path.is_file():
            shutil.copy2(path, folder / path.name)
    return [(file.name, options)]


def make(area: str, seed: int, folder: pathlib.Path, size: int | None, build, module) -> list[tuple[str, list[str]]]:
    """Writes the inputs of case `area:seed` into `folder`; answers each file and the options that load it."""
    rng = random.Random(seed)
    if area == WALKS:
        return _walked(_made(module, rng, folder, size, "make_case"), folder, build)
    name, options = _made(module, rng, folder, size, "make_input")
    return [(name, options)]
