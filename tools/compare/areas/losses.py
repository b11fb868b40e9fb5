"""What a format does not carry, as the README's table of that name states it: one rule a row, named like its row.

A round trip loads a file, saves it and loads the save again; where the two loads differ, each rule is asked whether
its row allows the difference. A rule sees one attribute of one instance at a time:

    Difference  the format saved to, the attribute's values before and after (None where the dump has none), and
                what the model says of it (its base attribute, its element's base element)

and answers True when its row covers the change. Some questions are asked apart, as they concern no one value:
`instance_carried` (whether a format holds an instance of the base model's own elements at all), `model_in_a_save`
(whether a line of a second save differs from the first by the row of the model), `added_sides_left_out` (a second
save without the other sides of base relations that its load added), `own_items_as_texts` (the first save's values as
the row of the model makes the second write them), `components_left_unattached` (a reload's warning that the row
of local columns gives), `failure_reason` (the row whose reason a failed save's message gives) and
`failure_of_options` (whether the save's own options gave that reason). Nothing here is known that the table does not
say; where a rule proves wrong, the table changes with it."""

import collections
import dataclasses
import math
import re
import struct

ATFX, ATF, STEP = "atfx", "atf", "stp"


@dataclasses.dataclass(frozen=True)
class Difference:
    format: str                   # ATFX, ATF or STEP
    components: bool              # saved with components=yes
    time_pattern: str             # the timeformat= of an ATFX save, or ""
    element: str
    attribute: str
    base_attribute: str           # lower case, "" for an attribute of one's own
    base_element: str             # lower case, "" where unknown
    datatype: str                 # DT_FLOAT, DT_DOUBLE ..., "" where unknown
    before: list | None
    after: list | None
    id_repeats: bool = False      # the instance's id is held by another instance of its element, or it has none
    text_id_targets: tuple = ()   # the places in `before` of references whose target has an id that is a text, and
                                  # that loading would not find by the target's name
    named_by: tuple = ()          # the instances that refer to this one, as references are compared


def _number(value) -> bool:
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _pairs(difference: Difference):
    """The values side by side, when both sides hold as many."""
    before, after = difference.before, difference.after
    if before is None or after is None or len(before) != len(after):
        return None
    return [(b, a) for b, a in zip(before, after) if b != a]


def _each(difference: Difference, allows) -> bool:
    pairs = _pairs(difference)
    return bool(pairs) and all(allows(b, a) for b, a in pairs)


def _same_at_digits(before, after, digits: int) -> bool:
    if not (_number(before) and _number(after)) or not (math.isfinite(before) and math.isfinite(after)):
        return False
    return f"{float(before):.{digits - 1}e}" == f"{float(after):.{digits - 1}e}" or \
        abs(before - after) <= abs(before) * 10.0 ** (1 - digits)


def _as_float(value):
    """The float that a dumped number stands for, or None: the dump writes a float with the digits that tell it
    apart, not with all of its value."""
    try:
        exact = struct.unpack("f", struct.pack("f", value))[0]
    except (OverflowError, struct.error):
        return None
    return exact if math.isclose(exact, value, rel_tol=2.0 ** -24) else None


_INTEGER_TYPES = ("DT_BYTE", "DT_SHORT", "DT_LONG", "DT_LONGLONG", "DS_BYTE", "DS_SHORT", "DS_LONG", "DS_LONGLONG")


# digits of a double: 15 in ATFX, 14 in ATF classic and ISO 10303-21; all in a component file.
def digits_of_a_double(difference: Difference) -> bool:
    if difference.datatype in _INTEGER_TYPES:
        return False
    digits = {ATFX: 15, ATF: 14, STEP: 14}[difference.format]
    return _each(difference, lambda b, a: _same_at_digits(b, a, digits))


