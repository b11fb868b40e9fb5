"""Differences between two sets of observations, named by kind: where they were seen and the shape of what differs,
with numbers, texts, lists and the case's names masked, so that one cause met on many inputs is one kind.

Every block of lines that differs makes its kinds, and so does every instance of a dump that differs, and every
attribute in it. A kind that loses what the base had (an instance or attribute only in the base, a value that became
empty, a step or a call of a transcript whose status went from 0 to another, a saved file that the tree no longer
makes or loads) says so.

Observations are compared by digest first; of two that differ, only the part around their differences is read
again, at most _WINDOW bytes a side, so that a large input costs its size once and no more."""

import dataclasses
import difflib
import hashlib
import json
import pathlib
import re
from collections.abc import Iterator, Mapping

from observe import DATA_EXTENSIONS

_NUMBER = re.compile(rb"-?\d+(?:\.\d*(?=[eE][-+]?\d)|\.\d+)?(?:[eE][-+]?\d+)?")
_TEXT = re.compile(rb'"(?:[^"\\]|\\.)*"(:?)')
_QUALIFIED_NAME = re.compile(rb"[^\s'\",;:()=]+\.[^\s'\",;:()=.]+")
_TARGET = re.compile(rb"\b(REF_TO|REF_TYPE|BASETYPE|INSTELEM|APPLELEM|APPLATTR) [^\s,;]+")
_NAME_TAG = re.compile(rb"<(name|inverse_name|ref_to)>[^<]*</\1>")
_PLACE_IN_DUMP = re.compile(rb"[^\s:]+, id N, attribute [^:]+:")
_QUOTED_NAME = re.compile(rb"'[^']*'")
_FILE_NAME = re.compile(rb"[^\s'\":,()\[\]{}]*\.(?:atfx|xatf|atf|atm|stp|tsf|exp|bin|log|readerlog|tmp|xsd|txt)\b")
_INNER_LIST = re.compile(rb"\[([^\[\]]*)\]")
_OUTER_LIST = re.compile(rb"\[((?:[^\[\]]|\[[^\[\]]*\])*)\]")
_REPEATED = re.compile(rb"(.+?)(?:,\s*\1)*")
_RUN = re.compile(rb'(N|"\.\.\."|\'\.\.\.\')(?:(?:\s*,\s*|\s+)\1)+')
_ITEMS = (b"N", b"N...", b'"..."', b"'...'")
_BOUNDARIES = {bytes([c]) for c in b" \t'\",:;=([{<>"}
# A call of a walk, or an operation on files, that succeeded, and one that failed.
_SUCCEEDED = re.compile(rb" -> 0 success\r?$|\tOK(?:\t|\r?$)", re.M)
_FAILED = re.compile(rb" -> [1-9]\d* |\tstatus [1-9]")
_SIDE = 48
_RAW = 18
_SHAPED = 2000
_BLOCK = 4000

# Where the case's own names are declared or dumped: the entities and attribute keys of a dump, the element,
# attribute and instance statements of ATF classic, the names of ATFX, the entities of EXPRESS.
_DECLARATIONS = (
    re.compile(rb'"entity":"((?:[^"\\]|\\.)*)"'),
    re.compile(rb'[{,]"((?:[^"\\]|\\.)*)":'),
    re.compile(rb"\b(?:APPLELEM|APPLATTR|INSTELEM|ENTITY)[ \t]+([^\s,;\[\]()]+)"),
    re.compile(rb"<name>([^<]{1,200})</name>"),
)
# A generated name has a letter and a digit, or letters of both cases; a word of the base model or of a message
# rarely has.
_GENERATED = re.compile(rb"(?=.*[A-Za-z])(?:.*\d|.*[A-Z].*[a-z]|.*[a-z].*[A-Z])", re.S)

_CHUNK = 1 << 20
_WINDOW = 1 << 18
_LINE = 1 << 12
_DIFF_LINES = 300
_HUNK = re.compile(r"^@@ -(\d+)(,\d+)? \+(\d+)(,\d+)? @@")


