"""What the dump does not show of the model and the rules need: each element's base element, each attribute's base
attribute and type, the element that a reference declares, and the order in which ATF classic writes the elements'
instances. It is read from our own saves, whose spelling we know: the ATFX save first, then the ATF classic one."""

import html
import pathlib
import re

_XML_ELEMENT = re.compile(r"<application_element>(.*?)</application_element>", re.S)
_XML_ATTRIBUTE = re.compile(r"<(?:application|relation)_attribute>(.*?)</(?:application|relation)_attribute>", re.S)
_ATF_ELEMENT = re.compile(r"^APPLELEM\s+((?:\\.|[^,\s\\])+)\s*,\s*BASETYPE\s+((?:\\.|[^,\s\\])+)(.*?)^ENDAPPLELEM",
                          re.S | re.M)
_ATF_ATTRIBUTE = re.compile(r"^\s*APPLATTR\s+((?:\\.|[^,;\\])+?)\s*[,;](.*)$", re.M)
_ATF_ESCAPE = re.compile(r"\\(.)")
_ATF_REFERENCE = re.compile(r"REF_TO\s+((?:\\.|[^,;\s\\])+)")
_ATF_INSTANCE = re.compile(r"^INSTELEM\s+((?:\\.|[^\s\\])+)", re.M)
_XML_ESCAPE = re.compile(r"_([0-9A-Fa-f]{2})")


def _tag(text: str, name: str) -> str:
    found = re.search(rf"<{name}>(.*?)</{name}>", text, re.S)
    return html.unescape(found.group(1).strip()) if found else ""


class Model:
    """Elements by name: their base element, and their attributes' base attributes and types, all in lower case."""

    def __init__(self):
        self.bases: dict[str, str] = {}
        self.parents: dict[str, str] = {}
        self.attributes: dict[tuple[str, str], tuple[str, str]] = {}
        self.targets: dict[tuple[str, str], str] = {}     # the element that a reference attribute declares
        self.atf_order: dict[str, int] = {}               # where an ATF classic save first writes each element
        self.atf_types: dict[tuple[str, str], str] = {}   # the type that an ATF classic save declares
        self.in_atfx: set[tuple[str, str]] = set()         # the attributes that the ATFX save declares

    def _lineage(self, element: str):
        """The element and those it derives from, nearest first; a loop of parents ends at its first repeat."""
        seen = set()
        while element and element not in seen:
            yield element
            seen.add(element)
            element = self.parents.get(element, "")

    def _declared(self, element: str, attribute: str, format: str = "") -> tuple[str, str]:
        """The attribute as the element or the nearest element it derives from declares it; in an ATFX save, where
        that declares it (an element that it leaves it to inherits it, whatever ATF classic declares there)."""
        declared = self.in_atfx if format == "atfx" and self.in_atfx else self.attributes
        return next((self.attributes[(each, attribute)] for each in self._lineage(element)
                     if (each, attribute) in declared), ("", ""))

    def declare(self, element: str, attribute: str, base: str, datatype: str) -> None:
        """What a later save tells fills in what an earlier one left out: ATFX gives a base attribute no type."""
        known_base, known_type = self.attributes.get((element, attribute), ("", ""))
        self.attributes[(element, attribute)] = (known_base or base, known_type or datatype)

    def id_datatype(self, element: str) -> str:
        """The type that the element, or the nearest element it derives from, gives its id, as ATF classic declares it:
        an ATFX save may give a text id the form of the base attribute, and spell it otherwise."""
        for each in self._lineage(element):
            ids = [(attribute, datatype) for (owner, attribute), (base, datatype) in self.attributes.items()
                   if owner == each and base == "id"]
            if ids:
                declared = (self.atf_types.get((each, attribute)) for attribute, _ in ids)
                return next((datatype for datatype in declared if datatype), ids[0][1])
        return ""

    def target(self, element: str, attribute: str) -> str:
        """The element that the attribute of the element, or of the nearest element it derives from, refers to."""
        return next((self.targets[(each, attribute)] for each in self._lineage(element)
                     if (each, attribute) in self.targets), "")

    def redeclares(self, element: str, attribute: str, spelled: str = "") -> bool:
        """Whether the element, or one it derives from, declares the attribute, in any case, and an element above that
        one does too; where `spelled` is given, one of them spells it so."""
        name = attribute.lower()

        def declares(owner: str) -> bool:
            return any(each == owner and declared.lower() == name for each, declared in self.attributes)

        lineage = list(self._lineage(element))
        spellings = {declared for each, declared in self.attributes if each in lineage and declared.lower() == name}
        return sum(map(declares, lineage)) > 1 and (not spelled or spelled in spellings)

    def base_attribute(self, element: str, attribute: str, format: str = "") -> str:
        """The base attribute that the attribute stands for, in the saves of a format where that is given."""
        return self._declared(element, attribute, format)[0]

    def datatype(self, element: str, attribute: str) -> str:
        return self._declared(element, attribute)[1]


def _from_atfx(text: str, model: Model) -> None:
    escaped = _tag(text.split("<application_model>")[0], "escape_special_chars") == "true"

    def named(text: str, tag: str) -> str:
        name = _tag(text, tag)
        return _XML_ESCAPE.sub(lambda code: chr(int(code.group(1), 16)), name) if escaped else name

    for element in _XML_ELEMENT.finditer(text):
        body = element.group(1)
        name = named(body.split("<application_attribute>")[0].split("<relation_attribute>")[0], "name")
        model.bases.setdefault(name, _tag(body, "basetype").lower())
        if _tag(body, "inherits_from"):
            model.parents[name] = named(body, "inherits_from")
        for attribute in _XML_ATTRIBUTE.finditer(body):
            part = attribute.group(1)
            model.declare(name, named(part, "name"), (_tag(part, "base_attribute") or _tag(part, "base_relation")).lower(),
                          _tag(part, "datatype").upper())
            model.in_atfx.add((name, named(part, "name")))


def _from_atf(text: str, model: Model) -> None:
    for element in _ATF_ELEMENT.finditer(text):
        name, parent = (_ATF_ESCAPE.sub(r"\1", element.group(index)) for index in (1, 2))
        if not parent.lower().startswith("ao"):
            model.parents.setdefault(name, parent)
        model.bases.setdefault(name, parent.lower())
        for attribute in _ATF_ATTRIBUTE.finditer(element.group(3)):
            rest = attribute.group(2)
            base = re.search(r"BASEATTR\s+(\w+)", rest)
            datatype = re.search(r"DATATYPE\s+(\w+)", rest)
            declared = _ATF_ESCAPE.sub(r"\1", attribute.group(1))
            model.declare(name, declared, base.group(1).lower() if base else "",
                          datatype.group(1).upper() if datatype else "")
            if datatype:
                model.atf_types.setdefault((name, declared), datatype.group(1).upper())
            if target := _ATF_REFERENCE.search(rest):
                model.targets.setdefault((name, _ATF_ESCAPE.sub(r"\1", attribute.group(1))),
                                         _ATF_ESCAPE.sub(r"\1", target.group(1)))
    if not model.atf_order:
        for found in _ATF_INSTANCE.finditer(text):
            model.atf_order.setdefault(_ATF_ESCAPE.sub(r"\1", found.group(1)), len(model.atf_order))


def read(saves: list[pathlib.Path]) -> Model:
    model = Model()
    for path in saves:
        if not path.is_file():
            continue
        text = path.read_bytes().decode("utf-8" if path.suffix == ".atfx" else "cp1252", errors="replace")
        (_from_atfx if path.suffix == ".atfx" else _from_atf)(text, model)
    return model