# digits of a float: all in ATFX and ISO 10303-21, 7 in ATF classic; all in a component file. The parts of a complex
# number are floats.
def digits_of_a_float(difference: Difference) -> bool:
    if difference.format != ATF:
        return False
    if difference.datatype not in ("DT_FLOAT", "DS_FLOAT", "DT_COMPLEX", "DS_COMPLEX", "DT_UNKNOWN", ""):
        return False
    return _each(difference, lambda b, a: _number(b) and _as_float(b) is not None and
                 _same_at_digits(_as_float(b), a, 7))


# A dumped time: YYYYMMDDhhmmss and nine digits of the fraction, the year in full where four digits do not hold it.
TIME = re.compile(r"^-?\d{23,}$")
# The fields of a dumped time with its year aligned to a sign and twelve digits, where they stand, and what a pattern
# that leaves one out gives for it.
_FIELDS = (("Y", 0, 13, "+000000000000"), ("M", 13, 15, "01"), ("D", 15, 17, "01"), ("h", 17, 19, "00"),
           ("m", 19, 21, "00"), ("s", 21, 23, "00"))
_FRACTION = 23
# 0000-01-01 00:00:00, aligned.
_SPAN_START = "+000000000000" + "0101000000" + "0" * 9


def _aligned(time: str) -> str:
    """A dumped time with its year in the places that `_FIELDS` gives it."""
    return "%+013d" % int(time[:-19]) + time[-19:]


def _as_held(time: str, pattern: str) -> tuple[str, int]:
    """An aligned time with the fields that a pattern leaves out at their first value, and how many digits of the
    fraction the pattern keeps. A day without a month, and without a year or in the year 0, is the days of a span from
    0000-01-01, which holds the whole date of a time that such a span reaches."""
    if "D" in pattern and "M" not in pattern and ("Y" not in pattern or int(time[:13]) == 0) and \
            0 <= (_nanoseconds(time) - _nanoseconds(_SPAN_START)) // 10 ** 9 < 2 ** 31:
        pattern += "YMD"
    return "".join(time[start:end] if letter in pattern else first for letter, start, end, first in _FIELDS) + \
        time[_FRACTION:], min(9, pattern.count("f"))


def _nanoseconds(text: str) -> int:
    """An aligned time as nanoseconds since 0000-03-01, so that a fraction rounded up may carry into the second."""
    year, month, day, hour, minute, second = (int(text[start:end]) for _, start, end, _ in _FIELDS)
    year -= month <= 2
    days = 365 * year + year // 4 - year // 100 + year // 400 + (153 * ((month + 9) % 12) + 2) // 5 + day - 1
    seconds = ((days * 24 + hour) * 60 + minute) * 60 + second
    return seconds * 10 ** 9 + int(text[_FRACTION:_FRACTION + 9])


# times: to the microsecond in ATFX by default, else as its pattern holds them, a field that it leaves out coming back
# as the first but where a day is a span from 0000-01-01; whole in ATF classic and ISO 10303-21, which write 23
# digits. A year beyond what the format holds fails the save. The last digit of the fraction that an ATFX pattern keeps
# may be rounded, and it writes one digit more where that one is not 0; no digit after those comes back.
def times(difference: Difference) -> bool:
    if difference.format == ATFX:
        pattern = difference.time_pattern or "YYYYMMDDhhmmssffffff"
    else:
        pattern = "YYYYMMDDhhmmssfffffffff"

    def allows(before, after) -> bool:
        if not (isinstance(before, str) and isinstance(after, str) and TIME.match(before) and TIME.match(after)):
            return False
        before, after = _aligned(before), _aligned(after)
        held, digits = _as_held(before, pattern)
        kept = _FRACTION + digits
        if after[kept + (0 < digits < 9):].strip("0") != "":
            return False
        if held[:kept] == after[:kept] and after[kept:].strip("0") == "":
            return True
        half_a_digit = 10 ** (9 - digits) // 2
        return (digits > 0 or "s" in pattern) and abs(_nanoseconds(after) - _nanoseconds(held)) <= half_a_digit
    return _each(difference, allows)


