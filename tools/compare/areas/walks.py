"""Walks: seeded walks of calls through the exports, by tavwalk, on small files of every format. A walk creates and
deletes instances, writes ids and values of every type, takes and resolves keys, saves in place and as another format,
and hands its model over to a second driver for a new file; each file saved is loaded again in the walk.

The files are drawn to reach the corners where a walk meets them: ids of integer, text and real type, repeated and
huge ids, times up to and beyond the years that the formats hold and with nanoseconds, references, elements derived
from others that declare an inherited name again, and EXPRESS subtypes of one or two supertypes that redeclare an
attribute of their supertype."""

import pathlib
import shutil

from . import scaled, step

NAME = "walks"

EXAMPLES = pathlib.Path(__file__).resolve().parents[3] / "examples"

ELEMENT_NAMES = ("Part", "Gear", "Shaft", "Sensor", "Probe", "Run")
ATTRIBUTE_NAMES = ("Size", "Mass", "Label", "Count", "Stamp", "Kind", "Level", "Note")
IDS = (1, 2, 3, 4, 5, 50, 70, 0, -1, 2147483647, 9007199254740993, 9223372036854775807)
TEXTS = ("", "a", "x y", "12", "50", "Ärger", "tab\there", "ENDINSTELEM", "#1=X($)", "(* note *)", "a,b;c")
REALS = ("0", "1.5", "-2.25", "1e30", "1E-30", "3.14159265358979", "50", "123456789.125")
INTEGERS = ("0", "1", "-1", "7", "50", "70", "32767", "-32768", "2147483647", "-2147483648")
ITEMS = ("red", "green", "blue")

# Times by their fields; those beyond 9999 only a pattern with separators can read.
YEARS = (2026, 1904, 1970, 2000, 1, 9999)
YEARS_BEYOND = (10000, 12000, 32000)


def _walks(rng, file: str, options: list[str]) -> list[list[str]]:
    """One to three walks on the file; each later walk meets what the one before saved in its place."""
    steps = []
    for _ in range(rng.choice((1, 1, 1, 2, 3))):
        length = rng.choice((20, 40, 60, 60, 80))
        steps.append(["tavwalk", "walk", "--seed", str(rng.randrange(1 << 32)), "--steps", str(length), file,
                      *options])
    return steps


def _id(rng, used: list[int]) -> int:
    """Mostly a fresh small id, sometimes one that another instance has, sometimes a huge or negative one."""
    if used and rng.random() < 0.15:
        return rng.choice(used)
    if rng.random() < 0.2:
        return rng.choice(IDS)
    return max(used, default=0) + rng.choice((1, 1, 1, 2, 20))


def _date(rng, beyond: bool = False) -> tuple[int, int, int, int, int, int]:
    year = rng.choice(YEARS_BEYOND) if beyond else rng.choice(YEARS)
    return year, rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59)


def _fraction(rng) -> str:
    """Mostly no fraction of a second; else nine digits, some of which round up into the next second."""
    roll = rng.random()
    if roll < 0.8:
        return ""
    return "%09d" % (rng.randrange(10 ** 9) if roll < 0.9 else rng.randrange(999999500, 10 ** 9))


def _count(rng, choices: tuple, size: int) -> int:
    """A count of instances or records, drawn from `choices` and grown, as `grown` grows one, with the number of
    digits of the size."""
    return rng.choice(choices) * len(str(size))


# ATF classic

ATF_TYPES = ("DT_STRING", "DT_LONG", "DT_SHORT", "DT_DOUBLE", "DT_FLOAT", "DT_LONGLONG", "DT_DATE", "DT_ENUM")
ATF_ID_TYPES = ("DT_LONG", "DT_LONGLONG", "DT_LONGLONG", "DT_STRING", "DT_FLOAT", "DT_DOUBLE", "DT_SHORT")
# Names of base attributes that an attribute of an element's own may take.
BASE_NAMES = ("parent", "children", "version", "description", "name", "id")


