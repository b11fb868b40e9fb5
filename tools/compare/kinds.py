"""Differences between two sets of observations, named by kind: where they were seen, and the shape of the first line
that differs, with numbers and long texts masked, so that one cause met on many inputs is one kind."""

import difflib
import re

_NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")
_TEXT = re.compile(rb'"(?:[^"\\]|\\.)*"(:?)')
_NUMBERS = re.compile(rb"N(?:,N){2,}")
_QUOTED_NAME = re.compile(rb"'[^']*'")
_FILE_NAME = re.compile(rb"[^\s'\":,()\[\]{}]*\.(?:atfx|xatf|atf|atm|stp|tsf|exp|bin|log|readerlog|tmp|xsd|txt)\b")
_BOUNDARIES = {bytes([c]) for c in b" \t'\",:;=([{<>"}
_KEY = re.compile(rb'"([^"]{1,40})":\[?[^"]*$')
_SIDE = 48


def _place(label: str) -> str:
    """The name of an observation without what one input calls its files: `file d/out.atf` is `file *.atf`."""
    label = re.sub(r"^step \d+: ", "", label)
    if label.startswith(("file ", "reload ")):
        head, _, name = label.partition(" ")
        tail = ""
        if head == "reload":
            name, _, tail = name.rpartition(" ")
        return " ".join(part for part in (head, "*" + _extension(name), tail) if part)
    return label


def _extension(name: str) -> str:
    base = name.rsplit("/", 1)[-1]
    return "~.tmp" if base.endswith("~(random).tmp") else ("." + base.rsplit(".", 1)[-1] if "." in base else "")


def _text(match: re.Match) -> bytes:
    """A text in double quotes is masked, a key of a dump is kept."""
    return match.group(0) if match.group(1) else b'"..."'


def _shape(text: bytes) -> str:
    text = _FILE_NAME.sub(b"FILE", text)
    text = _QUOTED_NAME.sub(b"'...'", _TEXT.sub(_text, _NUMBER.sub(b"N", text)))
    text = _NUMBERS.sub(b"N,N...", text)
    return text.decode("utf-8", errors="backslashreplace")[:_SIDE]


def _parting(left: bytes, right: bytes) -> tuple[int, int]:
    """The length of the common head and tail of two lines, each backed up to the start of a word or a quoted text."""
    head = 0
    while head < min(len(left), len(right)) and left[head] == right[head]:
        head += 1
    while head > 0 and left[head - 1 : head] not in _BOUNDARIES:
        head -= 1
    for quote in (b'"', b"'"):
        if left[:head].count(quote) % 2:
            head = left.rindex(quote, 0, head)
    tail = 0
    while tail < min(len(left), len(right)) - head and left[-1 - tail] == right[-1 - tail]:
        tail += 1
    for quote in (b'"', b"'"):
        common = left[len(left) - tail :]
        if common.count(quote) % 2:
            tail -= common.index(quote) + 1
    return head, tail


def _first_difference(old: bytes, new: bytes) -> str:
    """Where two texts part: the key before it (in a dump) and the shapes of what differs on each side."""
    old_lines, new_lines = old.splitlines(), new.splitlines()
    matcher = difflib.SequenceMatcher(a=old_lines, b=new_lines, autojunk=False)
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            continue
        left = old_lines[a0] if a0 < a1 else b""
        right = new_lines[b0] if b0 < b1 else b""
        head, tail = _parting(left, right) if a0 < a1 and b0 < b1 else (0, 0)
        key = _KEY.search(left[:head])
        where = f'"{_shape(key.group(1))}" ' if key else ""
        lost = "(none)" if a0 == a1 else _shape(left[head : len(left) - tail])
        made = "(none)" if b0 == b1 else _shape(right[head : len(right) - tail])
        return f"{where}{lost} -> {made}"
    return "(equal)"


def classify(old: dict[str, bytes], new: dict[str, bytes]) -> dict[str, str]:
    """Each kind of difference between the observations, with a line of the first difference of that kind."""
    kinds: dict[str, str] = {}
    for label in sorted(set(old) | set(new)):
        before, after = old.get(label), new.get(label)
        if before == after:
            continue
        if before is None or after is None:
            kind = f"{_place(label)}: {'made only by the tree' if before is None else 'made only by the base'}"
        elif label.endswith(" exit"):
            kind = f"{_place(label)}: {before.decode()} -> {after.decode()}"
        else:
            kind = f"{_place(label)}: {_first_difference(before, after)}"
        kinds.setdefault(kind, label)
    return kinds


def unified(old: dict[str, bytes], new: dict[str, bytes]) -> str:
    """A readable account of every difference, for the folder kept with a kind."""
    parts = []
    for label in sorted(set(old) | set(new)):
        before, after = old.get(label, b""), new.get(label, b"")
        if label in old and label in new and before == after:
            continue
        lines = difflib.unified_diff(before.decode("utf-8", "backslashreplace").splitlines(),
                                     after.decode("utf-8", "backslashreplace").splitlines(),
                                     f"base: {label}", f"tree: {label}", lineterm="", n=2)
        parts.append("\n".join(lines) or f"--- {label}: binary or absent on one side")
    return "\n\n".join(parts) + "\n"
