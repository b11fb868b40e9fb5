"""ATF classic files: a drawn application model, its instances, and the files around them.

Each input is one `.atf` (or `.atm`) file in Windows-1252 with elements derived from base elements and from each
other, attributes of every declared type, item lists, references by id and by name, and now and then an included
file, a component file of raw values or a base schema `asam19.exp` in the working folder. Most inputs are valid, some
are odd but legal (other spellings, comments and blanks in every gap, repeated or missing ids), and a few are damaged.
"""

import pathlib
import struct

from . import grown, scaled

NAME = "atf"

# The base elements that a drawn element derives from, each with the base attributes it can map: a value attribute
# by its type, a relation by the base element it reaches.
BASE_ELEMENTS = {
    "AoTest": {"children": "AoSubTest"},
    "AoSubTest": {"parent_test": "AoTest", "children": "AoSubTest"},
    "AoMeasurement": {"test": "AoSubTest", "measurement_quantities": "AoMeasurementQuantity",
                      "submatrices": "AoSubmatrix", "measurement_begin": "DT_DATE", "measurement_end": "DT_DATE"},
    "AoMeasurementQuantity": {"measurement": "AoMeasurement", "unit": "AoUnit", "quantity": "AoQuantity",
                              "local_columns": "AoLocalColumn", "datatype": "datatype", "rank": "DT_LONG",
                              "minimum": "DT_DOUBLE", "interpolation": "interpolation_enum"},
    "AoSubmatrix": {"measurement": "AoMeasurement", "number_of_rows": "DT_LONG", "local_columns": "AoLocalColumn"},
    "AoLocalColumn": {"measurement_quantity": "AoMeasurementQuantity", "submatrix": "AoSubmatrix",
                      "independent": "DT_SHORT", "global_flag": "DT_SHORT", "values": "values",
                      "sequence_representation": "seq_rep_enum", "raw_datatype": "datatype"},
    "AoUnit": {"factor": "DT_DOUBLE", "offset": "DT_DOUBLE", "phys_dimension": "AoPhysicalDimension"},
    "AoQuantity": {"quantity_classification": "quantity_class_enum", "default_unit": "AoUnit",
                   "default_mq_name": "DT_STRING", "default_datatype": "datatype"},
    "AoPhysicalDimension": {"length_exp": "DT_LONG", "mass_exp": "DT_LONG", "time_exp": "DT_LONG"},
    "AoAny": {"parent": "AoAny", "children": "AoAny"},
    "AoUnitUnderTest": {"children": "AoUnitUnderTestPart"},
    "AoUnitUnderTestPart": {"parent_unit_under_test": "AoUnitUnderTest", "children": "AoUnitUnderTestPart"},
    "AoLog": {"date": "DT_DATE", "parent": "AoLog"},
    "AoParameterSet": {"parameters": "AoParameter"},
    "AoParameter": {"pvalue": "DT_STRING", "parameter_set": "AoParameterSet", "parameter_datatype": "datatype"},
}

# The base relations to a parent, whose inverse is the parent's list of children.
PARENT_RELATIONS = {"AoSubTest": "parent_test", "AoAny": "parent", "AoLog": "parent", "AoMeasurement": "test",
                    "AoUnitUnderTestPart": "parent_unit_under_test"}

# Attributes that every element has through its base.
COMMON_BASE_ATTRIBUTES = {"version": "DT_STRING", "description": "DT_STRING", "version_date": "DT_DATE",
                          "mime_type": "DT_STRING", "external_references": "DT_STRING"}

# The items of the base model's enumerations, as a list may repeat them in other case or order.
BASE_ENUMERATIONS = {
    "datatype": ["DT_UNKNOWN", "DT_STRING", "DT_SHORT", "DT_FLOAT", "DT_BOOLEAN", "DT_BYTE", "DT_LONG", "DT_DOUBLE",
                 "DT_LONGLONG", "DT_ID", "DT_DATE", "DT_BYTESTR", "DT_BLOB", "DT_COMPLEX", "DT_DCOMPLEX", "DT_ENUM"],
    "interpolation_enum": ["no_interpolation", "linear_interpolation", "application_specific"],
    "seq_rep_enum": ["explicit", "implicit_constant", "implicit_linear", "implicit_saw", "raw_linear",
                     "raw_polynomial", "formula", "external_component", "raw_linear_external",
                     "raw_polynomial_external", "raw_linear_calibrated", "raw_linear_calibrated_external"],
    "quantity_class_enum": ["measured", "state"],
    "aetavbinaryobjectlocation": ["external", "internal"],
}

VALUE_TYPES = ["DT_STRING", "DT_LONG", "DT_LONGLONG", "DT_SHORT", "DT_BYTE", "DT_DOUBLE", "DT_FLOAT", "DT_DATE",
               "DT_BOOLEAN", "DT_COMPLEX", "DT_DCOMPLEX", "DT_BYTESTR", "DT_BLOB", "DT_EXTERNALREFERENCE",
               "DT_UNKNOWN", "BIT", "IEEEFLOAT4", "IEEEFLOAT8"]

WORDS = ["engine", "rpm", "torque", "oil", "Temp", "brake", "run", "bench", "Prüfung", "Straße", "axle", "x", "Q",
         "naïve", "door", "Wheel", "µs", "flow"]

# Type names that give an attribute no type.
UNTYPED = {"DT_UNKNOWN", "BIT", "IEEEFLOAT4", "IEEEFLOAT8"}