def _atf_text(text: str) -> str:
    """A string of ATF classic: the grammar takes no quote inside one, so none is drawn."""
    return '"' + text.replace("\t", " ") + '"'


def _atf_value(rng, kind: str) -> str:
    if kind == "DT_STRING":
        return _atf_text(rng.choice(TEXTS))
    if kind in ("DT_DOUBLE", "DT_FLOAT"):
        return rng.choice(REALS)
    if kind == "DT_DATE":
        return '"%04d%02d%02d%02d%02d%02d%s"' % (*_date(rng), _fraction(rng))
    if kind == "DT_ENUM":
        return _atf_text(rng.choice(ITEMS))
    if kind == "DT_SHORT":
        return rng.choice(INTEGERS[:8])
    return rng.choice(INTEGERS)


def _atf_id(rng, kind: str, number: int) -> str:
    if kind == "DT_STRING":
        return _atf_text(str(number) if rng.random() < 0.7 else rng.choice(("abc", "", "x1")))
    if kind in ("DT_FLOAT", "DT_DOUBLE") and rng.random() < 0.3:
        return f"{number}.5"
    return str(number)


def _atf_model(rng) -> list[dict]:
    """Elements with an id of a drawn type, a few attributes, and references to each other; now and then one with
    its id alone, one with an attribute named like a base attribute, or one derived from an element before it."""
    names = rng.sample(ELEMENT_NAMES, rng.randint(1, 3))
    elements = []
    for name in names:
        attributes = []
        for attribute in rng.sample(ATTRIBUTE_NAMES, rng.randint(1, 3)):
            attributes.append((attribute, rng.choice(ATF_TYPES), rng.random() < 0.25))
        references = [(f"To{target}", target) for target in names if rng.random() < 0.4]
        element = {"name": name, "id": rng.choice(ATF_ID_TYPES), "attributes": attributes,
                   "references": references, "parent": None, "named": True}
        if rng.random() < 0.08:
            element.update(attributes=[], references=[], named=False)
        elif rng.random() < 0.1:
            attributes.append((rng.choice(BASE_NAMES[:4]), rng.choice(("DT_SHORT", "DT_STRING")), False))
        if elements and rng.random() < 0.25:
            _derive(rng, element, rng.choice(elements))
        elements.append(element)
    return elements


def _derive(rng, element: dict, parent: dict) -> None:
    """Makes the element derive from `parent`: its id its own or inherited, and for a share an inherited name
    declared again in another case, as another type or as a reference."""
    element["parent"] = parent
    if rng.random() < 0.4:
        element["id"] = None
    inherited = [name for name, _, _ in _atf_attributes(parent)]
    if inherited and rng.random() < 0.5:
        name = rng.choice(inherited)
        name = rng.choice((name, name.upper(), name.lower()))
        if rng.random() < 0.3:
            element["references"].append((name, parent["name"]))
        else:
            element["attributes"].append((name, rng.choice(ATF_TYPES), rng.random() < 0.25))


def _atf_attributes(element: dict) -> list[tuple]:
    """The attributes with a value that an element declares and inherits, nearest first."""
    own = list(element["attributes"])
    return own + (_atf_attributes(element["parent"]) if element["parent"] else [])


def _atf_declaration(element: dict) -> list[str]:
    base = element["parent"]["name"] if element["parent"] else "AoAny"
    lines = [f"APPLELEM {element['name']}, BASETYPE {base}"]
    if element["id"]:
        lines.append(f"  APPLATTR Id, BASEATTR id, DATATYPE {element['id']};")
    if element["named"] and not element["parent"]:
        lines.append("  APPLATTR Name, BASEATTR name, DATATYPE DT_STRING;")
    for name, kind, many in element["attributes"]:
        items = " [" + ", ".join(ITEMS) + "]" if kind == "DT_ENUM" else ""
        lines.append(f"  APPLATTR {name}, DATATYPE {kind}{items}{', CARDINALITY 0, MANY' if many else ''};")
    for name, target in element["references"]:
        lines.append(f"  APPLATTR {name}, REF_TO {target}, CARDINALITY 0, MANY;")
    return lines + ["ENDAPPLELEM;"]