# 64-bit integers: read as doubles from a column (exact to 2**53), unsigned ones become signed; an INTEGER of a schema
# holds 32 bits.
def integers_of_64_bits(difference: Difference) -> bool:
    def allows(before, after) -> bool:
        if not (isinstance(before, int) and isinstance(after, (int, float))):
            return False
        if abs(before) > 2 ** 53 and float(before) == float(after):
            return True
        return before >= 2 ** 63 and after == before - 2 ** 64
    if difference.format == STEP and difference.before and difference.after in (None, []):
        return all(isinstance(value, int) and not -2 ** 31 <= value < 2 ** 31 for value in difference.before)
    return _each(difference, allows)


UNDEFINED_MARKER = 1234567890
UNDEFINED_TEXT = ";;;;;"


def _marks_none(value) -> bool:
    return value == UNDEFINED_TEXT or _number(value) and abs(value) == UNDEFINED_MARKER


# become undefined: in ATF classic NaN, the marker for "none" (±1234567890) and ;;;;;, in ISO 10303-21 NaN, infinities
# and ;;;;;. Those at the end of a list end it.
def undefined(difference: Difference) -> bool:
    if difference.format == ATFX or not difference.before:
        return False
    # The dump writes NaN and the infinities as texts, which a text of that spelling is not.
    real = "STRING" not in difference.datatype

    def lost(value) -> bool:
        if isinstance(value, str):
            return value == UNDEFINED_TEXT or real and (
                value.lower() == "nan" or difference.format == STEP and value.lower() in ("inf", "-inf"))
        return difference.format == ATF and _marks_none(value) and difference.datatype not in ("DT_FLOAT", "DT_DOUBLE")

    def reads_in_place(before, after) -> bool:
        """Inside a list, where an undefined position reads as 0 or as the empty text in ATF classic, and a number as
        0 in ISO 10303-21."""
        if difference.format == ATF:
            return after == "" if before == UNDEFINED_TEXT else _number(after) and after == 0
        return before != UNDEFINED_TEXT and _number(after) and after == 0
    # The values after the last one kept are not counted: they end the list.
    kept = list(difference.before)
    while kept and lost(kept[-1]):
        kept.pop()
    after = difference.after or []
    if len(kept) != len(after):
        return False
    return all(b == a or lost(b) and reads_in_place(b, a) for b, a in zip(kept, after))


_XML_FORBIDDEN = re.compile("[\x00-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]|[\ud800-\udfff]")


def _cp1252(character: str) -> bool:
    try:
        character.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


# texts: in ATFX what XML forbids becomes "_"; in ATF classic what Windows-1252 lacks becomes "?", a line break "\n",
# and a carriage return goes; whole in ISO 10303-21.
def texts(difference: Difference) -> bool:
    if difference.format == ATFX:
        def carried(before: str) -> str:
            return _XML_FORBIDDEN.sub("_", before)
    elif difference.format == ATF:
        def carried(before: str) -> str:
            # one "?" for each UTF-16 unit, two for a character beyond the first 65536
            text = "".join(c if _cp1252(c) else "?" * (1 + (ord(c) > 0xFFFF)) for c in before.replace("\r", ""))
            return text.replace("\n", "\\n")
    else:
        return False
    return _each(difference, lambda b, a: isinstance(b, str) and isinstance(a, str) and carried(b) == a)


# names: ISO 10303-21 loses the case of enumeration items; a name that the format cannot hold fails the save.
def names(difference: Difference) -> bool:
    if difference.format != STEP:
        return False
    return _each(difference, lambda b, a: isinstance(b, str) and isinstance(a, str) and b.lower() == a.lower())


def respelled(format: str, first: str, reload: str, redeclared: bool) -> bool:
    """Whether the reload may hold the values of the attribute `first` under the name `reload`, by the row of names:
    ATFX gives an attribute that a subtype declares again the spelling of the one it declares again, where the two
    differ in case alone."""
    return format == ATFX and redeclared and first != reload and first.lower() == reload.lower()


# A number that ATFX gives an instance, as a text holds it.
_NUMBER_TEXT = re.compile(r"[1-9][0-9]*")