# Words that the scanner takes for keywords or type names, which a name must not be.
KEYWORDS = {"FILES", "ENDFILES", "COMPONENT", "ENDCOMPONENT", "APPLELEM", "BASETYPE", "APPLATTR", "BASEATTR",
            "BASEREF", "DATATYPE", "REF_TYPE", "REFTYPE", "UNDEFINED", "TRUE", "FALSE", "REFERENCE", "REF_TO",
            "CARDINALITY", "MANY", "ENDAPPLELEM", "ENDINSTELEM", "INIOFFSET", "BLOCKSIZE", "VALPERBLOCK",
            "VALOFFSETS", "INSTELEM", "INCLUDE", "ATF_FILE", "ATF_END", "NAN", "NaN", "INFINITY", "Infinity",
            *VALUE_TYPES, "DT_ENUM"}

CODE_PAGE = "cp1252"

UPPER_KEYWORDS = {word.upper() for word in KEYWORDS}


def ascii_upper(text):
    """The text with its ASCII letters in upper case, as the reader compares names; other letters stay."""
    return "".join(c.upper() if c.isascii() else c for c in text)


def ascii_lower(text):
    """The text with its ASCII letters in lower case."""
    return "".join(c.lower() if c.isascii() else c for c in text)


# --- Small texts -------------------------------------------------------------------------------------------------

def chance(rng, share):
    """True in about `share` of the draws."""
    return rng.random() < share


def gap(rng, odd):
    """Blanks, and in odd files comments, line breaks, tabs, form feeds and vertical tabs, between two tokens."""
    if not odd or chance(rng, 0.6):
        return " "
    return rng.choice([" \t", "\n  ", "\x0b", "\x0c ", " /* note */ ", " // line\n", "\t/* a * b **/ ", "\n\n",
                       " /**/ ", "  //\n\t"])


def sep(rng, odd):
    """A separator of the grammar: blanks, or a comma with blanks around it."""
    return rng.choice([",", ", ", " ,", gap(rng, odd)]) if chance(rng, 0.5) else gap(rng, odd)


def ident(rng, used, long_names, role="Attr"):
    """A fresh name that no other name of the file has in any case. Most are the role and a number, which the
    comparison masks, so that one cause met in many files reads alike; the others are words of every kind."""
    while True:
        if chance(rng, 0.7):
            name = f"{role}{rng.randrange(1000)}"
            if name.upper() not in used:
                used.add(name.upper())
                return name
            continue
        word = rng.choice(WORDS)
        name = ascii_upper(word[:1]) + word[1:] if chance(rng, 0.5) else word
        if chance(rng, 0.3):
            # A backslash lets punctuation into a name.
            name += rng.choice(["_", "_", "\\-", "\\ "]) + rng.choice(WORDS)
        if chance(rng, 0.4):
            name += str(rng.randrange(100))
        if long_names and chance(rng, 0.3):
            letters = "abcdefghijklmnopqrstuvwxyz_0123456789"
            name += "_" + "".join(rng.choice(letters) for _ in range(rng.randrange(40, 240)))
        if name.upper() in UPPER_KEYWORDS or name.upper().startswith("AO"):
            continue
        if name.upper() not in used:
            used.add(name.upper())
            return name


def spell(rng, name, odd):
    """The name as a reference may write it: names ignore the case of ASCII letters."""
    if not odd:
        return name
    choice = rng.randrange(3)
    if choice == 0:
        return ascii_upper(name)
    if choice == 1:
        return ascii_lower(name)
    return name


def string_literal(rng, odd, size=1):
    """A quoted text, with doubled quotes, escapes and line breaks in odd files."""
    pieces = [rng.choice(WORDS) for _ in range(grown(rng, 1, 3, size))]
    text = " ".join(pieces)
    if odd:
        text += rng.choice(["", '""', '\\"', "\\<ue>ber", "\\0xE9t\\0X41", "a\\-b", "\\\\", "\n", "semi;colon",
                            "/* not a comment */", "é€", "x\\<zz>y", "\x0b"])
    return '"' + text + '"'


def time_text(rng):
    """A time as the reader takes it: up to 23 digits, and the odd shapes around them."""
    year = rng.choice([rng.randrange(1900, 2100), rng.randrange(0, 10000), 9999, 0, 1, 1970])
    digits = f"{year:04d}{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}{rng.randrange(24):02d}" \
             f"{rng.randrange(60):02d}{rng.randrange(60):02d}{rng.randrange(10 ** 9):09d}"
    shape = rng.randrange(13)
    if shape < 6:
        return digits[:rng.choice([4, 6, 8, 10, 12, 14, 15, 17, 20, 23])]
    if shape == 12:
        return carrying_time(rng)
    return rng.choice([
        "", "0", "99991232", "99991231235960", "20261399", "20260230", "2026013225", "-2026", " 2026",
        "2026-03-12", "20260312094230250123456789", "abcd", "20260312 094230", "00000000000000",
        digits + "1", "1" * 23,
    ])


def sound_time(rng):
    """A time of the years that every format holds, to the nanosecond."""
    return f"{rng.randrange(1950, 2040)}{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}{rng.randrange(24):02d}" \
           f"{rng.randrange(60):02d}{rng.randrange(60):02d}{rng.randrange(10 ** 9):09d}"