def _atf_id_type(element: dict):
    """The type of the id that the element has, its own or inherited; None for none."""
    return element["id"] or (_atf_id_type(element["parent"]) if element["parent"] else None)


def _atf_named(element: dict) -> bool:
    """Whether the element has the base attribute name, its own or inherited."""
    return _atf_named(element["parent"]) if element["parent"] else element["named"]


def _atf_file(rng, folder: pathlib.Path, size: int) -> tuple[str, list[str]]:
    elements = _atf_model(rng)
    ids = {element["name"]: [] for element in elements}
    for element in elements:
        for _ in range(_count(rng, (0, 1, 2, 3, 4, 6), size)):
            ids[element["name"]].append(_id(rng, ids[element["name"]]))
    lines = ["ATF_FILE V1.4;"]
    for element in elements:
        lines += _atf_declaration(element)
    for element in elements:
        id_type = _atf_id_type(element)
        for number in ids[element["name"]]:
            values = [f"Id = {_atf_id(rng, id_type, number)};"] if id_type else []
            if _atf_named(element):
                values.append(f"Name = {_atf_text(rng.choice(TEXTS))};")
            written = {name.upper() for name, _ in element["references"]}
            for name, kind, many in _atf_attributes(element):
                if name.upper() not in written and rng.random() < 0.8:
                    written.add(name.upper())
                    count = scaled(rng, 0, 3, size) if many else 1
                    if count:
                        values.append(f"{name} = {', '.join(_atf_value(rng, kind) for _ in range(count))};")
            for name, target in element["references"]:
                if ids[target] and rng.random() < 0.7:
                    values.append(f"{name} = {rng.choice(ids[target])};")
            lines.append(f"INSTELEM {element['name']} {' '.join(values)} ENDINSTELEM;")
    lines.append("ATF_END;")
    (folder / "walk.atf").write_bytes(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    return "walk.atf", []


# ATFX

ATFX_TYPES = ("DT_STRING", "DT_LONG", "DT_DOUBLE", "DT_FLOAT", "DT_SHORT", "DT_LONGLONG", "DT_DATE", "DS_LONG",
              "DS_STRING")
# The types that an element's id may be declared with: numbers, a text, lists.
ATFX_ID_TYPES = ("DT_LONG", "DT_STRING", "DT_DOUBLE", "DS_STRING", "DS_LONG")
# Patterns of times, how they spell the whole fields, and whether a time beyond the year 9999 is drawn; a pattern with
# a fraction gets nine digits of it, more than it holds.
TIME_FORMATS = (("YYYYMMDDhhmmss", "%04d%02d%02d%02d%02d%02d", False),
                ("YYYY-MM-DD hh:mm:ss", "%d-%02d-%02d %02d:%02d:%02d", True),
                ("DD.MM.YYYY hh:mm:ss", None, False),
                ("YYYYMMDDhhmmssffffff", "%04d%02d%02d%02d%02d%02d", False))
DEFAULT_TIME_FORMAT = "YYYYMMDDhhmmssffffff"


def _xml(text: str) -> str:
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\t", "&#9;")


def _atfx_time(rng, pattern: tuple, beyond: bool) -> str:
    name, spelling, _ = pattern
    fields = _date(rng, beyond)
    if spelling is None:
        year, month, day, hour, minute, second = fields
        return "%02d.%02d.%d %02d:%02d:%02d" % (day, month, year, hour, minute, second)
    if name.endswith("f"):
        return spelling % fields + (_fraction(rng) or "%09d" % rng.randrange(10 ** 9))
    return spelling % fields


def _atfx_value(rng, kind: str, pattern: tuple, beyond: bool, size: int) -> str:
    if kind == "DT_STRING":
        return _xml(rng.choice(TEXTS))
    if kind == "DS_STRING":
        return "".join(f"<s>{_xml(rng.choice(TEXTS))}</s>" for _ in range(scaled(rng, 0, 3, size)))
    if kind in ("DT_DOUBLE", "DT_FLOAT"):
        return rng.choice(REALS + ("NaN", "INF", "-INF"))
    if kind == "DT_DATE":
        return _atfx_time(rng, pattern, beyond)
    if kind == "DS_LONG":
        return " ".join(rng.choice(INTEGERS) for _ in range(scaled(rng, 0, 4, size)))
    if kind == "DT_SHORT":
        return rng.choice(INTEGERS[:8])
    return rng.choice(INTEGERS)


def _atfx_id(rng, kind, number: int) -> str:
    """An instance's id in the type its element declares; a list holds the id first."""
    if kind == "DS_STRING":
        return f"<s>{number}</s>"
    if kind == "DS_LONG":
        return f"{number} {rng.choice((1, 22, number))}" if rng.random() < 0.5 else str(number)
    return str(number)


def _atfx_model(rng, names: list[str]) -> list[dict]:
    """Elements with a few attributes and references to each other; now and then one whose id has a type of its own,
    or one derived from an element before it."""
    elements = []
    for name in names:
        element = {"name": name,
                   "attributes": [(attribute, rng.choice(ATFX_TYPES))
                                  for attribute in rng.sample(ATTRIBUTE_NAMES, rng.randint(1, 3))],
                   "references": [(f"To{target}", target) for target in names if rng.random() < 0.4],
                   "id": None, "parent": None}
        if rng.random() < 0.15:
            element["id"] = rng.choice(ATFX_ID_TYPES)
        if elements and rng.random() < 0.2:
            _atfx_derive(rng, element, rng.choice(elements))
        elements.append(element)
    return elements


def _atfx_derive(rng, element: dict, parent: dict) -> None:
    """Makes the element inherit from `parent`, with its id and name; for a share it declares an inherited name again,
    in another case, type or form, or as a relation."""
    element.update(parent=parent, id=None)
    inherited = [name for name, _ in _atfx_lineage(parent, "attributes") + _atfx_lineage(parent, "references")]
    if rng.random() < 0.5:
        name = rng.choice(inherited)
        name = rng.choice((name, name.upper(), name.lower()))
        if rng.random() < 0.3:
            element["references"].append((name, parent["name"]))
        else:
            element["attributes"].append((name, rng.choice(ATFX_TYPES)))


def _atfx_lineage(element: dict, key: str) -> list[tuple]:
    """The element's declarations under `key` and those it inherits, nearest first, each name once."""
    found, names = [], set()
    while element:
        for declaration in element[key]:
            if declaration[0].upper() not in names:
                names.add(declaration[0].upper())
                found.append(declaration)
        element = element["parent"]
    return found


def _atfx_id_type(element: dict):
    """The type that the element's id is declared with, by itself or the element it inherits from; None for the
    base attribute's."""
    while element["parent"]:
        element = element["parent"]
    return element["id"]


def _atfx_document(elements: list[dict], instances: list[str]) -> str:
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">',
             "  <base_model_version>asam29</base_model_version>", "  <application_model>"]
    for element in elements:
        lines += ["    <application_element>", f"      <name>{element['name']}</name><basetype>AoAny</basetype>"]
        if element["parent"]:
            lines.append(f"      <inherits_from>{element['parent']['name']}</inherits_from>")
        else:
            datatype = f"<datatype>{element['id']}</datatype>" if element["id"] else ""
            lines += [f"      <application_attribute><name>Id</name><base_attribute>id</base_attribute>{datatype}"
                      "</application_attribute>",
                      "      <application_attribute><name>Name</name><base_attribute>name</base_attribute>"
                      "</application_attribute>"]
        for name, kind in element["attributes"]:
            lines.append(f"      <application_attribute><name>{name}</name><datatype>{kind}</datatype>"
                         "</application_attribute>")
        for name, target in element["references"]:
            lines.append(f"      <relation_attribute><name>{name}</name><ref_to>{target}</ref_to>"
                         "<min_occurs>0</min_occurs><max_occurs>Many</max_occurs></relation_attribute>")
        lines.append("    </application_element>")
    lines += ["  </application_model>", "  <instance_data>", *instances, "  </instance_data>", "</atfx_file>"]
    return "\r\n".join(lines) + "\r\n"


