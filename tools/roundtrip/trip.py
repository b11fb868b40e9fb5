"""One input's round trip: loaded, saved in every format its model allows, each save loaded again and saved once more.

Each check that fails answers a Finding: the check, the save, the shape of what differs (numbers, texts and the
model's names masked, so that one cause makes one shape), a raw pair, and every detail for the case's report."""

import dataclasses
import difflib
import itertools
import pathlib
import re

import dumps
import model as saved_model
import observe
from areas import losses, saves

SAVES = ("atfx", "atfx components", "atf", "atf components", "stp")
_EXTENSIONS = {losses.ATFX: ".atfx", losses.ATF: ".atf", losses.STEP: ".stp"}
_FAILED = re.compile(rb"^tavhost: (.*?): status (\d+) \(([^)]*)\)", re.M)
_REPEATS = re.compile(r"The line above repeats \d+ more times\.$")
_LEFT_OUT = re.compile(r"This line came \d+ more times, left out above: ")
_READER_MESSAGE = re.compile(rb"\*\*\* *(.*?) *\*\*\*")
RAW = 160   # the width of a raw pair or message


@dataclasses.dataclass(frozen=True)
class Finding:
    check: str      # load, log, dump, again, save
    save: str       # one of SAVES
    shape: str
    raw: str


@dataclasses.dataclass(frozen=True)
class Save:
    name: str
    format: str
    components: bool
    folder: str                 # relative to the case folder
    options: tuple[str, ...]    # what the save is given
    read: tuple[str, ...]       # what its reload is given
    time_pattern: str = ""

    @property
    def file(self) -> str:
        return f"{self.folder}/saved{_EXTENSIONS[self.format]}"

    @property
    def again(self) -> str:
        return f"{self.folder}-again/saved{_EXTENSIONS[self.format]}"


def _from_schema(source: str) -> bool:
    return source.endswith((".stp", ".tsf"))


def _schema_option(source: str, load: list[str], folder: pathlib.Path) -> list[str]:
    """A saved ISO 10303-21 file carries no schema, so it is read again with the source's."""
    given = [option for option in load if option.startswith("expfile=")]
    beside = source.rsplit(".", 1)[0] + ".exp"
    return given or ([f"expfile={beside}"] if (folder / beside).is_file() else [])


def plan(rng, source: str, load: list[str], folder: pathlib.Path, number: int) -> list[Save]:
    """The saves of one input, with options drawn as the saves area draws them; `components=` is the save's own."""
    root = f"trip{number}"
    if _from_schema(source):
        return [Save("stp", losses.STEP, False, f"{root}/stp", (), tuple(_schema_option(source, load, folder)))]
    atfx = [option for option in saves._atfx_options(rng) if not option.startswith("components=")]
    atf = [option for option in saves._atf_options(rng) if not option.startswith("components=")]
    given = tuple(option for option in load if option.startswith("timeformat="))
    if source.endswith((".atfx", ".xatf")) or given:
        # One pattern reads the source and writes the save: the source's own, or the one its load was given (an ATF
        # classic or ISO 10303-21 file that a walk saved keeps the pattern of the walk, and the driver writes with it).
        atfx = [option for option in atfx if not option.startswith("timeformat=")]
        read_atfx = given
    else:
        # The load's options go to the save too, before its own, and the first pattern given is the one that
        # writes it.
        read_atfx = tuple([option for option in (*load, *atfx) if option.startswith("timeformat=")][:1])
    pattern = next((option.split("=", 1)[1] for option in read_atfx), "")
    # A load told to leave the external components alone reads the ATFX save the same way: the instances that declare
    # them are kept as they were, and so is the column that already holds values.
    read_atfx += tuple(option for option in load if option == "readexternalcomponents=no")
    return [Save("atfx", losses.ATFX, False, f"{root}/atfx", tuple(atfx), read_atfx, pattern),
            Save("atfx components", losses.ATFX, True, f"{root}/atfx-components", (*atfx, "components=yes"),
                 read_atfx, pattern),
            Save("atf", losses.ATF, False, f"{root}/atf", tuple(atf), ()),
            Save("atf components", losses.ATF, True, f"{root}/atf-components", (*atf, "components=yes"), ()),
            Save("stp", losses.STEP, False, f"{root}/stp", (), ())]


@dataclasses.dataclass
class Run:
    status: bytes
    out: bytes
    err: bytes
    failed: tuple[int, str, str] | None     # the status, its meaning and the message, when the file failed
    messages: list[str]                     # what its logs hold