def carrying_time(rng):
    """A time with more digits of the fraction than a pattern of microseconds holds, which round up into the next
    second, day, year, or beyond the last year."""
    year = rng.choice([rng.randrange(1900, 2100), 1969, 9999])
    date = "1231" if chance(rng, 0.5) else f"{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}"
    clock = "235959" if chance(rng, 0.6) else f"{rng.randrange(24):02d}{rng.randrange(60):02d}59"
    fraction = "999999" + str(rng.randint(5, 9)) + "".join(str(rng.randrange(10)) for _ in range(rng.randrange(3)))
    return f"{year:04d}{date}{clock}{fraction}"


def integer_literal(rng, odd):
    """An integer in the spellings the scanner takes."""
    value = rng.choice([0, 1, -1, 7, 42, 255, 256, 32767, 70000, -1234567890, 2 ** 31 - 1, -2 ** 31, 2 ** 40,
                        rng.randrange(-1000, 1000)])
    if odd and chance(rng, 0.2):
        return rng.choice([f"0x{abs(value):X}", f"+{abs(value)}", "9223372036854775807", "99999999999999999999",
                           "0X1f", "TRUE", "FALSE", "'A'", "'0x41'", "'\\0x42'", "'é'"])
    return str(value)


def real_literal(rng, odd):
    """A real in the spellings the scanner takes."""
    plain = rng.choice(["1.5", "-0.25", "3.", ".5", "0.0", "-0.0", "1e3", "1.5E-7", "2.5e+10", "1.7976931348623157e308",
                        "4.9e-324", "3.4028236e38", "123456789.123456789", "7"])
    if odd and chance(rng, 0.3):
        return rng.choice(["1.5D3", "2d-2", "0x1E+5", "1.5E0x10", "NaN", "NAN", "-INFINITY", "+Infinity", "+NAN",
                           "INFINITY", "UNDEFINED", "-1234567890", "1E400", "-1e-400"])
    return plain


# --- The model ---------------------------------------------------------------------------------------------------

def draw_item_list(rng, odd, earlier):
    """Items of a list: own ones, those of a base enumeration in other case or order, or those of an earlier list of
    the file; now and then with an empty piece, which counts as an item when lists are matched."""
    ends_empty = chance(rng, 0.25)
    if earlier and chance(rng, 0.5):
        items, earlier_ends_empty = rng.choice(earlier)
        items = [rng.choice([str.upper, str.lower, str])(item) for item in items]
        ends_empty = earlier_ends_empty != chance(rng, 0.7)
    elif chance(rng, 0.5):
        items = list(rng.choice(list(BASE_ENUMERATIONS.values())))
        if chance(rng, 0.3):
            rng.shuffle(items)
        if chance(rng, 0.5):
            items = [rng.choice([str.upper, str.lower, str.title, str])(item) for item in items]
    else:
        items = []
        for _ in range(rng.randrange(1, 6)):
            item = rng.choice(["red", "green", "blue", "on", "off", "Low", "HIGH", "a", "b", "c", "PASSED", "x1"])
            if item.upper() not in {i.upper() for i in items}:
                items.append(item)
    earlier.append((items, ends_empty))
    pieces = list(items) + ([""] if ends_empty else [])
    if odd and chance(rng, 0.1):
        pieces.insert(rng.randrange(len(pieces) + 1), "")
    return items, pieces


def item_list_text(rng, pieces, odd):
    """The bracketed list as a declaration writes it."""
    join = rng.choice([",", ", ", " , ", ",\n    "]) if odd else ", "
    inner = join.join(pieces)
    if odd and chance(rng, 0.2):
        inner = " " + inner + "\t"
    return "[" + inner + "]"


def new_element(rng, used, long_names, root, parent=None, family=False):
    """An element without attributes yet, derived from the base element `root` or from the element `parent`."""
    return {"name": ident(rng, used, long_names, "Elem"), "base": parent["name"] if parent else root, "root": root,
            "parent": parent, "attrs": [], "derived": parent is not None, "family": family}


def draw_chain(rng, used, long_names, roots):
    """An element and three or four generations derived from it, each from the one before."""
    chain = [new_element(rng, used, long_names, rng.choice(roots))]
    for _ in range(rng.randint(2, 3)):
        chain.append(new_element(rng, used, long_names, chain[0]["root"], chain[-1]))
    return chain


def draw_model(rng, used, odd, long_names, roots):
    """Elements derived from the base elements `roots` and from each other, with their attributes."""
    elements = []
    for _ in range(rng.randrange(1, 6)):
        if elements and chance(rng, 0.35):
            parent = rng.choice(elements)
            elements.append(new_element(rng, used, long_names, parent["root"], parent))
        else:
            elements.append(new_element(rng, used, long_names, rng.choice(roots)))
    if chance(rng, 0.2):
        # A parent element whose relation to its parent has an inverse, and one derived from it.
        root = rng.choice([name for name in sorted(PARENT_RELATIONS) if name in roots])
        parent = new_element(rng, used, long_names, root, family=True)
        child = new_element(rng, used, long_names, root, parent, family=True)
        elements[rng.randrange(len(elements) + 1):0] = [parent, child]
    if chance(rng, 0.12):
        elements[rng.randrange(len(elements) + 1):0] = draw_chain(rng, used, long_names, roots)
    lists = []
    for element in elements:
        draw_attributes(rng, element, elements, used, odd, long_names, lists)
    return elements