class Seen:
    """One observation: its length and digest, and its bytes, kept in memory when they are at most KEPT bytes or no
    `spill` path is given, and written to `spill` otherwise. Two are equal when their lengths and digests are."""

    KEPT = 1 << 20

    def __init__(self, data: bytes, spill: pathlib.Path | None = None):
        self.size = len(data)
        self.digest = hashlib.blake2b(data, digest_size=20).digest()
        self._data: bytes | None = data
        self._path = None
        if spill is not None and self.size > self.KEPT:
            spill.parent.mkdir(parents=True, exist_ok=True)
            spill.write_bytes(data)
            self._data, self._path = None, spill

    def __eq__(self, other) -> bool:
        return isinstance(other, Seen) and (self.size, self.digest) == (other.size, other.digest)

    def __hash__(self) -> int:
        return hash(self.digest)

    def read(self, start: int = 0, end: int | None = None) -> bytes:
        """The bytes from `start` to `end`, clipped to the observation."""
        end = self.size if end is None else max(0, min(end, self.size))
        start = max(0, min(start, end))
        if self._data is not None:
            return self._data[start:end]
        with self._path.open("rb") as file:
            file.seek(start)
            return file.read(end - start)

    def lines_before(self, end: int) -> int:
        if self._data is not None:
            return self._data.count(b"\n", 0, end)
        return sum(self.read(start, min(end, start + _CHUNK)).count(b"\n") for start in range(0, end, _CHUNK))


@dataclasses.dataclass(frozen=True)
class Window:
    """The part of an observation around its differences from another: from the start of the line where they first
    differ to the end of the line where they last do, at most _WINDOW bytes (`cut` when the differences reach
    further). `line` is the number of its first line, from 1."""

    text: bytes
    line: int
    cut: bool


@dataclasses.dataclass(frozen=True)
class Kind:
    """One kind of difference: its name (where, and the masked shape), whether it loses what the base had, and the
    raw pair of the occurrence it was first seen in, as `-1 -> -2`."""

    name: str
    loses: bool
    pair: str


# --- Reading around the differences -------------------------------------------------------------------------------

def _first_mismatch(left: bytes, right: bytes) -> int:
    """The first index at which the two differ, or the length of the shorter when one begins the other."""
    low, high = 0, min(len(left), len(right))
    if left[:high] == right[:high]:
        return high
    while high - low > 1:  # left[:low] == right[:low] and left[:high] != right[:high]
        middle = (low + high) // 2
        if left[low:middle] == right[low:middle]:
            low = middle
        else:
            high = middle
    return low


def _common_prefix(old: Seen, new: Seen) -> int:
    offset = 0
    while True:
        left, right = old.read(offset, offset + _CHUNK), new.read(offset, offset + _CHUNK)
        if left != right or not left:
            return offset + _first_mismatch(left, right)
        offset += len(left)


def _common_suffix(old: Seen, new: Seen, most: int) -> int:
    """The length of their common end, at most `most`."""
    length = 0
    while length < most:
        step = min(_CHUNK, most - length)
        left = old.read(old.size - length - step, old.size - length)
        right = new.read(new.size - length - step, new.size - length)
        if left != right:
            return length + _first_mismatch(left[::-1], right[::-1])
        length += step
    return most


def _line_start(seen: Seen, at: int) -> int:
    before = seen.read(at - _LINE, at)
    found = before.rfind(b"\n")
    return at - len(before) + found + 1 if found >= 0 or at <= _LINE else at - _LINE


def _line_end(seen: Seen, at: int) -> int:
    if at == 0 or seen.read(at - 1, at) == b"\n":
        return at
    found = seen.read(at, at + _LINE).find(b"\n")
    return min(seen.size, at + found + 1 if found >= 0 else at + _LINE)


def _window(seen: Seen, start: int, end: int, line: int) -> Window:
    end = _line_end(seen, end)
    if end - start <= _WINDOW:
        return Window(seen.read(start, end), line, False)
    text = seen.read(start, start + _WINDOW)
    last = text.rfind(b"\n")
    return Window(text[: last + 1] if last > 0 else text, line, True)


def windows(old: Seen, new: Seen) -> tuple[Window, Window]:
    """The parts of two observations that differ, each from the same line on."""
    prefix = _common_prefix(old, new)
    suffix = _common_suffix(old, new, min(old.size, new.size) - prefix)
    start = _line_start(old, prefix)
    line = old.lines_before(start) + 1
    return _window(old, start, old.size - suffix, line), _window(new, start, new.size - suffix, line)


# --- Shapes ---------------------------------------------------------------------------------------------------------

def case_names(observations: Iterator[Seen]) -> re.Pattern | None:
    """A pattern of the names that the case declares for its elements and attributes, found in the first KEPT
    bytes of its data files and dumps; only names that look generated are taken (see _GENERATED)."""
    names = set()
    for seen in observations:
        head = seen.read(0, Seen.KEPT)
        for pattern in _DECLARATIONS:
            names.update(name for name in pattern.findall(head) if _GENERATED.match(name))
    if not names:
        return None
    spelled = b"|".join(re.escape(name) for name in sorted(names, key=len, reverse=True))
    return re.compile(rb"(?<![\w\\])(?:" + spelled + rb")(?!\w)")