def _atfx_instance(rng, element: dict, number: int, ids: dict, pattern: tuple, late: bool, size: int) -> str:
    """One instance with its id, name, values and references, also those its element inherits; `late` gives the
    attribute `When` a time beyond the year 9999."""
    values = [f"<Id>{_atfx_id(rng, _atfx_id_type(element), number)}</Id>", f"<Name>{_xml(rng.choice(TEXTS))}</Name>"]
    references = _atfx_lineage(element, "references")
    taken = {name.upper() for name, _ in references}
    for name, kind in _atfx_lineage(element, "attributes"):
        beyond = late and name == "When"
        if name.upper() not in taken and (beyond or rng.random() < 0.8):
            values.append(f"<{name}>{_atfx_value(rng, kind, pattern, beyond, size)}</{name}>")
    for name, target in references:
        if ids[target] and rng.random() < 0.7:
            values.append(f"<{name}>{' '.join(str(rng.choice(ids[target])) for _ in range(2))}</{name}>")
    return f"    <{element['name']}>{''.join(values)}</{element['name']}>"


def _atfx_file(rng, folder: pathlib.Path, size: int) -> tuple[str, list[str]]:
    """Mostly the default pattern of times; with one that has separators, a time may lie beyond the year 9999, which
    fails every save in ATFX (and the ids are 50 and 70 more often)."""
    pattern = rng.choice(TIME_FORMATS)
    beyond = pattern[2] and rng.random() < 0.6
    elements = _atfx_model(rng, rng.sample(ELEMENT_NAMES, rng.randint(1, 3)))
    if beyond:
        elements[0]["attributes"].append(("When", "DT_DATE"))
    ids = {}
    for element in elements:
        count = _count(rng, (0, 1, 2, 2, 3, 4, 6), size)
        used = [50, 70][:count] if beyond and element is elements[0] and rng.random() < 0.7 else []
        while len(used) < count:
            used.append(_id(rng, used))
        ids[element["name"]] = used
    instances = []
    for element in elements:
        for position, number in enumerate(ids[element["name"]]):
            late = beyond and position == len(ids[element["name"]]) - 1
            instances.append(_atfx_instance(rng, element, number, ids, pattern, late, size))
    name = "walk.xatf" if rng.random() < 0.1 else "walk.atfx"
    (folder / name).write_text(_atfx_document(elements, instances), encoding="utf-8", newline="")
    default = pattern[0] in (TIME_FORMATS[0][0], DEFAULT_TIME_FORMAT)
    options = [] if default and rng.random() < 0.5 else [f"timeformat={pattern[0]}"]
    return name, options