# The types of an element's id, and those that fewer ids have, alone or as a list.
ID_TYPES = [None, "DT_LONG", "DT_LONGLONG", "DT_LONG", None, "DT_STRING", "DT_DOUBLE"]
RARE_ID_TYPES = ["DT_SHORT", "DT_FLOAT", "DT_BYTE", "DT_LONGLONG", "DT_STRING", "DT_LONG"]


def id_attribute(rng, used):
    """The attribute of an element's id, of a drawn type, or now and then a list."""
    many = False
    if chance(rng, 0.85):
        id_type = rng.choice(ID_TYPES)
    else:
        id_type, many = rng.choice(RARE_ID_TYPES), chance(rng, 0.5)
    return {"name": rng.choice(["Id", "ID", "id", "Key", ident(rng, used, False)]), "base": "id",
            "type": id_type or "DT_LONGLONG", "written_type": id_type, "kind": "id", "many": many}


def inherited_attributes(element):
    """The attributes that the element has from the elements it derives from, nearest first."""
    attrs = []
    parent = element.get("parent")
    while parent:
        attrs += parent["attrs"]
        parent = parent.get("parent")
    return attrs


def redeclaration(rng, element, elements):
    """An attribute that declares a name again which the element inherits: in another case, as a value of another
    type, as a relation where the parent has a value or a value where it has a relation, or named like the base
    attribute that an inherited one maps. Answers None for an element that inherits nothing."""
    inherited = inherited_attributes(element)
    if not inherited:
        return None
    source = rng.choice(inherited)
    if source.get("base") and source["base"].upper() != source["name"].upper() and chance(rng, 0.3):
        name = source["base"]
    else:
        name = rng.choice([source["name"], ascii_upper(source["name"]), ascii_lower(source["name"])])
    if chance(rng, 0.6 if source["kind"] == "ref" else 0.3):
        value_type = rng.choice([t for t in VALUE_TYPES if t not in UNTYPED])
        return {"name": name, "base": None, "type": value_type, "kind": "value", "written_type": value_type,
                "many": chance(rng, 0.3), "redeclares": source}
    if source["kind"] == "ref" or chance(rng, 0.5):
        return {"name": name, "base": None, "kind": "ref", "target": rng.choice(elements)["name"],
                "base_target": None, "many": chance(rng, 0.4), "redeclares": source}
    value_type = source.get("type") if source["kind"] == "value" and chance(rng, 0.3) else rng.choice(VALUE_TYPES)
    return {"name": name, "base": None, "type": value_type, "kind": "value", "written_type": value_type,
            "many": not source.get("many") if chance(rng, 0.5) else source.get("many"), "redeclares": source}


def named_like_base(rng, element):
    """An own attribute, of a drawn type, named like a base attribute that the element does not map."""
    mapped = {attr.get("base") for attr in element["attrs"] + inherited_attributes(element)}
    candidates = ["id", "name", *COMMON_BASE_ATTRIBUTES, *BASE_ELEMENTS[element["root"]]]
    name = rng.choice([candidate for candidate in candidates if candidate not in mapped] or ["id"])
    value_type = rng.choice(["DT_LONG", "DT_STRING", "DT_SHORT", "DT_DOUBLE", "DT_LONGLONG"])
    return {"name": rng.choice([name, name.title()]), "base": None, "type": value_type, "kind": "value",
            "written_type": value_type, "many": chance(rng, 0.2)}


def add_unless_taken(attrs, names, attr):
    """Adds the attribute unless there is none or the element has its name already."""
    if attr and attr["name"].upper() not in names:
        names.add(attr["name"].upper())
        attrs.append(attr)