# ids: numbered anew in ATFX, also in an attribute of one's own named Id, where a text holds the number; kept in ATF
# classic, but an instance whose id repeats or is missing gets a new number, and a reference to one whose id is a text
# that no name finds is not saved; kept in ISO 10303-21.
def ids(difference: Difference) -> bool:
    numbered = difference.after is not None and len(difference.after) == 1 and _number(difference.after[0])
    if difference.format == ATFX:
        # An attribute of one's own that holds texts holds the new number as its text.
        numbered = numbered or difference.after is not None and len(difference.after) == 1 and \
            isinstance(difference.after[0], str) and _NUMBER_TEXT.fullmatch(difference.after[0]) is not None
        return (difference.base_attribute == "id" or difference.attribute.lower() == "id") and numbered
    if difference.format == ATF:
        if difference.text_id_targets and difference.before is not None:
            if _without_some(difference.before, difference.after or [], difference.text_id_targets):
                return True
        return difference.base_attribute == "id" and difference.id_repeats and numbered
    return False


def _without_some(before: list, after: list, places) -> bool:
    """Whether `after` is `before` without some of the values at `places`, the others in their order."""
    # reach[j]: whether the first i values of `before` can become the first j of `after`.
    reach = [True] + [False] * len(after)
    for place, value in enumerate(before):
        dropped = place in places
        reach = [(dropped and reach[j]) or (j > 0 and reach[j - 1] and after[j - 1] == value)
                 for j in range(len(after) + 1)]
    return reach[-1]


# the model: ATFX holds booleans as the enumeration bool_enum; ATF classic holds own enumerations as texts. A dump
# shows neither: an item is dumped as its text. ATF classic saves version 1.4 (another_base_model).
def model(difference: Difference) -> bool:
    return False


_VERSION_13 = re.compile(rb"^\s*ATF_FILE\s+V1\.3", re.I | re.M)


def another_base_model(format: str, source: bytes, schemas: set[str]) -> bool:
    """Whether the reload of a save in a format reads another base model than its source: ATF classic saves version
    1.4, which takes its base model from the asam19.exp of the working folder, so a file of version 1.3 read beside
    one comes back with that schema's base model, and what it lacks or gives otherwise comes back otherwise."""
    return format == ATF and "asam19.exp" in schemas and _VERSION_13.search(source, 0, 4096) is not None


_OWN_ENUMERATION = re.compile(r"DATATYPE DT_ENUM(?: ?\[[^\]]*\])?")


def model_in_a_save(format: str, first: str, second: str) -> bool:
    """Whether a line of a second save differs from the first save's by the row of the model: ATF classic reads an
    own enumeration as a text, so the save of a reload declares DT_STRING where the first declared DT_ENUM."""
    return format == ATF and _OWN_ENUMERATION.sub("DATATYPE DT_STRING", first) == second != first


_ATF_NAME = r"(?:\\.|[^\s,;\\])+"
_APPLELEM = re.compile(rf"^APPLELEM ({_ATF_NAME}),BASETYPE ({_ATF_NAME})")
_DECLARATION = re.compile(rf"^\s*APPLATTR ({_ATF_NAME}),")
_OWN_ITEMS = re.compile(rf"^\s*APPLATTR ({_ATF_NAME}),DATATYPE DT_ENUM \[([^\]]*)\]")
_INSTELEM = re.compile(rf"^INSTELEM ({_ATF_NAME})\s*$")
_ASSIGNMENT = re.compile(rf"^(\s*)({_ATF_NAME}) = ")
_BASE_RELATION = re.compile(rf"^\s*APPLATTR {_ATF_NAME},BASEATTR \w+,REF_TO ({_ATF_NAME})")
_ADDED_SIDE = re.compile(rf"^\s*APPLATTR ({_ATF_NAME}),(BASEATTR \1,)?REF_TO ({_ATF_NAME})(?:,CARDINALITY 0,MANY)?;$")
_ID_DECLARATION = re.compile(rf"^\s*APPLATTR ({_ATF_NAME}),BASEATTR id,")