# EXPRESS and ISO 10303-21

STEP_TYPES = (("INTEGER", "int"), ("REAL", "real"), ("STRING", "text"), ("t_date", "date"),
              ("LIST [0:?] OF INTEGER", "ints"), ("INTEGER(2)", "int"), ("REAL(4)", "real"))

REDECLARED_SCHEMA = ("SCHEMA s;\r\nENTITY base; size : INTEGER; END_ENTITY;\r\n"
                     "ENTITY sub SUBTYPE OF (base); SELF\\base.size : STRING; y : INTEGER; z : INTEGER; END_ENTITY;\r\n"
                     "END_SCHEMA;\r\n")
# Two more schemas whose hand-over moves values: a reference declared again as a number, and a subtype of two
# subtypes of one entity; each with its records and its name.
SMALL_SCHEMAS = (
    ("SCHEMA r;\r\nENTITY r0; a : OPTIONAL r0; END_ENTITY;\r\n"
     "ENTITY r1 SUBTYPE OF (r0); SELF\\r0.a : INTEGER; END_ENTITY;\r\nEND_SCHEMA;\r\n",
     "r", ["#1=R0($);", "#2=R1(7);", "#3=R0(#1);"]),
    ("SCHEMA d;\r\nENTITY a; tag0 : STRING; END_ENTITY;\r\nENTITY b SUBTYPE OF (a); x : INTEGER; END_ENTITY;\r\n"
     "ENTITY c SUBTYPE OF (a); y : INTEGER; END_ENTITY;\r\nENTITY d SUBTYPE OF (b, c); z : REAL; END_ENTITY;\r\n"
     "END_SCHEMA;\r\n", "d", ["#1=D('d1',5,6,2.5);", "#2=B('b1',3);"]),
)