def draw_attributes(rng, element, elements, used, odd, long_names, lists):
    """The attributes of one element: its id and name, base attributes, own values, item lists and relations."""
    attrs = element["attrs"]
    family = element.get("family", False)
    if not family and chance(rng, 0.04):
        # An element with an id alone.
        attrs.append(id_attribute(rng, used))
        return
    if not element["derived"] or chance(rng, 0.7):
        if family or chance(rng, 0.9):
            attrs.append(id_attribute(rng, used))
        if chance(rng, 0.8):
            attrs.append({"name": rng.choice(["Name", "name", "Title"]), "base": "name", "type": "DT_STRING",
                          "written_type": rng.choice([None, "DT_STRING"]), "kind": "value"})
    names = {a["name"].upper() for a in attrs}

    def fresh(candidate=None):
        name = candidate or ident(rng, used, long_names)
        if name.upper() in names:
            name = ident(rng, used, long_names)
        names.add(name.upper())
        return name

    base_attrs = dict(BASE_ELEMENTS[element["root"]])
    if family:
        # The parent's list of children is the inverse that the reader makes.
        base_attrs.pop("children", None)
    parent_relation = PARENT_RELATIONS.get(element["root"])
    if parent_relation and not element["derived"] and (family or chance(rng, 0.5)):
        # A relation to the parent by its base attribute alone, whose inverse the reader makes.
        attrs.append({"name": fresh(rng.choice(["Owner", "Parent", None])), "base": parent_relation, "kind": "ref",
                      "target": None, "base_target": base_attrs[parent_relation], "many": False})
    for base_attr, meaning in rng.sample(sorted(base_attrs.items()), k=min(len(base_attrs), rng.randrange(0, 4))):
        if base_attr in {a.get("base") for a in attrs}:
            continue
        name = fresh(rng.choice([base_attr.title().replace("_", ""), base_attr, None]))
        if meaning in BASE_ELEMENTS:
            targets = [e["name"] for e in elements if e["root"] == meaning]
            target = rng.choice(targets + [None, meaning]) if targets else rng.choice([None, meaning])
            if chance(rng, 0.05):
                # A target of another base kind.
                target = rng.choice(elements)["name"]
            attrs.append({"name": name, "base": base_attr, "kind": "ref", "target": target,
                          "base_target": meaning, "many": chance(rng, 0.4)})
        elif meaning in BASE_ENUMERATIONS:
            written = rng.choice([None, "DT_ENUM", "DT_ENUM list"])
            attrs.append({"name": name, "base": base_attr, "kind": "enum", "items": BASE_ENUMERATIONS[meaning],
                          "written": written})
        elif meaning == "values":
            attrs.append({"name": name, "base": base_attr, "kind": "values",
                          "written_type": rng.choice([None, "DT_UNKNOWN"])})
        else:
            attrs.append({"name": name, "base": base_attr, "type": meaning, "kind": "value",
                          "written_type": rng.choice([None, meaning])})
    if chance(rng, 0.3):
        base_attr, value_type = rng.choice(sorted(COMMON_BASE_ATTRIBUTES.items()))
        attrs.append({"name": fresh(), "base": base_attr, "type": value_type, "kind": "value",
                      "written_type": rng.choice([None, value_type]), "many": base_attr == "external_references"})
    if element["derived"] and chance(rng, 0.3):
        add_unless_taken(attrs, names, redeclaration(rng, element, elements))
    if chance(rng, 0.1):
        add_unless_taken(attrs, names, named_like_base(rng, element))
    if element["derived"] and (family or chance(rng, 0.6)):
        # An own attribute named like an inverse that the base relations make.
        own = "children" if family else rng.choice(["children", "Children", "measurement_quantities",
                                                     "submatrices", "local_columns", "parent"])
        if own.upper() not in names:
            names.add(own.upper())
            attrs.append({"name": own, "base": None, "type": rng.choice(["DT_STRING", "DT_LONG"]), "kind": "value",
                          "written_type": None})
    for _ in range(rng.randrange(0, 4)):
        value_type = rng.choice(VALUE_TYPES)
        attrs.append({"name": fresh(), "base": None, "type": value_type, "kind": "value", "written_type": value_type,
                      "many": chance(rng, 0.3)})
    for _ in range(rng.randrange(0, 3)):
        items, pieces = draw_item_list(rng, odd, lists)
        attrs.append({"name": fresh(), "base": None, "kind": "enum", "items": items, "pieces": pieces,
                      "written": "DT_ENUM list" if chance(rng, 0.9) else rng.choice(["DT_STRING list", "DT_ENUM"])})
    if chance(rng, 0.6):
        target = rng.choice(elements)["name"]
        if chance(rng, 0.15):
            target = rng.choice(list(BASE_ELEMENTS) + ["Missing" + str(rng.randrange(9))])
        attrs.append({"name": fresh(), "base": None, "kind": "ref", "target": target, "base_target": None,
                      "many": chance(rng, 0.5)})
    rng.shuffle(attrs)
    if not attrs:
        attrs.append({"name": fresh(), "base": None, "type": "DT_LONG", "kind": "value", "written_type": "DT_LONG"})


def attribute_text(rng, attr, odd):
    """One attribute statement, without its semicolon."""
    keyword = "REFERENCE" if odd and attr["kind"] == "ref" and chance(rng, 0.2) else "APPLATTR"
    text = f"{keyword} {attr['name']}"
    typed = ""
    kind = attr["kind"]
    if kind == "ref":
        if attr.get("target"):
            typed = f"REF_TO {spell(rng, attr['target'], odd)}"
    elif kind == "enum":
        written = attr["written"]
        if written and written.endswith("list"):
            pieces = attr.get("pieces") or attr["items"]
            typed = f"DATATYPE {written.split()[0]} {item_list_text(rng, pieces, odd)}"
        elif written:
            typed = f"DATATYPE {written}"
    elif attr.get("written_type"):
        typed = f"DATATYPE {attr['written_type']}"
    if attr.get("base"):
        base = attr["base"]
        base_word = "BASEREF" if odd and kind == "ref" and chance(rng, 0.3) else "BASEATTR"
        text += f"{sep(rng, odd)}{base_word} {base}"
        if not typed:
            return text
    if not typed:
        typed = "DATATYPE DT_STRING"
    text += sep(rng, odd) + typed
    if attr.get("many") or (kind == "ref" and chance(rng, 0.3)):
        upper = "MANY" if attr.get("many") else "1"
        text += f"{rng.choice([',', ', '])}CARDINALITY {rng.choice(['0', '1'])}{rng.choice([',', ', '])}{upper}"
    return text


def element_text(rng, element, odd):
    """The declaration of one element."""
    lines = [f"APPLELEM {element['name']}{sep(rng, odd)}BASETYPE {spell(rng, element['base'], odd)}\n"]
    for attr in element["attrs"]:
        end = rng.choice([";", ";", " ;"]) + gap(rng, odd).rstrip(" ")
        lines.append("  " + attribute_text(rng, attr, odd) + end + "\n")
    lines.append("ENDAPPLELEM;\n")
    return "".join(lines)


# --- The instances -----------------------------------------------------------------------------------------------