def _text(match: re.Match) -> bytes:
    """A text in double quotes is masked, a key of a dump is kept."""
    return match.group(0) if match.group(1) else b'"..."'


def _list(match: re.Match) -> bytes:
    """A list of one item repeated, of any length, is that item and `...`."""
    repeated = _REPEATED.fullmatch(match.group(1))
    if not repeated:
        return match.group(0)
    item = repeated.group(1)
    if item == match.group(1) and item not in _ITEMS and not item.startswith((b"[", b"{")):
        return match.group(0)  # brackets around words, no list of one kind
    return b"[" + item + (b"" if item.endswith(b"...") else b"...") + b"]"


def _shape(text: bytes, names: re.Pattern | None = None) -> str:
    """The first line of `text` with what one input differs from another in masked: its names (when given), numbers,
    texts, file names, qualified and declared names, the targets of a declaration, and the length of lists."""
    text = text.strip()[:_SHAPED]
    if names is not None:
        text = names.sub(b"NAME", text)
    text = _FILE_NAME.sub(b"FILE", _NUMBER.sub(b"N", text))
    text = _TARGET.sub(rb"\1 E", _QUALIFIED_NAME.sub(b"E.A", _NAME_TAG.sub(rb"<\1>NAME</\1>", text)))
    text = _QUOTED_NAME.sub(b"'...'", _TEXT.sub(_text, text))
    text = _OUTER_LIST.sub(_list, _INNER_LIST.sub(_list, _RUN.sub(rb"\1...", text)))
    text = _PLACE_IN_DUMP.sub(b"ELEMENT, id N, attribute NAME:", text)
    first = text.split(b"\n", 1)[0].strip()
    return first.decode("utf-8", errors="backslashreplace")[:_SIDE]


def _raw(text: bytes) -> str:
    """A piece as it was, on one line, cut to _RAW characters."""
    shown = text.strip().decode("utf-8", errors="backslashreplace").replace("\n", "\\n").replace("\r", "\\r")
    return shown if len(shown) <= _RAW else shown[: _RAW - 1] + "…"


def _parting(left: bytes, right: bytes) -> tuple[bytes, bytes]:
    """The first pieces in which two texts differ, each from the start of the word or quoted text it lies in."""
    matcher = difflib.SequenceMatcher(a=left[:_BLOCK], b=right[:_BLOCK], autojunk=False)
    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        if tag == "equal":
            continue
        back = 0
        while back < i1 and left[i1 - back - 1 : i1 - back] not in _BOUNDARIES:
            back += 1
        for quote in (b'"', b"'"):
            if left[: i1 - back].count(quote) % 2:
                back = i1 - left.rindex(quote, 0, i1 - back)
        return _piece(left, i1 - back, i2), _piece(right, j1 - back, j2)
    return b"", b""


def _piece(text: bytes, start: int, end: int) -> bytes:
    """From `start` to the end of the word at `end`, or of the quoted text that starts at `start`."""
    while end < len(text) and text[end : end + 1] not in _BOUNDARIES:
        end += 1
    quote = text[start : start + 1]
    if quote in (b'"', b"'"):
        close = text.find(quote, start + 1)
        end = max(end, close + 1) if close >= 0 else end
    return text[start:end]


# --- Kinds of one block of lines ----------------------------------------------------------------------------------

@dataclasses.dataclass(frozen=True)
class _Found:
    shape: str
    loses: bool
    pair: str


def _instance(line: bytes) -> dict | None:
    """A line of a dump: {"entity": ..., "id": ..., "values": {...}}."""
    if not line.startswith(b"{"):
        return None
    try:
        parsed = json.loads(line)
    except ValueError:
        return None
    return parsed if isinstance(parsed, dict) and isinstance(parsed.get("values"), dict) else None


def _dumped(value) -> bytes:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode(errors="backslashreplace")


def _empty(value) -> bool:
    """Nothing, an empty text or list, or a list of those."""
    return value in (None, "", [], {}) or (isinstance(value, list) and all(_empty(item) for item in value))


def _key(instance: dict) -> tuple[str, str]:
    return str(instance.get("entity")), json.dumps(instance.get("id"))


