"""Saves: an input of one of the formats, saved in each format its model allows, with the options that change a save,
and each save loaded again. A share of the saves takes the other extension of its format."""

import pathlib

from . import atf, atfx, step

NAME = "saves"

TIME_FORMATS = ("YYYYMMDDhhmmssffffff", "YYYYMMDDhhmmss", "DD.MM.YYYY hh:mm:ss", "YYYY-MM-DD hh:mm:ss.fff",
                "DD hh:mm", "MM-DD", "hh:mm:ss", "YYYY-MM - DD", "DDDDDhhmmss", "YYYYMM")


def _atfx_options(rng) -> list[str]:
    options = []
    if rng.random() < 0.4:
        options.append("components=yes")
    if rng.random() < 0.3:
        options.append("timeformat=" + rng.choice(TIME_FORMATS))
    if rng.random() < 0.2:
        options.append("basemodelversion=" + rng.choice(("asam29", "asam30", "asam31")))
    return options


def _atf_options(rng) -> list[str]:
    options = []
    if rng.random() < 0.4:
        options.append("enumrepresentation=numeric")
    if rng.random() < 0.4:
        options.append("writebasemodelenumstomodel=yes")
    return options


# The extensions of a format beside the one most saves take.
OTHER_EXTENSIONS = {".atfx": ".xatf", ".stp": ".tsf"}


def _named(rng, name: str) -> str:
    """The name of a save, for a share with the other extension of its format."""
    stem, extension = name.rsplit(".", 1)
    other = OTHER_EXTENSIONS.get("." + extension)
    return stem + other if other and rng.random() < 0.1 else name


def _targets(rng, source: str) -> list[tuple[str, list[str]]]:
    """The saves of one input: a model from an EXPRESS schema is saved only as ISO 10303-21."""
    if source.endswith((".stp", ".tsf")):
        return [(_named(rng, "saved.stp"), [])]
    targets = [(_named(rng, "saved.atfx"), _atfx_options(rng)), ("saved.atf", _atf_options(rng))]
    if rng.random() < 0.3:
        targets.append((_named(rng, "saved.stp"), []))
    return targets


def _schema_option(folder, source: str, options: list[str]) -> list[str]:
    """A saved ISO 10303-21 file carries no schema, so it is read again with the source's; one that names the built-in
    schema needs none."""
    given = [option for option in options if option.startswith("expfile=")]
    schema = source.rsplit(".", 1)[0] + ".exp"
    if given or not source.endswith((".stp", ".tsf")) or not (pathlib.Path(folder) / schema).exists():
        return given
    return ["expfile=" + schema]


def make_case(rng, folder, size=1) -> list[list[str]]:
    generator = rng.choice((atfx, atf, step))
    source, load = generator.make_input(rng, folder, size)
    steps = []
    for target, options in _targets(rng, source):
        read = [option for option in options if option.startswith("timeformat=")]
        steps.append(["tavhost", "convert", source, target, *load, *options])
        steps.append(["tavhost", "dump", target, f"logfile={target}.log", *read,
                      *_schema_option(folder, source, load)])
    return steps