def draw_instances(rng, elements, odd, size):
    """Instances of each element, with their ids and names; ids repeat or go missing now and then."""
    instances = []
    next_id = rng.choice([1, 1, 10, 100])
    for element in elements:
        for _ in range(grown(rng, 0, 3, size)):
            instance = {"element": element, "id": next_id, "name": rng.choice(WORDS) + str(rng.randrange(10))}
            if odd and chance(rng, 0.15):
                instance["id"] = rng.choice([None, rng.choice(instances)["id"] if instances else 1, 0, -5])
            else:
                next_id += rng.choice([1, 1, 2, 7])
            instances.append(instance)
    if odd and chance(rng, 0.3):
        rng.shuffle(instances)
    return instances


def has_id(element):
    """Whether the element's instances hold numeric ids, by which a reference finds them."""
    return any(attr["kind"] == "id" and attr.get("written_type") != "DT_STRING" for attr in element["attrs"])


def has_name(element):
    """Whether the element's instances hold their names, by which a reference finds them."""
    return any(attr.get("base") == "name" for attr in element["attrs"])


def reference_values(rng, attr, instance, instances, odd, size):
    """Values of a relation: ids, names, and ids of the element that `REF_TYPE` names. A relation without a target
    of its own refers mostly to instances of its base target, or of its own family."""
    target = attr.get("target") or attr.get("base_target")
    candidates = [i for i in instances if i["element"]["name"] == target]
    if not candidates and target in BASE_ELEMENTS:
        candidates = [i for i in instances if i["element"]["root"] == target]
    if not candidates and attr.get("base") in PARENT_RELATIONS.values():
        candidates = [i for i in instances if i["element"]["root"] == instance["element"]["root"]]
    if not candidates and not (odd and chance(rng, 0.3)):
        return []
    values = []
    for _ in range(scaled(rng, 1, 3, size) if attr.get("many") else 1):
        pick = rng.choice(candidates) if candidates else None
        form = rng.randrange(10)
        by_id = pick is not None and pick["id"] is not None and has_id(pick["element"])
        by_name = pick is not None and has_name(pick["element"])
        if (odd and form == 0) or not (by_id or by_name):
            values.append(str(rng.choice([999, 0, -1])) if chance(rng, 0.5) else string_literal(rng, odd))
        elif by_id and (form < 6 or not by_name):
            values.append(str(pick["id"]))
        elif form < 8 or not by_id:
            name = rng.choice([pick["name"], ascii_upper(pick["name"]), "new" + str(rng.randrange(5))])
            values.append('"' + name + '"')
        else:
            other = pick["element"]["name"] if chance(rng, 0.7) else pick["element"]["root"]
            keyword = "REFTYPE" if odd and chance(rng, 0.3) else "REF_TYPE"
            values.append(f"{keyword} {spell(rng, other, odd)}, {pick['id']}")
    return values


def enum_values(rng, attr, odd):
    """Values of an item list: item names in any case, numbers, and items that are none."""
    items = attr["items"]
    values = []
    for _ in range(rng.randrange(1, 3)):
        form = rng.randrange(8)
        if form < 3:
            item = rng.choice(items)
            values.append('"' + rng.choice([item, item.upper(), item.lower()]) + '"')
        elif form < 7 or not odd:
            values.append(str(rng.randrange(len(items))))
        else:
            values.append(rng.choice(['"none_such"', str(len(items)), "-1"]))
    return values


def typed_values(rng, value_type, many, odd, size=1):
    """Values of a value attribute of a type, with the odd spellings and the neighbours of the type."""
    count = scaled(rng, 1, 4, size) if many else 1
    if odd and chance(rng, 0.1):
        count += 1
    values = []
    for _ in range(count):
        if odd and chance(rng, 0.08):
            values.append(rng.choice(["UNDEFINED", string_literal(rng, odd), real_literal(rng, odd), "[a, b]"]))
        elif value_type == "DT_DATE":
            # A list longer than those of size 1 holds sound times only, which every save can write.
            values.append('"' + (time_text(rng) if count <= 4 else sound_time(rng)) + '"')
        elif value_type in ("DT_STRING", "DT_EXTERNALREFERENCE"):
            values.append(string_literal(rng, odd, size))
        elif value_type in ("DT_DOUBLE", "DT_FLOAT", "DT_COMPLEX", "DT_DCOMPLEX", "IEEEFLOAT4", "IEEEFLOAT8"):
            values.append(real_literal(rng, odd) if chance(rng, 0.8) else integer_literal(rng, odd))
        elif value_type == "DT_BOOLEAN":
            values.append(rng.choice(["TRUE", "FALSE", "1", "0"]))
        else:
            values.append(integer_literal(rng, odd))
    return values


