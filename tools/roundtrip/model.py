"""What the dump does not show of the model and the rules need: each element's base element, and each attribute's base
attribute and type. It is read from our own saves, whose spelling we know: the ATFX save first, then the ATF classic one."""

import html
import pathlib
import re

_XML_ELEMENT = re.compile(r"<application_element>(.*?)</application_element>", re.S)
_XML_ATTRIBUTE = re.compile(r"<(?:application|relation)_attribute>(.*?)</(?:application|relation)_attribute>", re.S)
_ATF_NAME = r"((?:\\.|[^\s,;\\])+)"
_ATF_ELEMENT = re.compile(rf"^APPLELEM\s+{_ATF_NAME}\s*,\s*BASETYPE\s+{_ATF_NAME}(.*?)^ENDAPPLELEM", re.S | re.M)
_ATF_ATTRIBUTE = re.compile(r"^\s*APPLATTR\s+([^,;]+?)\s*[,;](.*)$", re.M)


def _tag(text: str, name: str) -> str:
    found = re.search(rf"<{name}>(.*?)</{name}>", text, re.S)
    return html.unescape(found.group(1).strip()) if found else ""


class Model:
    """Elements by name: their base element, and their attributes' base attributes and types, all in lower case."""

    def __init__(self):
        self.bases: dict[str, str] = {}
        self.parents: dict[str, str] = {}
        self.attributes: dict[tuple[str, str], tuple[str, str]] = {}

    def _declared(self, element: str, attribute: str) -> tuple[str, str]:
        """The attribute as the element or the nearest element it derives from declares it."""
        seen = set()
        while element and element not in seen:
            if (element, attribute) in self.attributes:
                return self.attributes[(element, attribute)]
            seen.add(element)
            element = self.parents.get(element, "")
        return "", ""

    def declare(self, element: str, attribute: str, base: str, datatype: str) -> None:
        """What a later save tells fills in what an earlier one left out: ATFX gives a base attribute no type."""
        known_base, known_type = self.attributes.get((element, attribute), ("", ""))
        self.attributes[(element, attribute)] = (known_base or base, known_type or datatype)

    def id_datatype(self, element: str) -> str:
        """The type that the element, or the nearest element it derives from, gives its id."""
        seen = set()
        while element and element not in seen:
            for (owner, _), (base, datatype) in self.attributes.items():
                if owner == element and base == "id":
                    return datatype
            seen.add(element)
            element = self.parents.get(element, "")
        return ""

    def base_attribute(self, element: str, attribute: str) -> str:
        return self._declared(element, attribute)[0]

    def datatype(self, element: str, attribute: str) -> str:
        return self._declared(element, attribute)[1]


def _from_atfx(text: str, model: Model) -> None:
    for element in _XML_ELEMENT.finditer(text):
        body = element.group(1)
        name = _tag(body.split("<application_attribute>")[0].split("<relation_attribute>")[0], "name")
        model.bases.setdefault(name, _tag(body, "basetype").lower())
        if _tag(body, "inherits_from"):
            model.parents[name] = _tag(body, "inherits_from")
        for attribute in _XML_ATTRIBUTE.finditer(body):
            part = attribute.group(1)
            model.declare(name, _tag(part, "name"), (_tag(part, "base_attribute") or _tag(part, "base_relation")).lower(),
                          _tag(part, "datatype").upper())


def _atf_name(written: str) -> str:
    """A name as a save spells it: a backslash before a sign that a name cannot hold otherwise."""
    return re.sub(r"\\(.)", r"\1", written)


def _from_atf(text: str, model: Model) -> None:
    for element in _ATF_ELEMENT.finditer(text):
        name, base = _atf_name(element.group(1)), element.group(2)
        if not base.lower().startswith("ao"):
            model.parents.setdefault(name, _atf_name(base))
        model.bases.setdefault(name, base.lower())
        for attribute in _ATF_ATTRIBUTE.finditer(element.group(3)):
            rest = attribute.group(2)
            base = re.search(r"BASEATTR\s+(\w+)", rest)
            datatype = re.search(r"DATATYPE\s+(\w+)", rest)
            model.declare(name, _atf_name(attribute.group(1)), base.group(1).lower() if base else "",
                          datatype.group(1).upper() if datatype else "")


def read(saves: list[pathlib.Path]) -> Model:
    model = Model()
    for path in saves:
        if not path.is_file():
            continue
        text = path.read_bytes().decode("utf-8" if path.suffix == ".atfx" else "cp1252", errors="replace")
        (_from_atfx if path.suffix == ".atfx" else _from_atf)(text, model)
    return model