def added_sides_left_out(format: str, first: list[str], second: list[str]) -> list[str]:
    """The lines of a second save without what it writes of the other sides of base relations by the rows of the
    model, the test hierarchy and ids: ATF classic adds the other side of a base relation to the element that it leads
    to where that lacks it, so the save of a reload declares what the first save did not, as a relation to the element
    that declares the base relation, gives it the children that the test hierarchy enters, and numbers those of them
    whose id is missing or repeats. Each such declaration goes, with what the instances of its element and of those below it assign to
    it, and such a child's id is the first save's."""
    if format != ATF:
        return second

    def blocks(lines: list[str]):
        """Each declared element with its parent and the lines of its block."""
        element, parent, block = None, "", []
        for line in lines:
            if found := _APPLELEM.match(line):
                element, parent, block = found.group(1), found.group(2), []
            elif element is not None and line.startswith("ENDAPPLELEM"):
                yield element, parent, block
                element = None
            elif element is not None:
                block.append(line)

    declared, leads_to = set(), {}
    for element, _, block in blocks(first):
        for line in block:
            if found := _DECLARATION.match(line):
                declared.add((element, found.group(1)))
            if found := _BASE_RELATION.match(line):
                leads_to.setdefault(element, set()).add(found.group(1))
    parents = {element: parent for element, parent, _ in blocks(second)}

    def lineage(element: str):
        for _ in range(len(parents) + 1):
            yield element
            if element not in parents:
                return
            element = parents[element]

    def reaches(source: str, element: str) -> bool:
        """Whether the source declares a base relation to the element, to one it derives from, or to its base element
        (which a load finds the element's instances through)."""
        above = {each.lower() for each in lineage(element)}
        return any(target.lower() in above for target in leads_to.get(source, ()))

    def base_of(element: str) -> str:
        return list(lineage(element))[-1].lower()

    def is_added(found: re.Match, element: str) -> bool:
        """A list of the test hierarchy may also be the other side of a relation that the source inherits from its
        base element, and that its block therefore does not declare: a list that the base model gives the element's
        base element, of the base element that names it."""
        name, base, source = found.groups()
        inherited = base and (base_of(element), base_of(source)) in _HIERARCHY_SIDES.get(name, ())
        return (element, name) not in declared and (reaches(source, element) or inherited)

    added = set()
    for element, _, block in blocks(second):
        for line in block:
            if (found := _ADDED_SIDE.match(line)) and is_added(found, element):
                added.add((element, found.group(1), line))
    if not added:
        return second
    added_names = {(element, name) for element, name, _ in added}
    # The instances that an added side lists are referred to now, and one whose id is missing or repeats is given a
    # new number (by the row of ids): its id stands as the first save wrote it.
    listed = {_ADDED_SIDE.match(line).group(3) for _, _, line in added}
    ids = {element: found.group(1) for element, _, block in blocks(second) for line in block
           if (found := _ID_DECLARATION.match(line))}
    first_ids = _assigned_ids(first, ids, lineage)
    # A number is given where the first save wrote none, or one that another instance of the element has too.
    written = collections.Counter((holder, line.split("=", 1)[1].strip()) for (holder, _), line in first_ids.items())
    renumbered = {key for key, line in first_ids.items() if line.endswith("= UNDEFINED;") or
                  written[(key[0], line.split("=", 1)[1].strip())] > 1}
    kept, element, holder, place, assigning = [], None, None, {}, False
    for line in second:
        if found := _APPLELEM.match(line):
            element = found.group(1)
        elif line.startswith("ENDAPPLELEM"):
            element = None
        elif element is not None and any(line == each and element == owner for owner, _, each in added):
            continue
        if found := _INSTELEM.match(line):
            holder = found.group(1)
            place[holder] = place.get(holder, -1) + 1
        elif line.startswith("ENDINSTELEM"):
            holder = None
        if holder is not None and (found := _ASSIGNMENT.match(line)):
            assigning = any((each, found.group(2)) in added_names for each in lineage(holder))
            if assigning:
                continue
            if (holder, place[holder]) in renumbered and any(each in listed for each in lineage(holder)) and \
                    found.group(2) == _id_name(ids, lineage, holder) and re.fullmatch(r"\d+;", line[found.end():]):
                line = first_ids[(holder, place[holder])]
        elif assigning and line.startswith(","):
            continue
        else:
            assigning = False
        kept.append(line)
    return kept