def column_values(rng, components, odd, size):
    """The values of a local column: a typed list, or values from a component file."""
    kind = rng.choice(["DT_FLOAT", "DT_DOUBLE", "DT_LONG", "DT_SHORT", "DT_STRING", "DT_DATE"])
    head = [] if odd and chance(rng, 0.05) else [f"DATATYPE {kind}"]
    # The component files hold doubles; other types read their bytes as they lie.
    numeric = {"DT_FLOAT": ("IEEEFLOAT4", 4), "DT_DOUBLE": ("IEEEFLOAT8", 8), "DT_LONG": ("DT_LONG", 4),
               "DT_SHORT": ("DT_SHORT", 2)}
    if components and kind in numeric and chance(rng, 0.5):
        name, count = rng.choice(components)
        type_name, size = numeric[kind]
        block = size * rng.choice([1, 2])
        per_block = block // size
        offsets = ", ".join(str(size * k) for k in range(per_block))
        declared = rng.choice([0, count, count // 2, count + 3])
        return head + [f"COMPONENT {name}, {type_name} {declared}, INIOFFSET {rng.choice([0, 0, 4])}, "
                       f"BLOCKSIZE {block}, VALPERBLOCK {per_block}, VALOFFSETS {offsets} ENDCOMPONENT"]
    return head + typed_values(rng, kind, True, odd, size)


def assignment_values(rng, attr, instance, instances, components, odd, size):
    """The values of one attribute of an instance, as the text after `=`."""
    kind = attr["kind"]
    if kind == "id":
        ident_value = instance["id"]
        # An instance without an id, assigned through an attribute that another declares again as the id.
        if ident_value is None:
            return ["UNDEFINED"]
        values = [f'"{ident_value}"' if attr.get("written_type") == "DT_STRING" or (odd and chance(rng, 0.1))
                  else str(ident_value)]
        if attr.get("many"):
            # A list of ids, such as 22, 1.
            values.append(str(rng.choice([1, 22, ident_value + 1])))
        return values
    if kind == "ref":
        return reference_values(rng, attr, instance, instances, odd, size)
    if kind == "enum":
        return enum_values(rng, attr, odd)
    if kind == "values":
        return column_values(rng, components, odd, size)
    if attr.get("base") == "name":
        return ['"' + instance["name"] + '"']
    value_type = attr.get("type") or "DT_STRING"
    if value_type in UNTYPED and chance(rng, 0.8):
        # An attribute without a type of its own takes its values with a type form first.
        value_type = rng.choice(["DT_LONG", "DT_DOUBLE", "DT_STRING"])
        return [f"DATATYPE {value_type}"] + typed_values(rng, value_type, attr.get("many"), odd, size)
    return typed_values(rng, value_type, attr.get("many"), odd, size)


def assigned_attributes(rng, element):
    """The attributes that an instance assigns: its element's own, and for some instances of a derived element also
    those it inherits and does not declare again."""
    attrs = list(element["attrs"])
    if element["derived"] and chance(rng, 0.4):
        names = {attr["name"].upper() for attr in attrs}
        for attr in inherited_attributes(element):
            if attr["name"].upper() not in names:
                names.add(attr["name"].upper())
                attrs.append(attr)
    return attrs


def instance_text(rng, instance, instances, components, odd, size):
    """One instance element; a value of an attribute declared again is now and then in the inherited form."""
    element = instance["element"]
    lines = [f"INSTELEM {spell(rng, element['name'], odd)}\n"]
    attrs = assigned_attributes(rng, element)
    if odd:
        rng.shuffle(attrs)
    for attr in attrs:
        if attr["kind"] == "id" and instance["id"] is None:
            continue
        if chance(rng, 0.15) and attr["kind"] != "id" and attr.get("base") != "name":
            continue
        if chance(rng, 0.05):
            lines.append(f"  {spell(rng, attr['name'], odd)} = {rng.choice(['', 'UNDEFINED'])};\n")
            continue
        form = attr["redeclares"] if attr.get("redeclares") and chance(rng, 0.3) else attr
        values = assignment_values(rng, form, instance, instances, components, odd, size)
        if not values:
            continue
        lines.append(f"  {spell(rng, attr['name'], odd)}{rng.choice(['=', ' = ', ' =', '= '])}"
                     + sep_join(rng, values, odd) + ";\n")
    if chance(rng, 0.2):
        # An attribute that the element does not declare.
        value_type = rng.choice(["DT_STRING", "DT_LONG", "DT_DOUBLE", "DT_DATE", "DT_SHORT", "DT_LONGLONG", None])
        head = [f"DATATYPE {value_type}"] if value_type else []
        lines.append(f"  Note{rng.randrange(3)} = " + sep_join(rng, head + typed_values(rng, value_type or "DT_LONG",
                                                                                         False, odd), odd) + ";\n")
    if len(lines) == 1:
        lines.append(f"  Extra = DATATYPE DT_LONG, {rng.randrange(9)};\n")
    lines.append("ENDINSTELEM;\n")
    return "".join(lines)


def sep_join(rng, values, odd):
    """Values joined by separators."""
    return "".join((sep(rng, odd) if position else "") + value for position, value in enumerate(values))


# --- Files around the ATF file -----------------------------------------------------------------------------------

def write_components(rng, folder, odd, size):
    """Component files of raw little-endian values; some are declared but missing. Answers declarations and names."""
    declarations, usable = [], []
    for number in range(rng.randrange(0, 3)):
        name = f"raw{number}"
        file_name = f"x_{number}.bin"
        count = scaled(rng, 1, 19, size)
        if not (odd and chance(rng, 0.2)):
            data = b"".join(struct.pack("<d", rng.uniform(-1e3, 1e3)) for _ in range(count))
            (folder / file_name).write_bytes(data)
        declarations.append((name, file_name))
        usable.append((name, count))
    return declarations, usable


# The base elements of the base schema that a file may bring along.
SCHEMA_ROOTS = ["AoAny", "AoTest"]


def write_base_schema(rng, folder, shape):
    """A base schema `asam19.exp` in the working folder: valid, damaged, without a base model, or a folder."""
    path = folder / "asam19.exp"
    if shape == "folder":
        path.mkdir()
        return
    valid = ("SCHEMA asam;\n"
             "TYPE t_date = STRING; END_TYPE;\n"
             "ENTITY asam_base_entity ABSTRACT SUPERTYPE OF (ONEOF(aoany, aotest));\n"
             "  name : STRING; id : INTEGER; version_date : OPTIONAL T_DATE;\nEND_ENTITY;\n"
             "ENTITY name_map; entity_name : STRING; alias_names : LIST [0:?] OF STRING; "
             "base_element_name : STRING; END_ENTITY;\n"
             "ENTITY aoany SUBTYPE OF (asam_base_entity); parent : OPTIONAL aoany; "
             "children : SET [0:?] OF aoany; END_ENTITY;\n"
             "ENTITY aotest SUBTYPE OF (asam_base_entity); children : SET [0:?] OF aoany; END_ENTITY;\n"
             "END_SCHEMA;\n")
    if shape == "damaged":
        text = valid[:rng.randrange(10, len(valid) - 5)] + rng.choice(["", " ENTITY ;", " ((( "])
    elif shape == "empty":
        text = "SCHEMA other;\nENTITY thing; size : INTEGER; END_ENTITY;\nEND_SCHEMA;\n"
    else:
        text = valid
    path.write_bytes(text.encode(CODE_PAGE))


def damage(rng, text):
    """A file that fails its read, or reads only partly: cut short, a stray byte, a word out of place."""
    where = rng.randrange(len(text))
    return rng.choice([
        text[:where],
        text[:where] + "." + text[where:],
        text.replace(";", "", 1),
        text.replace("ENDAPPLELEM;", "", 1),
        text[:where] + " abc = 1; " + text[where:],
        text.replace("ATF_FILE V1.4;", "ATF_FILE V2.0;", 1),
        text.replace("[", "[dup, dup, ", 1),
        text.replace("BASETYPE ", "BASETYPE NoSuch", 1),
    ])


# --- The whole file ----------------------------------------------------------------------------------------------

def make_input(rng, folder, size=1):
    """Writes one ATF classic file with what it includes and reads; answers its name and the options of its load."""
    folder = pathlib.Path(folder)
    odd = chance(rng, 0.35)
    long_names = odd and chance(rng, 0.2)
    used = set()
    schema = rng.choice(["valid", "damaged", "empty", "folder"]) if chance(rng, 0.08) else None
    elements = draw_model(rng, used, odd, long_names, SCHEMA_ROOTS if schema == "valid" else list(BASE_ELEMENTS))
    instances = draw_instances(rng, elements, odd, size)
    declarations, components = write_components(rng, folder, odd, size) if instances else ([], [])
    include = bool(instances) and chance(rng, 0.15)

    version = "V1.3" if odd and chance(rng, 0.15) else "V1.4"
    text = []
    if odd and chance(rng, 0.3):
        text.append(rng.choice(["// written by hand\n", "/* a\n remark */\n", "note before the frame\n", "\n\n"]))
    text.append(f"ATF_FILE {version};\n")
    if odd and chance(rng, 0.3):
        text.append("// " + rng.choice(WORDS) + "\n")
    body_instances = list(instances)
    included = []
    if include:
        # The file keeps one instance at least: a FILES section needs one.
        cut = rng.randrange(1, len(body_instances) + 1)
        included, body_instances = body_instances[cut:], body_instances[:cut]
        declarations.append(("inc", "x_part.atf"))
    if declarations:
        text.append("FILES\n" + "".join(f'  COMPONENT {name} = "{file_name}";\n' for name, file_name in declarations)
                    + "ENDFILES;\n")
    for element in elements:
        text.append(element_text(rng, element, odd))
    for instance in body_instances:
        text.append(instance_text(rng, instance, instances, components, odd, size))
    if include:
        part = "".join(instance_text(rng, instance, instances, components, odd, size) for instance in included)
        if odd and chance(rng, 0.2):
            # An include of the including file itself, which the reader refuses and logs.
            part += "INCLUDE inc;\n"
        if chance(rng, 0.85):
            (folder / "x_part.atf").write_bytes((" \n" + part).encode(CODE_PAGE, "replace"))
        text.append(f"INCLUDE {rng.choice(['inc', 'inc', 'INC', 'missing'])};\n")
    text.append("ATF_END;\n")
    if odd and chance(rng, 0.2):
        text.append("trailing words after the end\n")
    whole = "".join(text)
    if chance(rng, 0.06):
        whole = damage(rng, whole)
    if odd and chance(rng, 0.1):
        whole = whole.replace("\n", "\r\n")
    if schema:
        write_base_schema(rng, folder, schema)
    name = "x.atm" if chance(rng, 0.1) else "x.atf"
    (folder / name).write_bytes(whole.encode(CODE_PAGE, "replace"))
    return name, []


def make_case(rng, folder, size=1):
    """One ATF classic file, dumped with the reader's log; now and then listed, or saved again, mostly as ATF classic,
    and dumped."""
    name, options = make_input(rng, folder, size)
    steps = [["tavhost", "dump", name, "logfile=run.log", *options]]
    if chance(rng, 0.1):
        steps.append(["tavhost", "list", name, *options])
    if chance(rng, 0.25):
        save_options = [option for option in ("enumrepresentation=numeric", "writebasemodelenumstomodel=yes",
                                              "components=yes") if chance(rng, 0.3)]
        saved = "out.atf" if chance(rng, 0.85) else rng.choice(["out.atfx", "out.xatf"])
        steps.append(["tavhost", "convert", name, saved, *options, *save_options])
        steps.append(["tavhost", "dump", saved, "logfile=out.log"])
    return steps
