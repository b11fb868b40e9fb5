"""Saves: an input of one of the formats, saved in each format its model allows, with the options that change a save,
and each save loaded again."""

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


def _targets(rng, source: str) -> list[tuple[str, list[str]]]:
    """The saves of one input: a model from an EXPRESS schema is saved only as ISO 10303-21."""
    if source.endswith((".stp", ".tsf")):
        return [("saved.stp", [])]
    targets = [("saved.atfx", _atfx_options(rng)), ("saved.atf", _atf_options(rng))]
    if rng.random() < 0.3:
        targets.append(("saved.stp", []))
    return targets


def _schema_option(source: str, options: list[str]) -> list[str]:
    """A saved ISO 10303-21 file carries no schema, so it is read again with the source's."""
    given = [option for option in options if option.startswith("expfile=")]
    if given or not source.endswith((".stp", ".tsf")):
        return given
    return ["expfile=" + source.rsplit(".", 1)[0] + ".exp"]


def make_case(rng, folder) -> list[list[str]]:
    generator = rng.choice((atfx, atf, step))
    source, load = generator.make_input(rng, folder)
    steps = []
    for target, options in _targets(rng, source):
        read = [option for option in options if option.startswith("timeformat=")]
        steps.append(["tavhost", "convert", source, target, *load, *options])
        steps.append(["tavhost", "dump", target, f"logfile={target}.log", *read, *_schema_option(source, load)])
    return steps