def _messages(folder: pathlib.Path, log: str) -> list[str]:
    """The lines of the plugin's log and the messages of the reader's log."""
    lines = []
    path = folder / log
    if path.is_file():
        text = observe.decode_log(path.read_bytes()).decode(errors="replace")
        # The log counts a line that repeats the one before it, or that keeps coming back; a count is no message of its
        # own, and the line it names is one of those above.
        lines += [line.strip() for line in text.splitlines()
                  if line.strip() and not _REPEATS.match(line.strip()) and not _LEFT_OUT.match(line.strip())]
    reader = folder / (log + ".readerlog")
    if reader.is_file():
        lines += [found.group(1).decode("cp1252", errors="replace")
                  for found in _READER_MESSAGE.finditer(reader.read_bytes())]
    return lines


class Trip:
    """Runs the steps of the round trips of one case folder with one build."""

    def __init__(self, build, folder: pathlib.Path, temporary: pathlib.Path):
        self.build, self.folder, self.temporary = build, folder, temporary
        self.transcript: list[str] = []
        temporary.mkdir(parents=True, exist_ok=True)
        self.folders = {bytes(str(folder), "utf-8"): b"(case)", bytes(str(temporary), "utf-8"): b"(tmp)"}

    def run(self, step: list[str], log: str, file: str) -> Run:
        (self.folder / log).parent.mkdir(parents=True, exist_ok=True)
        status, out, err = observe.run_step([*step, f"logfile={log}"], self.build, self.folder, self.temporary)
        err = observe.mask(err, self.folders)
        self.transcript.append(f"$ {' '.join(step)} logfile={log}\nexit {status.decode()}\n"
                               + err.decode(errors="replace"))
        failed = None
        for found in _FAILED.finditer(err):
            if found.group(1).decode(errors="replace") == file:
                # The message is the lines indented beneath; the parsers' traces go elsewhere in the stream.
                after = err[found.end():].decode(errors="replace").splitlines()[1:]
                indented = itertools.takewhile(lambda line: line.startswith("  "), after)
                message = "\n".join(line.strip() for line in indented)
                failed = (int(found.group(2)), found.group(3).decode(errors="replace"), message)
        return Run(status, out, err, failed, _messages(self.folder, log))


def _names(first: bytes, model) -> set[str]:
    """The model's names, as the dump and our saves give them."""
    names = {element for element in dumps.parse(first)}
    for instances in dumps.parse(first).values():
        for instance in instances:
            names.update(instance.get("values", {}))
    names.update(model.bases)
    names.update(attribute for _, attribute in model.attributes)
    return {name for name in names if len(name) > 1}


def text_shape(text: str, names: set[str]) -> str:
    """A line with the model's names, quoted texts, file names and numbers masked."""
    text = re.sub(r'"[^"]*"|\'[^\']*\'', '"..."', text)
    text = re.sub(r"[\w./\\()-]*\.(?:atfx|xatf|atf|atm|stp|tsf|exp|bin|log)\b", "FILE", text)
    if names:
        pattern = "|".join(re.escape(name) for name in sorted(names, key=len, reverse=True))
        text = re.sub(rf"(?<!\w)(?:{pattern})(?!\w)", "NAME", text)
    text = re.sub(r"[-+]?\d+(?:\.\d*)?(?:[eE][-+]?\d+)?", "N", text)
    return re.sub(r"\s+", " ", text).strip()


def _first_line(text: str) -> str:
    return text.strip().splitlines()[0] if text.strip() else ""


_ATF_NAMES = re.compile(r"\b(APPLELEM|APPLATTR|BASETYPE|REF_TO|INSTELEM)(\s+)((?:\\.|[^\s,;\\])+)")
_ATF_ASSIGNED = re.compile(r"^(\s*)((?:\\.|[^\s=\\])+)(\s*=)")


# A run of masked values in a list, separated by commas or blanks.
_RUN = re.compile(r'(#?N|"\.\.\.")(?:(?:, ?| +)\1)+')


def line_shape(line: str, names: set[str], atf: bool) -> str:
    """A line of a saved file as a shape, in which a list of any length is one shape. In ATF classic the names that a
    statement declares or assigns are masked by their place, escaped or not, so that a base attribute keeps its name."""
    if atf:
        line = _ATF_NAMES.sub(lambda found: f"{found.group(1)}{found.group(2)}NAME", line)
        line = _ATF_ASSIGNED.sub(lambda found: f"{found.group(1)}NAME{found.group(3)}", line)
        names = set()
    return _RUN.sub(lambda found: found.group(1) + "…", text_shape(line, names))[:60]