def _id_name(ids: dict, lineage, element: str) -> str | None:
    return next((ids[each] for each in lineage(element) if each in ids), None)


def _assigned_ids(lines: list[str], ids: dict, lineage) -> dict:
    """The line that assigns each instance its id, by its element and its place among that element's instances."""
    assigned, holder, place = {}, None, {}
    for line in lines:
        if found := _INSTELEM.match(line):
            holder = found.group(1)
            place[holder] = place.get(holder, -1) + 1
        elif line.startswith("ENDINSTELEM"):
            holder = None
        elif holder is not None and (found := _ASSIGNMENT.match(line)) and \
                found.group(2) == _id_name(ids, lineage, holder):
            assigned.setdefault((holder, place[holder]), line)
    return assigned


def own_items_as_texts(format: str, first: list[str], second: list[str]) -> list[str]:
    """The lines of a first save as the save of its reload writes them by the row of the model: an own enumeration
    reads back as a text, so the items that the first wrote as numbers (enumrepresentation=numeric) the second writes
    as texts. Only the attributes whose declaration the second save gives as DT_STRING are rewritten, each number as
    the item at its place in the declared list."""
    if format != ATF:
        return first
    declared_again = set(second)
    parents, items, declared = {}, {}, set()
    element = None
    for line in first:
        if found := _APPLELEM.match(line):
            element = found.group(1)
            parents[element] = found.group(2)
        elif element is not None and (found := _DECLARATION.match(line)):
            declared.add((element, found.group(1).lower()))
            if (found := _OWN_ITEMS.match(line)) and _OWN_ENUMERATION.sub("DATATYPE DT_STRING", line) in declared_again:
                items[(element, found.group(1).lower())] = found.group(2).split(",")

    def items_of(holder: str, attribute: str) -> list[str] | None:
        """The items of the nearest declaration of the attribute; None where that one is not such an enumeration."""
        for _ in range(len(parents) + 1):
            if (holder, attribute.lower()) in declared:
                return items.get((holder, attribute.lower()))
            if holder not in parents:
                return None
            holder = parents[holder]
        return None

    def as_text(value: str, listed: list[str]) -> str:
        end = ";" if value.endswith(";") else ""
        number = value[:len(value) - len(end)]
        if re.fullmatch(r"\d+", number) and int(number) < len(listed):
            return f'"{listed[int(number)]}"{end}'
        return value

    rewritten, holder, listed = [], None, None
    for line in first:
        if found := _INSTELEM.match(line):
            holder, listed = found.group(1), None
        elif holder is not None and (found := _ASSIGNMENT.match(line)):
            listed = items_of(holder, found.group(2))
            if listed is not None:
                line = line[:found.end()] + as_text(line[found.end():], listed)
        elif listed is not None and line.startswith(","):
            line = "," + as_text(line[1:], listed)
        else:
            listed = None
        rewritten.append(line)
    return rewritten


# local columns: ATFX folds raw_linear_calibrated into raw_linear; ATF classic makes one without a representation
# explicit; ISO 10303-21 holds no values of the base model.
def local_columns(difference: Difference) -> bool:
    if difference.format == ATFX and difference.base_attribute == "sequence_representation":
        return _each(difference, lambda b, a: str(b).lower() == "raw_linear_calibrated" and
                     str(a).lower() == "raw_linear")
    if difference.format == ATF and difference.base_attribute == "sequence_representation":
        return difference.before in (None, [], ["UNDEFINED"]) and \
            [str(value).lower() for value in difference.after or []] == ["explicit"]
    return False


