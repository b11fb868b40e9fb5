"""Differences between two sets of observations, named by kind: where they were seen, and the shape of the first line
that differs, with numbers and long texts masked, so that one cause met on many inputs is one kind."""

import difflib
import json
import re

_NUMBER = re.compile(rb"-?\d+(?:\.\d+)?(?:[eE][-+]?\d+)?")
_TEXT = re.compile(rb'"(?:[^"\\]|\\.)*"(:?)')
_NUMBERS = re.compile(rb"N(?:,N){2,}")
_QUALIFIED_NAME = re.compile(rb"[^\s'\",;:()=]+\.[^\s'\",;:()=.]+")
_TARGET = re.compile(rb"\b(REF_TO|REF_TYPE|BASETYPE|INSTELEM|APPLELEM) [^\s,;]+")
_PLACE_IN_DUMP = re.compile(rb"[^\s:]+, id N, attribute [^:]+:")
_QUOTED_NAME = re.compile(rb"'[^']*'")
_FILE_NAME = re.compile(rb"[^\s'\":,()\[\]{}]*\.(?:atfx|xatf|atf|atm|stp|tsf|exp|bin|log|readerlog|tmp|xsd|txt)\b")
_BOUNDARIES = {bytes([c]) for c in b" \t'\",:;=([{<>"}
_SIDE = 48
_BLOCK = 4000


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
    text = _FILE_NAME.sub(b"FILE", _NUMBER.sub(b"N", text))
    text = _TARGET.sub(rb"\1 E", _QUALIFIED_NAME.sub(b"E.A", text))
    text = _QUOTED_NAME.sub(b"'...'", _TEXT.sub(_text, text))
    text = _PLACE_IN_DUMP.sub(b"ELEMENT, id N, attribute NAME:", _NUMBERS.sub(b"N,N...", text))
    first = text.strip().split(b"\n", 1)[0].strip()
    return first.decode("utf-8", errors="backslashreplace")[:_SIDE]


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


def _instance(line: bytes) -> dict | None:
    """A line of a dump: {"entity": ..., "id": ..., "values": {...}}."""
    try:
        parsed = json.loads(line)
    except ValueError:
        return None
    return parsed if isinstance(parsed, dict) and isinstance(parsed.get("values"), dict) else None


def _dumped(value) -> bytes:
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode(errors="backslashreplace")


def _instance_difference(left: dict, right: dict) -> str:
    """What differs between two dumps of one instance, whatever its attributes are called."""
    if (left.get("entity"), left.get("id")) != (right.get("entity"), right.get("id")):
        return "another instance in its place"
    old, new = left["values"], right["values"]
    for name in list(old) + [name for name in new if name not in old]:
        if name not in new:
            return f"an attribute only in the base: {_shape(_dumped(old[name]))}"
        if name not in old:
            return f"an attribute only in the tree: {_shape(_dumped(new[name]))}"
        if old[name] != new[name]:
            return f"a value: {_shape(_dumped(old[name]))} -> {_shape(_dumped(new[name]))}"
    return "the attributes in another order"


def _first_difference(old: bytes, new: bytes) -> str:
    """Where two texts part: the key before it (in a dump) and the shapes of what differs on each side, taken over
    the first block of lines that differ, so that a message put into the middle of a line is what the kind shows."""
    old_lines, new_lines = old.splitlines(), new.splitlines()
    matcher = difflib.SequenceMatcher(a=old_lines, b=new_lines, autojunk=False)
    for tag, a0, a1, b0, b1 in matcher.get_opcodes():
        if tag == "equal":
            continue
        if a0 < a1 and b0 < b1:
            instances = _instance(old_lines[a0]), _instance(new_lines[b0])
            if all(instances):
                return _instance_difference(*instances)
        elif (a0 < a1 and _instance(old_lines[a0])) or (b0 < b1 and _instance(new_lines[b0])):
            return "an instance only in the " + ("tree" if a0 == a1 else "base")
        left, right = b"\n".join(old_lines[a0:a1]), b"\n".join(new_lines[b0:b1])
        if a0 == a1 or b0 == b1:
            return f"{'(none)' if a0 == a1 else _shape(left)} -> {'(none)' if b0 == b1 else _shape(right)}"
        lost, made = _parting(left, right)
        return f"{_shape(lost)} -> {_shape(made)}"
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