def _first_change(before: list[str], after: list[str], format: str) -> tuple[int, str, str] | None:
    """Where the lines part first, bar the changes that the row of the model allows, and the first line of each side
    of that block ("(none)" for a side without)."""
    # The second save's lines without the other sides of relations that the reload added, and the first save's as
    # the reload holds them, by the row of the model.
    after = losses.added_sides_left_out(format, before, after)
    held = losses.own_items_as_texts(format, before, after)

    def allowed(i: int, a: str) -> bool:
        return any(b == a or losses.model_in_a_save(format, b, a) for b in (before[i], held[i]))

    matcher = difflib.SequenceMatcher(None, before, after, autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            continue
        if tag == "replace":
            # Line by line as far as both sides go; what one side has beyond is a line of its own.
            paired = min(i2 - i1, j2 - j1)
            parted = [(i, j) for i, j in zip(range(i1, i1 + paired), range(j1, j1 + paired)) if not allowed(i, after[j])]
            if parted:
                i1, j1 = parted[0]
                i2, j2 = i1 + 1, j1 + 1
            elif i2 - i1 == j2 - j1:
                continue
            else:
                i1, j1 = i1 + paired, j1 + paired
        return i1, before[i1].strip() if i1 < i2 else "(none)", after[j1].strip() if j1 < j2 else "(none)"
    return None


def _lines(data: bytes, name: str) -> list[str]:
    """A saved file's lines: an XML document in its own encoding, so that the names in its tags are masked, the other
    files in Windows-1252."""
    if name.endswith((".atfx", ".xatf")):
        if data.startswith((b"\xff\xfe", b"\xfe\xff")):
            encoding = "utf-16"
        elif b"\0" in data[:2]:
            encoding = "utf-16-le" if data[1:2] == b"\0" else "utf-16-be"
        else:
            encoding = "utf-8"
    else:
        encoding = "cp1252"
    return data.decode(encoding, errors="replace").splitlines()


def _bytes_again(folder: pathlib.Path, save: Save, names: set[str], masks: dict) -> list[Finding]:
    """The second save against the first, file by file, bar the time of saving."""
    first, again = folder / save.folder, folder / (save.folder + "-again")

    def files(where: pathlib.Path) -> dict[str, bytes]:
        return {path.relative_to(where).as_posix(): observe.mask(path.read_bytes(), masks)
                for path in sorted(where.rglob("*")) if path.is_file() and not path.name.endswith(("log", ".tmp"))}
    before, after = files(first), files(again)
    found = []
    for name in sorted(set(before) | set(after)):
        if name not in after or name not in before:
            where = "first" if name not in after else "second"
            found.append(Finding("again", save.name, f"a file only in the {where} save", name))
        elif before[name] != after[name]:
            if name.endswith((".atfx", ".xatf", ".atf", ".atm", ".stp", ".tsf")):
                change = _first_change(_lines(before[name], name), _lines(after[name], name), save.format)
                if change is None:
                    continue
                at, b, a = change
                atf = save.format == losses.ATF
                found.append(Finding("again", save.name, f"{line_shape(b, names, atf)} -> {line_shape(a, names, atf)}",
                                     f"{name} line {at + 1}: {b[:70]} -> {a[:70]}"))
            else:
                found.append(Finding("again", save.name, "the bytes of a component file differ", name))
    return found


def round_trip(trip: Trip, source: str, load: list[str], planned: list[Save]) -> tuple[bool, list[Finding]]:
    """Answers whether the source loaded with status 0, and what its round trips lost."""
    root = planned[0].folder.split("/")[0]
    first = trip.run(["tavhost", "dump", source, *load], f"{root}/first.log", source)
    if first.failed or first.status == b"timeout":
        return False, []
    found: list[Finding] = []
    written = []
    for save in planned:
        saved, failures = _save(trip, source, load, save, first)
        found += failures
        if saved and not (save.format == losses.STEP and not _from_schema(source)):
            written.append(save)
    # The model as our own saves spell it; a save that failed reads as no model.
    model = saved_model.read([trip.folder / save.file for save in planned if save.format != losses.STEP])
    names = _names(first.out, model)
    schemas = {path.name for path in trip.folder.glob("*.exp") if path.is_file()}
    source_bytes = (trip.folder / source).read_bytes()
    for save in written:
        if not losses.another_base_model(save.format, source_bytes, schemas):
            found += _reload(trip, save, first, model, names)
            continue
        # Read beside the schema, the save comes back with that schema's base model and is held only to loading;
        # read in the folder of the saves, without it, it is held to all the first load read, where that read the
        # built-in base model of its version too.
        found += _reload(trip, save, first, model, names, alike=False)
        if "asam15.exp" not in schemas:
            saves = type(trip)(trip.build, trip.folder / root, trip.temporary)
            saves.transcript = trip.transcript
            found += _reload(saves, _within(save, root), first, model, names)
    return True, found


def _within(save: Save, root: str) -> Save:
    """The save as named from the folder `root` of the case folder."""
    return dataclasses.replace(save, folder=str(pathlib.PurePosixPath(save.folder).relative_to(root)))


def _crashed(run: Run) -> bool:
    return run.status not in (b"0", b"1")


def _save(trip: Trip, source: str, load: list[str], save: Save, first: Run) -> tuple[bool, list[Finding]]:
    """A save answers 0 and writes its file, or fails for a reason that the table lists, on a file whose load
    logged something. Answers whether there is a file to load again, and what is amiss."""
    (trip.folder / save.folder).mkdir(parents=True)
    converted = trip.run(["tavhost", "convert", source, save.file, *load, *save.options], f"{save.folder}.save.log",
                         save.file)
    if _crashed(converted):
        return False, [Finding("save", save.name, f"exit {converted.status.decode()}",
                               _first_line(converted.err.decode()))]
    if converted.failed:
        status, meaning, message = converted.failed
        # The message may only point to the log, which then holds it.
        told = [line.strip() for line in message.splitlines() if line.strip() and not line.strip().startswith("log:")]
        message = "\n".join([*told, *converted.messages])
        if not first.messages and not losses.failure_of_options(save.format, message):
            shape = f"fails a file whose load logged nothing: status {status} ({meaning})"
        elif losses.failure_reason(save.format, message) is None:
            shape = (f"fails for a reason the table does not list: status {status} ({meaning}): "
                     f"{text_shape(_first_line(message), set())[:60]}")
        else:
            return False, []
        return False, [Finding("save", save.name, shape, _first_line(message)[:RAW])]
    if not (trip.folder / save.file).is_file():
        return False, [Finding("save", save.name, "answers 0 and writes no file", save.file)]
    return True, []


def _reload(trip: Trip, save: Save, first: Run, model, names: set[str], alike: bool = True) -> list[Finding]:
    """The save loads again with status 0; where it reads the first load's base model (`alike`), it also logs nothing
    new, dumps as the first load did bar the table's losses, and saves again to the same bytes."""
    log = f"{save.folder}.reload.log" if alike else f"{save.folder}.schema.reload.log"
    reloaded = trip.run(["tavhost", "dump", save.file, *save.read], log, save.file)
    if _crashed(reloaded):
        return [Finding("load", save.name, f"exit {reloaded.status.decode()}", _first_line(reloaded.err.decode()))]
    if reloaded.failed:
        status, meaning, message = reloaded.failed
        told = [line.strip() for line in message.splitlines() if line.strip() and not line.strip().startswith("log:")]
        said = (told or reloaded.messages[-1:] or [""])[0]
        return [Finding("load", save.name, f"the save does not load: status {status} ({meaning}): "
                                           f"{text_shape(said, names)[:60]}", said[:RAW])]
    if not alike:
        return []
    elements = dumps.parse(first.out)
    found = [Finding("log", save.name, text_shape(message, names)[:100], message[:RAW])
             for message in dict.fromkeys(reloaded.messages) if message not in first.messages
             and not losses.components_left_unattached(save.format, message, elements, model)]
    found += [Finding("dump", save.name, loss.shape, loss.raw)
              for loss in dumps.compare(first.out, reloaded.out, save, model)]
    (trip.folder / (save.folder + "-again")).mkdir()
    again = trip.run(["tavhost", "convert", save.file, save.again, *save.read, *save.options],
                     f"{save.folder}-again.save.log", save.again)
    if again.failed or _crashed(again):
        shape = f"status {again.failed[0]} ({again.failed[1]})" if again.failed else f"exit {again.status.decode()}"
        return found + [Finding("again", save.name, f"the second save fails: {shape}", _first_line(again.err.decode()))]
    return found + _bytes_again(trip.folder, save, names, trip.folders)