# local columns: an ATFX save holds the values of a column with it, also those that its AoExternalComponent instances
# gave it, so that a load of the save finds the column full and tells that it leaves those instances alone.
COMPONENT_LEFT_UNATTACHED = "Warning: Want to attach component to local column which already has a value sequence!"


def components_left_unattached(format: str, message: str, first: dict[str, list[dict]], model) -> bool:
    """Whether the reload of a save may log `message`, which the first load did not: an ATFX reload's warning where
    the first load holds a column with values that an instance of an element below AoExternalComponent names as its
    local column. `first` is the first load's dump by element, `model` the saves' model."""
    if format != ATFX or message != COMPONENT_LEFT_UNATTACHED:
        return False

    def holding(element: str, base: str, instance: dict) -> list:
        return [values for name, values in instance.get("values", {}).items()
                if values and model.base_attribute(element, name) == base]

    full = {(element, instance.get("id")) for element, instances in first.items() for instance in instances
            if holding(element, "values", instance)}
    # A load attaches each component, however far below AoExternalComponent its element is, to the first column it
    # names.
    columns = [(values[0].get("entity"), values[0].get("id")) for element, instances in first.items()
               if model.bases.get(element) == "aoexternalcomponent"
               for instance in instances for values in holding(element, "local_column", instance)
               if isinstance(values[0], dict)]
    return any(column in full for column in columns)


# the test hierarchy: in ATF classic a parent also lists, after its own, each child that names it, also in a list
# that the load adds as the other side of a base relation where the parent's element lacks it. The list it adds has
# the name of the base model's, and the first load none of that name.
HIERARCHY_LISTS = ("children", "measurement_quantities", "submatrices", "local_columns")
# Each list, with the base elements of the parent that holds it and of the children that name that parent.
_HIERARCHY_SIDES = {
    "children": {("aotest", "aosubtest"), ("aotest", "aomeasurement"), ("aosubtest", "aosubtest"),
                 ("aosubtest", "aomeasurement")},
    "measurement_quantities": {("aomeasurement", "aomeasurementquantity")},
    "submatrices": {("aomeasurement", "aosubmatrix")},
    "local_columns": {("aosubmatrix", "aolocalcolumn")},
}


def _key(reference) -> tuple | None:
    return (reference.get("entity"), reference.get("place")) if isinstance(reference, dict) else None


def test_hierarchy(difference: Difference) -> bool:
    if difference.format != ATF:
        return False
    added = difference.before is None and not difference.base_attribute and difference.attribute in HIERARCHY_LISTS
    if difference.base_attribute not in HIERARCHY_LISTS and not added:
        return False
    before, after = difference.before or [], difference.after or []
    if not (len(after) > len(before) and after[:len(before)] == before):
        return False
    added = [_key(value) for value in after[len(before):]]
    listed = {_key(value) for value in before}
    naming = {_key(value) for value in difference.named_by}
    return len(set(added)) == len(added) and all(key in naming and key not in listed for key in added)


# instance attributes: ATFX keeps only the first of several strings, and gives a text without a value the empty one;
# ATF classic not those without a value, nor those whose values all become undefined; ISO 10303-21 none.
def instance_attributes(difference: Difference) -> bool:
    if difference.format == ATFX and difference.element == "string_attribute" and difference.attribute == "values":
        if not difference.before:
            return difference.after == [""]
        # The string that is kept may owe a change to another row, as XML forbids some of its characters.
        kept = dataclasses.replace(difference, before=difference.before[:1])
        return kept.after == kept.before or (len(difference.before) > 1 and carried_over(kept) is not None)
    return False


# external references: ATFX holds them in threes, and completes the last one with empty texts.
def external_references(difference: Difference) -> bool:
    if difference.format != ATFX or "external_references" not in (difference.base_attribute,
                                                                  difference.attribute.lower()):
        return False
    before, after = difference.before or [], difference.after or []
    added = len(after) - len(before)
    if not (0 < added < 3 and len(after) % 3 == 0 and after[len(before):] == [""] * added):
        return False
    # The texts that were there may owe a change to another row.
    kept = dataclasses.replace(difference, after=after[:len(before)])
    return kept.after == before or carried_over(kept) is not None