def _value_kinds(old: dict, new: dict) -> Iterator[_Found]:
    """What differs between two dumps of one instance, attribute by attribute, whatever they are called."""
    before, after = old["values"], new["values"]
    for name, value in before.items():
        if name not in after:
            yield _Found(f"an attribute only in the base: {_shape(_dumped(value))}", True,
                         f"{_printable(name)}: {_raw(_dumped(value))}")
        elif value != after[name]:
            lost = _empty(after[name]) and not _empty(value)
            what = "a value that became empty" if lost else "a value"
            yield _Found(f"{what}: {_shape(_dumped(value))} -> {_shape(_dumped(after[name]))}", lost,
                         f"{_raw(_dumped(value))} -> {_raw(_dumped(after[name]))}")
    for name in (name for name in after if name not in before):
        yield _Found(f"an attribute only in the tree: {_shape(_dumped(after[name]))}", False,
                     f"{_printable(name)}: {_raw(_dumped(after[name]))}")
    if before == after and list(before) != list(after):
        yield _Found("the attributes in another order", False, _raw(_dumped(list(before))))


def _printable(name: str) -> str:
    """A name of a dump, which may hold a lone surrogate, as text that can be printed."""
    return name.encode("utf-8", "backslashreplace").decode("utf-8")


def _instance_kinds(old: list[dict], new: list[dict]) -> Iterator[_Found]:
    """Instances are paired by element and id, then what is left by element in order (an id numbered anew); an
    instance without a partner is only in one dump."""
    waiting: dict[tuple, list[dict]] = {}
    for instance in new:
        waiting.setdefault(_key(instance), []).append(instance)
    unpaired = []
    for instance in old:
        partners = waiting.get(_key(instance))
        if partners:
            yield from _value_kinds(instance, partners.pop(0))
        else:
            unpaired.append(instance)
    left: dict[str, list[dict]] = {}
    for partners in waiting.values():
        for instance in partners:
            left.setdefault(str(instance.get("entity")), []).append(instance)
    for instance in unpaired:
        others = left.get(str(instance.get("entity")))
        if not others:
            yield _Found("an instance only in the base", True, _raw(_named(instance)))
            continue
        partner = others.pop(0)
        yield _Found("another id in its place", False,
                     f"{_raw(_dumped(instance.get('id')))} -> {_raw(_dumped(partner.get('id')))}")
        yield from _value_kinds(instance, partner)
    for instance in (instance for others in left.values() for instance in others):
        yield _Found("an instance only in the tree", False, _raw(_named(instance)))


def _named(instance: dict) -> bytes:
    return f"{instance.get('entity')} id {json.dumps(instance.get('id'))}".encode(errors="backslashreplace")


def _parted(old: bytes, new: bytes, names: re.Pattern | None) -> _Found:
    lost, made = _parting(old, new)
    fails = bool(_SUCCEEDED.search(old) and _FAILED.search(new))
    shape = f"{'a call that now fails: ' if fails else ''}{_shape(lost, names)} -> {_shape(made, names)}"
    return _Found(shape, fails, f"{_raw(lost)} -> {_raw(made)}")


def _text_kinds(old: list[bytes], new: list[bytes], names: re.Pattern | None) -> Iterator[_Found]:
    """Lines that are no dump of an instance: a block only on one side is one kind by its first line; lines
    replaced one for one are parted line by line, other replacements as one block. A call of a transcript that
    succeeded in the base and fails in the tree loses."""
    if not old or not new:
        first = (old or new)[0]
        shown = _shape(first, names) or "(blank)"
        shape = f"{shown} -> (none)" if old else f"(none) -> {shown}"
        yield _Found(shape, False, f"{_raw(first)} -> (none)" if old else f"(none) -> {_raw(first)}")
    elif len(old) == len(new):
        for before, after in zip(old, new):
            yield _parted(before, after, names)
    else:
        yield _parted(b"\n".join(old), b"\n".join(new), names)


def _block_kinds(old: list[bytes], new: list[bytes], names: re.Pattern | None) -> Iterator[_Found]:
    old_instances, new_instances = [_instance(line) for line in old], [_instance(line) for line in new]
    yield from _instance_kinds([i for i in old_instances if i], [i for i in new_instances if i])
    old_texts = [line for line, instance in zip(old, old_instances) if not instance]
    new_texts = [line for line, instance in zip(new, new_instances) if not instance]
    if old_texts or new_texts:
        yield from _text_kinds(old_texts, new_texts, names)