def _step_value(rng, kind: str, size: int) -> str:
    if rng.random() < 0.1:
        return "$"
    if kind == "int":
        return rng.choice(INTEGERS)
    if kind == "real":
        return rng.choice(("0.", "1.5", "-2.25", "1.E30", "3.14159265358979", "50."))
    if kind == "text":
        return "'" + rng.choice(("", "abc", "it''s", "x y", "50", "/X/E4")) + "'"
    if kind == "date":
        return "'%04d%02d%02d%02d%02d%02d%s'" % (*_date(rng), _fraction(rng))
    return "(" + ",".join(rng.choice(INTEGERS) for _ in range(scaled(rng, 0, 3, size))) + ")"


def _step_model(rng) -> list[dict]:
    """Entities with attributes of drawn types; a later one may refer to an earlier one, or be its subtype, now and
    then of a second one too, and redeclare one of its attributes: a value as a text, a reference as a number."""
    entities = []
    for name in rng.sample(("thing", "holder", "item", "node"), rng.randint(1, 3)):
        entity = {"name": name, "supertype": None, "also": [], "redeclared": None,
                  "attributes": [(f"{name[:2]}{i}", *rng.choice(STEP_TYPES)) for i in range(rng.randint(1, 3))]}
        if entities and rng.random() < 0.4:
            target = rng.choice(entities)
            entity["attributes"].append((f"{name[:2]}_link", target["name"], "ref:" + target["name"]))
        if entities and rng.random() < 0.4:
            parent = rng.choice(entities)
            entity["supertype"] = parent
            if parent["supertype"] is None and rng.random() < 0.6:
                entity["redeclared"] = _step_redeclared(rng, parent)
            others = [each for each in entities if each is not parent]
            if others and rng.random() < 0.2:
                entity["also"] = [rng.choice(others)]
        entities.append(entity)
    return entities


def _step_redeclared(rng, parent: dict) -> tuple:
    """An attribute of `parent` declared again: a value as a text, or a reference as a number; the name is now and
    then in another case."""
    links = [each for each in parent["attributes"] if each[2].startswith("ref:")]
    name, kind, value = (links[0][0], "INTEGER", "int") if links and rng.random() < 0.5 else \
        (parent["attributes"][0][0], "STRING", "text")
    return name.upper() if rng.random() < 0.2 else name, kind, value


def _step_lineage(entity: dict) -> list[dict]:
    """The entity's supertypes, each once and each before its subtypes, the first's line before the second's, then
    the entity: the order of a record's parameters."""
    order = []
    for supertype in [entity["supertype"], *entity["also"]] if entity["supertype"] else []:
        order += [each for each in _step_lineage(supertype) if not any(each is seen for seen in order)]
    return order + [entity]


def _all_attributes(entity: dict) -> list[tuple]:
    """The parameters of a record: the inherited attributes, then the entity's own; a redeclared one takes the type
    that the nearest redeclaration gives it."""
    lineage = _step_lineage(entity)
    redeclared = {each["redeclared"][0].upper(): each["redeclared"] for each in lineage if each["redeclared"]}
    return [redeclared.get(attribute[0].upper(), attribute) if owner is not entity else attribute
            for owner in lineage for attribute in owner["attributes"]]