# The elements of the base model, as the store names them; a host may make instances of them itself.
BASE_ELEMENTS = frozenset((
    "aonamemap", "aoattributemap", "aoparameter", "aoparameterset", "aoenvironment", "aomodelmapper",
    "aotestabstract", "aotest", "aosubtest", "aomeasurement", "aomeasurementquantity", "aosubmatrix",
    "aoexternalcomponent", "aolocalcolumn", "aounitundertestabstract", "aounitundertest", "aounitundertestpart",
    "aotestsequenceabstract", "aotestsequence", "aotestsequencepart", "aotestequipmentabstract", "aotestequipment",
    "aotestequipmentpart", "aotestdevice", "aoquantity", "aounit", "aophysicaldimension", "aoquantitygroup",
    "aounitgroup", "aolog", "aoany", "aouser", "aousergroup", "acl", "acli", "acla", "acltemplate", "securitylevel",
    "initialrightsat", "aotavbinaryobject",
))


def instance_carried(format: str, element: str, values: dict) -> bool:
    """Whether a save carries an instance of the base model's own elements: instance attributes (by the row of
    that name), value sequences (by the row of local columns) and those of a base element itself (by the row of the
    model)."""
    if element.endswith("_attribute"):
        if format != ATF:
            return format == ATFX
        # Without the values that become undefined, which end a list of other than reals.
        real = element in ("float_attribute", "double_attribute")
        return any(real or not _marks_none(value) for value in values.get("values") or [])
    if element.endswith("_sequence"):
        return format != STEP
    return not (format == ATFX and element in BASE_ELEMENTS)


RULES = (digits_of_a_double, digits_of_a_float, times, integers_of_64_bits, undefined, texts, names, ids, model,
         local_columns, test_hierarchy, instance_attributes, external_references)


def carried_over(difference: Difference) -> str | None:
    """The name of the row that allows the difference, or None for a loss. A list whose values differ one by one
    may owe each to another row, as a column of reals holds digits and undefined values."""
    for rule in RULES:
        if rule(difference):
            return rule.__name__
    pairs = _pairs(difference)
    if not pairs or len(pairs) == 1 and len(difference.before) == 1:
        return None
    rows = set()
    for before, after in pairs:
        row = carried_over(dataclasses.replace(difference, before=[before], after=[after]))
        if row is None:
            return None
        rows.add(row)
    return ", ".join(sorted(rows))


# The reasons a save may fail for, by the rows that state them, with the formats they hold for, the words of the
# message that gives each, and whether the save's own options ask for it, so that no load could have named it: a year
# beyond what the format holds, a time that the time format would write as another, and a name that the format cannot
# spell.
FailureReason = collections.namedtuple("FailureReason", "row formats words of_options")
FAILURES = (
    FailureReason("times", (ATFX, ATF, STEP), re.compile(r"\byears?\b", re.I), False),
    FailureReason("times", (ATFX,), re.compile(r"the time format '.*' writes the time .* which it reads as another time",
                                               re.I), True),
    # ATF classic names the name it cannot spell; an XML writer the character that no tag may hold.
    FailureReason("names", (ATFX, ATF), re.compile(r"cannot spell the name|illegal XML character", re.I), False),
    # An own attribute in the place of a base attribute's copy, with values that do not fit the copy's form.
    FailureReason("the model", (ATFX,), re.compile(r"whose form they do not fit", re.I), False),
)


def _failure(format: str, message: str) -> FailureReason | None:
    return next((reason for reason in FAILURES if format in reason.formats and reason.words.search(message)), None)


def failure_reason(format: str, message: str) -> str | None:
    """The row whose reason a failed save's message gives, or None."""
    reason = _failure(format, message)
    return reason.row if reason else None


def failure_of_options(format: str, message: str) -> bool:
    """Whether a failed save's message gives a reason that the save's options ask for rather than the file, which
    the load then could not have logged."""
    reason = _failure(format, message)
    return bool(reason and reason.of_options)