def _content_kinds(old: Seen, new: Seen, names: re.Pattern | None) -> Iterator[_Found]:
    """Every block of lines in which the two differ, around their differences."""
    before, after = windows(old, new)
    old_lines, new_lines = before.text.splitlines(), after.text.splitlines()
    matcher = difflib.SequenceMatcher(a=old_lines, b=new_lines, autojunk=False)
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag != "equal":
            yield from _block_kinds(old_lines[a0:a1], new_lines[b0:b1], names)


# --- Kinds of one observation -------------------------------------------------------------------------------------

def _place(label: str) -> str:
    """The name of an observation without what one input calls its files: `file d/out.atf` is `file *.atf`."""
    label = re.sub(r"^step \d+: ", "", label)
    if label.startswith(("file ", "tmpdir ", "reload ")):
        head, _, name = label.partition(" ")
        tail = ""
        if head == "reload":
            name, _, tail = name.rpartition(" ")
        return " ".join(part for part in (head, "*" + _extension(name), tail) if part)
    return label


def _extension(name: str) -> str:
    base = name.rsplit("/", 1)[-1]
    return "~.tmp" if "~(random" in base else ("." + base.rsplit(".", 1)[-1] if "." in base else "")


def _holds_data(label: str) -> bool:
    """A data file, or what loading one again answered."""
    return label.startswith("reload ") or (label.startswith("file ") and label.endswith(DATA_EXTENSIONS))


def _observation_kinds(label: str, old: Seen | None, new: Seen | None, names: re.Pattern | None) -> Iterator[_Found]:
    if old is None or new is None:
        if label.startswith("reload ") and not label.endswith(" exit"):
            return  # the status says it
        yield _Found("made only by the tree" if old is None else "made only by the base",
                     new is None and _holds_data(label), "")
    elif label.endswith(" exit"):
        before, after = old.read().decode(), new.read().decode()
        yield _Found(f"{before} -> {after}", before == "0", f"{before} -> {after}")
    elif label.endswith(" stdout") and old.size and not new.size:
        yield _Found("became empty", True, f"{old.size} bytes -> 0")
    else:
        yield from _content_kinds(old, new, names)


def _as_seen(observations: Mapping) -> dict[str, Seen]:
    return {label: seen if isinstance(seen, Seen) else Seen(seen) for label, seen in observations.items()}


def classify(old: Mapping, new: Mapping) -> dict[str, Kind]:
    """Each kind of difference between two sets of observations (label -> bytes or Seen), by its name."""
    old, new = _as_seen(old), _as_seen(new)
    names = case_names(seen for label, seen in (*old.items(), *new.items())
                       if _holds_data(label) or label.endswith((".exp", "dump stdout")))
    kinds: dict[str, Kind] = {}
    for label in sorted(old.keys() | new.keys()):
        before, after = old.get(label), new.get(label)
        if before == after:
            continue
        for found in _observation_kinds(label, before, after, names):
            name = f"{_place(label)}: {found.shape}"
            if name not in kinds or (found.loses and not kinds[name].loses):
                kinds[name] = Kind(name, found.loses, found.pair)
    return kinds


def unified(old: Mapping, new: Mapping) -> str:
    """A readable account of every difference, for the folder kept with a kind: around the differences of each
    observation, at most _DIFF_LINES lines."""
    old, new = _as_seen(old), _as_seen(new)
    parts = []
    for label in sorted(old.keys() | new.keys()):
        before, after = old.get(label), new.get(label)
        if before == after:
            continue
        if before is None or after is None:
            parts.append(f"--- {label}: only in the {'tree' if before is None else 'base'}")
            continue
        parts.append(_unified_one(label, *windows(before, after)))
    return "\n\n".join(parts) + "\n"


def _unified_one(label: str, before: Window, after: Window) -> str:
    lines = list(difflib.unified_diff(before.text.decode("utf-8", "backslashreplace").splitlines(),
                                      after.text.decode("utf-8", "backslashreplace").splitlines(),
                                      f"base: {label}", f"tree: {label}", lineterm="", n=2))
    lines = [_HUNK.sub(lambda hunk: _shifted(hunk, before.line - 1), line) for line in lines]
    if len(lines) > _DIFF_LINES:
        lines[_DIFF_LINES:] = [f"… {len(lines) - _DIFF_LINES} lines more"]
    if before.cut or after.cut:
        lines.append("… the differences go on past what is shown")
    return "\n".join(lines) if lines else f"--- {label}: differs"


def _shifted(hunk: re.Match, by: int) -> str:
    """A hunk's header numbered from the start of the observation, not of the window."""
    old, old_count, new, new_count = hunk.groups()
    return f"@@ -{int(old) + by}{old_count or ''} +{int(new) + by}{new_count or ''} @@"