def _step_schema(entities: list[dict]) -> str:
    lines = ["SCHEMA walk;", "TYPE t_date = STRING; END_TYPE;"]
    for entity in entities:
        head = f"ENTITY {entity['name']}"
        if entity["supertype"]:
            head += f" SUBTYPE OF ({', '.join(each['name'] for each in [entity['supertype'], *entity['also']])})"
        lines.append(head + ";")
        if entity["redeclared"]:
            name, kind, _ = entity["redeclared"]
            lines.append(f"  SELF\\{entity['supertype']['name']}.{name} : {kind};")
        lines += [f"  {name} : {kind};" for name, kind, _ in entity["attributes"]]
        lines.append("END_ENTITY;")
    return "\r\n".join(lines + ["END_SCHEMA;"]) + "\r\n"


def _step_records(rng, entities: list[dict], size: int) -> list[str]:
    records, numbers = [], {}
    for entity in entities:
        for _ in range(_count(rng, (0, 1, 1, 2, 3), size)):
            number = len(records) + 1
            values = []
            for _, _, kind in _all_attributes(entity):
                if kind.startswith("ref:"):
                    targets = numbers.get(kind[4:], [])
                    values.append(f"#{rng.choice(targets)}" if targets else "$")
                else:
                    values.append(_step_value(rng, kind, size))
            records.append(f"#{number}={entity['name'].upper()}({','.join(values)});")
            numbers.setdefault(entity["name"], []).append(number)
    return records


def _physical_file(schema: str, records: list[str]) -> str:
    return "\r\n".join(["ISO-10303-21;", "HEADER;", f"FILE_SCHEMA(('{schema}'));", "ENDSEC;", "DATA;", *records,
                        "ENDSEC;", "END-ISO-10303-21;"]) + "\r\n"


def _step_files(rng, folder: pathlib.Path, size: int) -> tuple[str, list[str]]:
    """A schema and a physical file; now and then the subtype that redeclares its supertype's `size` as a text, one of
    the small schemas, or a file of the built-in schema, which brings none."""
    file = "walk.tsf" if rng.random() < 0.15 else "walk.stp"
    if rng.random() < 0.08:
        (folder / file).write_bytes(step.filter_file(rng, False, size).encode("cp1252"))
        return file, []
    roll = rng.random()
    if roll < 0.3:
        schema, name, records = REDECLARED_SCHEMA, "s", ["#1=SUB('abc',7,8);"]
        if rng.random() < 0.5:
            records.append("#2=BASE(5);")
    elif roll < 0.4:
        schema, name, records = rng.choice(SMALL_SCHEMAS)
    else:
        entities = _step_model(rng)
        schema, name, records = _step_schema(entities), "walk", _step_records(rng, entities, size)
    (folder / "walk.exp").write_bytes(schema.encode("cp1252"))
    (folder / file).write_bytes(_physical_file(name, records).encode("cp1252"))
    options = ["expfile=walk.exp"]
    if rng.random() < 0.5:
        options.append(f"stpschema={name}")
    return file, options


# The project's examples

def _example(rng, folder: pathlib.Path, size: int) -> tuple[str, list[str]]:
    name = rng.choice(("engine.atf", "engine.atfx", "vibration.atfx", "brakes.stp"))
    companions = {"vibration.atfx": ["vibration.bin"], "brakes.stp": ["brakes.exp"]}
    for each in [name, *companions.get(name, [])]:
        shutil.copyfile(EXAMPLES / each, folder / each)
    return name, []


MAKERS = ((_atf_file, 4), (_atfx_file, 4), (_step_files, 3), (_example, 1))


def make_case(rng, folder, size=1) -> list[list[str]]:
    folder = pathlib.Path(folder)
    maker = rng.choices([maker for maker, _ in MAKERS], weights=[weight for _, weight in MAKERS])[0]
    file, options = maker(rng, folder, size)
    if rng.random() < 0.2:
        options.append("logfile=walk.log")
    return _walks(rng, file, options)
