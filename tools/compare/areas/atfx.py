"""ATFX documents for the comparison: a drawn application model, its instances with values of every kind the reader
takes, written with the XML forms that split or disguise a text, and loaded with the options that change how values
read.

Most documents are valid; some are odd but legal (unknown names, references that miss, numbers that are no numbers,
times that the pattern cannot read); a few are damaged (malformed XML, a missing section, a component file that is
missing or refused), so that the error paths are compared too. Elements derive from each other at several depths and
declare inherited names again; ids and attributes named like base attributes take types of their own.
"""

import os
import struct

from . import grown, scaled

NAME = "atfx"

DOCUMENT = "run.atfx"
SAVED = "saved.atfx"
# The other extension that chooses ATFX, for a share of the documents and of the saves.
OTHER_EXTENSION = ".xatf"
COMPONENT_FILE = "run.bin"

# Shares of the drawn documents, in percent.
DAMAGED_PERCENT = 6
XML_1_1_PERCENT = 35
ENTITY_DTD_PERCENT = 15
ESCAPE_NAMES_PERCENT = 30
VALIDATE_PERCENT = 10
NO_EXTERNAL_COMPONENTS_PERCENT = 10
TIMEFORMAT_PERCENT = 45
SAVE_PERCENT = 45
COMPONENTS_SAVE_PERCENT = 30
LIST_PERCENT = 10
UTF_16_PERCENT = 4
UTF_8_MARK_PERCENT = 3
MODEL_HOSTILE_PERCENT = 8
OTHER_EXTENSION_PERCENT = 8
ONLY_ID_PERCENT = 4
TYPED_ID_PERCENT = 10
NAMED_LIKE_BASE_PERCENT = 8
DEEP_INHERITANCE_PERCENT = 12
REDECLARATION_PERCENT = 35
INHERITED_FORM_PERCENT = 30
DERIVED_ID_PERCENT = 4
CARRYING_TIME_PERCENT = 8

MAX_INSTANCES = 3
MAX_LIST_VALUES = 6

# ---------------------------------------------------------------------------------------------------------------------
# The base model as the reader knows it: the value attributes and relations that a derived element may name.

COMMON_BASE_ATTRIBUTES = [
    ("id", "DT_LONGLONG"),
    ("name", "DT_STRING"),
    ("version", "DT_STRING"),
    ("description", "DT_STRING"),
    ("version_date", "DT_DATE"),
    ("mime_type", "DT_STRING"),
    ("external_references", "DS_EXTERNALREFERENCE"),
    ("objecttype", "DT_LONGLONG"),
]

DATATYPE_ITEMS = ["DT_UNKNOWN", "DT_STRING", "DT_SHORT", "DT_FLOAT", "DT_BOOLEAN", "DT_BYTE", "DT_LONG", "DT_DOUBLE",
                  "DT_LONGLONG", "DT_DATE", "DT_BYTESTR", "DT_COMPLEX", "DT_DCOMPLEX", "DT_ENUM"]
SEQUENCE_REPRESENTATIONS = ["explicit", "implicit_constant", "implicit_linear", "implicit_saw", "raw_linear",
                            "raw_polynomial", "formula", "external_component", "raw_linear_external",
                            "raw_polynomial_external", "raw_linear_calibrated", "raw_linear_calibrated_external"]
TYPESPECS = ["dt_boolean", "dt_byte", "dt_short", "dt_long", "dt_longlong", "ieeefloat4", "ieeefloat8",
             "dt_short_beo", "dt_long_beo", "dt_longlong_beo", "ieeefloat4_beo", "ieeefloat8_beo", "dt_string",
             "dt_bytestr", "dt_sbyte", "dt_ushort", "dt_ushort_beo", "dt_ulong", "dt_ulong_beo", "dt_blob",
             "dt_bytestr_beo", "dt_sbyte_flags_beo", "DT_DOUBLE", "nonsense"]
# Typespecs that only their names set apart, drawn more often than their share.
RARE_TYPESPECS = ["dt_blob", "dt_bytestr_beo", "dt_sbyte_flags_beo"]
RARE_TYPESPEC_PERCENT = 15
# Bytes of a value of each typespec in a component file, for the layouts drawn.
TYPESPEC_SIZES = {"dt_boolean": 1, "dt_byte": 1, "dt_sbyte": 1, "dt_blob": 1, "dt_bytestr_beo": 1,
                  "dt_sbyte_flags_beo": 1, "dt_short": 2, "dt_short_beo": 2, "dt_ushort": 2,
                  "dt_ushort_beo": 2, "dt_long": 4, "dt_long_beo": 4, "dt_ulong": 4, "dt_ulong_beo": 4,
                  "ieeefloat4": 4, "ieeefloat4_beo": 4, "dt_longlong": 8, "dt_longlong_beo": 8, "ieeefloat8": 8,
                  "ieeefloat8_beo": 8}

# Base enumerations, as an attribute type "enum:NAME".
BASE_ENUMERATIONS = {
    "datatype": DATATYPE_ITEMS,
    "seq_rep_enum": SEQUENCE_REPRESENTATIONS,
    "interpolation_enum": ["no_interpolation", "linear_interpolation", "application_specific"],
    "quantity_class_enum": ["measured", "state"],
    "typespec_enum": TYPESPECS[:-2],
}

# Base element: its own value attributes, and its relations (base relation, target base element, many).
BASE_ELEMENTS = {
    "AoTest": ([], [("children", ("AoSubTest", "AoMeasurement"), True)]),
    "AoSubTest": ([], [("parent_test", ("AoTest", "AoSubTest"), False),
                       ("children", ("AoSubTest", "AoMeasurement"), True)]),
    "AoMeasurement": ([("measurement_begin", "DT_DATE"), ("measurement_end", "DT_DATE")],
                      [("test", ("AoTest", "AoSubTest"), False),
                       ("measurement_quantities", ("AoMeasurementQuantity",), True),
                       ("submatrices", ("AoSubMatrix",), True)]),
    "AoMeasurementQuantity": ([("datatype", "enum:datatype"), ("rank", "DT_LONG"), ("dimension", "DS_LONG"),
                               ("interpolation", "enum:interpolation_enum"), ("minimum", "DT_DOUBLE"),
                               ("maximum", "DT_DOUBLE"), ("average", "DT_DOUBLE")],
                              [("measurement", ("AoMeasurement",), False),
                               ("local_columns", ("AoLocalColumn",), True),
                               ("unit", ("AoUnit",), False), ("quantity", ("AoQuantity",), False)]),
    "AoSubMatrix": ([("number_of_rows", "DT_LONG")],
                    [("measurement", ("AoMeasurement",), False), ("local_columns", ("AoLocalColumn",), True)]),
    "AoLocalColumn": ([("flags", "DS_SHORT"), ("global_flag", "DT_SHORT"), ("independent", "DT_SHORT"),
                       ("minimum", "DT_DOUBLE"), ("maximum", "DT_DOUBLE"),
                       ("sequence_representation", "enum:seq_rep_enum"), ("raw_datatype", "enum:datatype"),
                       ("generation_parameters", "DS_DOUBLE"), ("values", "COLUMN")],
                      [("measurement_quantity", ("AoMeasurementQuantity",), False),
                       ("submatrix", ("AoSubMatrix",), False)]),
    "AoExternalComponent": ([("ordinal_number", "DT_LONG"), ("component_length", "DT_LONG"),
                             ("filename_url", "FILE"), ("value_type", "enum:typespec_enum"),
                             ("start_offset", "DT_LONG"), ("block_size", "DT_LONG"), ("valuesperblock", "DT_LONG"),
                             ("value_offset", "DT_LONG")],
                            [("local_column", ("AoLocalColumn",), False)]),
    "AoUnit": ([("factor", "DT_DOUBLE"), ("offset", "DT_DOUBLE")],
               [("phys_dimension", ("AoPhysicalDimension",), False)]),
    "AoPhysicalDimension": ([("length_exp", "DT_LONG"), ("mass_exp", "DT_LONG"), ("time_exp", "DT_LONG"),
                             ("current_exp", "DT_LONG"), ("temperature_exp", "DT_LONG"),
                             ("molar_amount_exp", "DT_LONG"), ("luminous_intensity_exp", "DT_LONG")],
                            [("units", ("AoUnit",), True)]),
    "AoQuantity": ([("quantity_classification", "enum:quantity_class_enum"), ("default_rank", "DT_LONG"),
                    ("default_dimension", "DS_LONG"), ("default_datatype", "enum:datatype"),
                    ("default_mq_name", "DT_STRING")],
                   [("default_unit", ("AoUnit",), False)]),
    "AoAny": ([], [("parent", ("AoAny",), False), ("children", ("AoAny",), True)]),
    "AoLog": ([("date", "DT_DATE")], [("parent", ("AoLog",), False), ("children", ("AoLog",), True)]),
    "AoParameter": ([("parameter_datatype", "enum:datatype"), ("pvalue", "DT_STRING")],
                    [("parameter_set", ("AoParameterSet",), False), ("unit", ("AoUnit",), False)]),
    "AoParameterSet": ([], [("parameters", ("AoParameter",), True)]),
    "AoUnitUnderTest": ([], [("children", ("AoUnitUnderTestPart",), True)]),
    "AoUnitUnderTestPart": ([], [("parent_unit_under_test", ("AoUnitUnderTest",), False)]),
    "AoUser": ([("password", "DT_STRING")], [("groups", ("AoUserGroup",), True)]),
    "AoUserGroup": ([("superuser_flag", "DT_SHORT")], [("users", ("AoUser",), True)]),
    "AoEnvironment": ([("max_test_level", "DT_LONG"), ("timezone", "DT_STRING"),
                       ("meaning_of_aliases", "DS_STRING")], []),
    "AoNameMap": ([("entity_name", "DT_STRING"), ("alias_names", "DS_STRING")], []),
}

# Base elements of most documents: columns and their measurement around them.
COMMON_BASE_ELEMENTS = ["AoLocalColumn", "AoMeasurement", "AoMeasurementQuantity", "AoSubMatrix", "AoTest",
                        "AoAny", "AoUnit"]

OWN_TYPES = ["DT_STRING", "DT_SHORT", "DT_FLOAT", "DT_BOOLEAN", "DT_BYTE", "DT_LONG", "DT_DOUBLE", "DT_LONGLONG",
             "DT_DATE", "DT_BYTESTR", "DT_BLOB", "DT_COMPLEX", "DT_DCOMPLEX", "DT_EXTERNALREFERENCE", "DT_ENUM",
             "DS_STRING", "DS_SHORT", "DS_FLOAT", "DS_BOOLEAN", "DS_BYTE", "DS_LONG", "DS_DOUBLE", "DS_LONGLONG",
             "DS_DATE", "DS_BYTESTR", "DS_COMPLEX", "DS_DCOMPLEX", "DS_EXTERNALREFERENCE", "DS_ENUM"]
# The types that an element's id may be given, and those of an own attribute named like a base attribute.
ID_TYPES = ["DT_LONG", "DT_SHORT", "DT_STRING", "DT_DOUBLE", "DT_FLOAT", "DT_BYTE", "DS_STRING", "DS_LONG",
            "DS_LONGLONG", "DS_SHORT", "DS_DOUBLE"]
# Types the reader declines or does not know: logged and left out.
ODD_TYPES = ["DT_ID", "DS_ID", "DT_UNKNOWN", "dt_double", "Ds_Long", "DT_NOTHING", ""]

# Column values: the tag of the child of `values`, and the kind of values it holds.
COLUMN_TYPES = [("A_FLOAT64", "real"), ("A_FLOAT32", "real"), ("A_INT16", "int"), ("A_INT32", "int"),
                ("A_INT64", "int"), ("A_INT8", "int"), ("A_BOOLEAN", "bool"), ("A_TIMESTRING", "time"),
                ("A_UTF8STRING", "strings"), ("A_COMPLEX32", "real"), ("A_COMPLEX64", "real"),
                ("A_BYTEFIELD", "int"), ("A_BLOB", "int"), ("A_EXTERNALREFERENCE", "strings")]
# Names that the reader takes with an error line, or not at all.
ODD_COLUMN_TYPES = [("A_UINT8", "int"), ("A_UINT16", "int"), ("A_UINT32", "int"), ("A_UINT64", "int"),
                    ("A_ASCIISTRING", "strings"), ("A_ENUM", "int"), ("DT_DOUBLE", "real"), ("a_float64", "real"),
                    ("A_NOTHING", "real")]

INSTANCE_ATTRIBUTE_TYPES = [("inst_attr_uint8", "int"), ("inst_attr_int8", "int"), ("inst_attr_int16", "int"),
                            ("inst_attr_int32", "int"), ("inst_attr_int64", "int"), ("inst_attr_float32", "real"),
                            ("inst_attr_float64", "real"), ("inst_attr_asciistring", "string"),
                            ("inst_attr_time", "time"), ("inst_attr_unknown", "int")]

# ---------------------------------------------------------------------------------------------------------------------
# Times: patterns of the option, and the fields drawn for them.

TIME_PATTERNS = [
    "YYYYMMDDhhmmssffffff", "YYYYMMDDhhmmss", "YYYYMMDD", "YYYYMMDDhhmmssfff", "YYYYMMDDhhmm",
    "YYYYMMDDhhmmssfffffffffffffffffff", "YYYYYYMMDD", "DDMMYYYYhhmmss", "hhmmss", "YYMMDD",
    "YYYY-MM-DD hh:mm:ss", "YYYY-MM-DDThh:mm:ss", "YYYY-MM-DDThh:mm:ss.ffffff", "DD.MM.YYYY hh:mm:ss,fff",
    "MM/DD/YYYY", "YYYY-MM-DD", "hh:mm:ss", "YYYY/MM/DD-hh.mm.ss", "YYYYMMDD hhmmss", "D.M.Y", "YYYY-MMDD",
    "fff", "YYYY MM DD", "YYYY--MM--DD", "xYYYYMMDDx",
]
FIELD_LETTERS = "YMDhmsf"

YEARS = [0, 1, 999, 1900, 1904, 1970, 2000, 2024, 2038, 9998, 9999, 10000, 12345, 99999, -1, -44, -9999, -10000]
# Field values beside the usual ones: zero, just beyond, far beyond.
MONTHS = [0, 1, 2, 12, 13, 99]
DAYS = [0, 1, 28, 29, 30, 31, 32, 99]
HOURS = [0, 23, 24, 99]
MINUTES = [0, 59, 60]

# ---------------------------------------------------------------------------------------------------------------------
# Numbers and texts.

SPECIAL_REALS = ["NaN", "INF", "-INF", "nan", "inf", "-inf", "Infinity", "-Infinity", "+INF", "NAN", "-NaN", "+nan",
                 "1e309", "-1e309", "4.9e-324", "2.2250738585072014e-308", "1e-400", "1.7976931348623157e308",
                 "-0", "-0.0", "0e0", "3.4028235e38", "3.4028236e38", "1.401298e-45"]
ODD_NUMBERS = ["abc", "1,5", "0x1F", "1.2.3", "--1", "1e", "e5", "+", "-", ".", "1e+", "\u0661", "\uff11",
               "\u0131.5", "1\u00a02", "true", "TRUE", "false", "12abc", "1_000", "1d5", "\U0001d7d9",
               "1" * 70, "0." + "0" * 65 + "1", "-" + "9" * 40]
BIG_INTEGERS = ["2147483647", "2147483648", "-2147483648", "-2147483649", "4294967295", "4294967296",
                "9223372036854775807", "9223372036854775808", "-9223372036854775808", "-9223372036854775809",
                "18446744073709551615", "18446744073709551616", "32767", "32768", "-32769", "65535", "255", "256",
                "-129", "128", "999999999999999999", "1000000000000000000", "0000000000000000000001"]

# XML whitespace, and what the value reader takes for a token's character though XML keeps it as it is.
SPACES = [" ", "  ", "\t", "\n", "\r\n", " \n\t ", "\r", "\n\n"]
SPACES_1_1 = ["\x0b", "\x0c", " \x0b ", "\x0c\n", "\x85", "\u2028", "\x0b\x0b"]
ODD_SEPARATORS = ["\u00a0", "\u3000", "\u2003", "\x00"]

STRINGS = ["", " ", "plain", "two words", "  blanks around  ", "tab\there", "line\nbreak", "cr\rlf\r\n",
           "a & b < c > d", "quote \" and ' apostrophe", "]]> inside", "--> arrow", "<?pi?>", "&amp; literal",
           "caf\u00e9 \u00ff", "\u20ac \u2122 \u2013 \u2026", "\u0100\u017f\u0391\u03c9", "\u4e2d\u6587",
           "\U0001d11e clef", "\U0001f600", "\U00010000\U0010fffd", "\ufffd\ufeff", "\u200b\u200d",
           "\u0085 next line", "\u2028 separator", "1 2 3", "NaN", "x" * 90]
CONTROL_STRINGS = ["\x01", "bell\x07", "\x0b vt \x0c ff", "esc\x1b[0m", "\x7f\x80\x9f", "nul\x00?"]

# The entities that a document with an internal DTD declares, and the characters they stand for.
ENTITIES = {"sp": " ", "one": "1", "dot": ".", "ee": "e", "minus": "-", "tb": "\t", "nl": "\n", "eur": "\u20ac"}
ENTITIES_BY_CHAR = {value: name for name, value in ENTITIES.items()}
# How many references to them a document holds at most, well below the bound that the reader sets on expansions.
ENTITY_EXPANSIONS = 5000

NAME_STARTS = ["Node", "Run", "Step", "Meas", "Chan", "Col", "Unit", "Dim", "Quantity", "Test", "Part", "Log", "Param"]
ODD_NAMES = ["Motor Data", "speed_10", "Caf\u00e9", "Volt\u20ac", "x.y", "A-B", "_hidden", "\u00c4rger", "n1"]


def make_input(rng, folder, size=1):
    """Writes one ATFX document (and its component file) into `folder`; answers its name and its load options."""
    options = _draw_options(rng)
    # What every part of the document is written with: the draw, the XML version, whether names escape and the DTD
    # declares entities, the time pattern, the component file's bytes once a column needs them, whether the document
    # is to be damaged, its encoding, and the scale of its values.
    doc = {
        "rng": rng,
        "version": "1.1" if _chance(rng, XML_1_1_PERCENT) else "1.0",
        "escape": _chance(rng, ESCAPE_NAMES_PERCENT),
        "entities": _chance(rng, ENTITY_DTD_PERCENT),
        "pattern": options.get("timeformat"),
        "component_bytes": None,
        "damage": _chance(rng, DAMAGED_PERCENT),
        "encoding": "UTF-16" if _chance(rng, UTF_16_PERCENT) else "UTF-8",
        "size": size,
        "expansions": 0,
    }
    model = _draw_model(rng)
    text = _render_document(doc, model)
    if doc["damage"]:
        text = _damage_text(rng, text)
    name = _drawn_extension(rng, DOCUMENT)
    _write(folder, name, _encoded(rng, doc, text))
    if doc["component_bytes"] is not None:
        _write(folder, COMPONENT_FILE, doc["component_bytes"])
    return name, [f"{key}={value}" for key, value in options.items()]


def make_case(rng, folder, size=1):
    """An input, its dump, and for a share a save with its own log, or the list of its elements."""
    name, options = make_input(rng, folder, size)
    steps = [["tavhost", "dump", name, "logfile=dump.log", *options]]
    if _chance(rng, SAVE_PERCENT):
        save_options = ["components=yes"] if _chance(rng, COMPONENTS_SAVE_PERCENT) else []
        steps.append(["tavhost", "convert", name, _drawn_extension(rng, SAVED), "logfile=save.log", *options,
                      *save_options])
    if _chance(rng, LIST_PERCENT):
        steps.append(["tavhost", "list", name, "logfile=", *options])
    return steps


# ---------------------------------------------------------------------------------------------------------------------
# Drawing


def _chance(rng, percent):
    """True in `percent` of the draws."""
    return rng.randrange(100) < percent


def _drawn_extension(rng, name):
    """The file name, or for a share the same with the other extension of ATFX."""
    return name.rsplit(".", 1)[0] + OTHER_EXTENSION if _chance(rng, OTHER_EXTENSION_PERCENT) else name


def _draw_options(rng):
    """The load options, in a fixed order."""
    options = {}
    if _chance(rng, TIMEFORMAT_PERCENT):
        options["timeformat"] = rng.choice(TIME_PATTERNS)
    if _chance(rng, VALIDATE_PERCENT):
        options["validate"] = "yes"
    if _chance(rng, NO_EXTERNAL_COMPONENTS_PERCENT):
        options["readexternalcomponents"] = "no"
    return options


def _draw_model(rng):
    """Enumerations and elements: each element with its base, own attributes and relations."""
    enumerations = _draw_enumerations(rng)
    bases = rng.sample(COMMON_BASE_ELEMENTS, rng.randint(1, 3))
    bases += rng.sample(sorted(BASE_ELEMENTS), rng.randint(0, 2))
    if _chance(rng, 25):
        bases += ["AoLocalColumn", "AoExternalComponent"]
    elements = []
    used = set()
    for base in bases:
        elements.append(_draw_element(rng, base, enumerations, used))
    _draw_inheritance(rng, elements, used)
    for element in elements:
        if not element.get("only_id"):
            _draw_relations(rng, element, elements)
    _draw_redeclarations(rng, elements)
    return {"enumerations": enumerations, "elements": elements}


def _draw_enumerations(rng):
    """Zero to two enumerations of the file; their items have numbers, some of them odd."""
    enumerations = {}
    for number in range(rng.randint(0, 2)):
        name = rng.choice(["Gear", "Mode", "State", "gear", "datatype", "seq_rep_enum", "bool_enum"]) + \
            ("" if number == 0 or _chance(rng, 30) else str(number))
        items = []
        for index in range(rng.randint(0, 4)):
            value = str(index) if _chance(rng, 80) else rng.choice(["-1", "2147483647", "x", "", "1", "+3", "07"])
            items.append((rng.choice(["low", "high", "off", "on", "Low", "mid", "\u00e9t\u00e9", ""]) + str(index),
                          value))
        enumerations[name] = items
    return enumerations


def _new_name(rng, used, stem):
    """A name not yet used in its scope, compared without case, unless the draw wants a clash."""
    for _ in range(20):
        name = stem if _chance(rng, 50) else stem + str(rng.randint(1, 99))
        if _chance(rng, 4):
            name = rng.choice(ODD_NAMES)
        if name.lower() not in used or _chance(rng, 2):
            used.add(name.lower())
            return name
    name = f"{stem}{len(used)}"
    used.add(name.lower())
    return name


def _draw_element(rng, base, enumerations, used):
    """An element of `base`: some base attributes under names of its own, and some attributes of its own; now and
    then its id alone."""
    name = _new_name(rng, used, rng.choice(NAME_STARTS))
    own, relations = BASE_ELEMENTS[base]
    if _chance(rng, ONLY_ID_PERCENT):
        return {"name": name, "base": base, "attributes": [_id_attribute(rng, set())], "relations": [],
                "parent": None, "base_relations": relations, "only_id": True}
    attributes = []
    names = set()
    base_attributes = [("id", "DT_LONGLONG")] if _chance(rng, 92) else []
    candidates = [attribute for attribute in COMMON_BASE_ATTRIBUTES[1:] + own if _chance(rng, 40)]
    if base == "AoLocalColumn":
        candidates += [attribute for attribute in own if attribute[0] in ("values", "sequence_representation")]
    for base_name, kind in base_attributes + candidates:
        if base_name in {attribute.get("base") for attribute in attributes}:
            continue
        label = base_name if _chance(rng, 30) else _new_name(rng, names, base_name.capitalize().replace("_", ""))
        attribute = {"name": label, "base": base_name, "type": kind}
        if _chance(rng, 2):
            attribute["datatype"] = rng.choice(["DT_LONG", "DT_STRING", "DS_DOUBLE", "DT_DOUBLE", "DT_FLOAT"])
        if _chance(rng, 10):
            attribute["obligatory"] = rng.choice(["true", "false", "1"])
        if base_name == "id" and _chance(rng, TYPED_ID_PERCENT):
            attribute["type"] = attribute["datatype"] = rng.choice(ID_TYPES)
        attributes.append(attribute)
    for _ in range(rng.randint(0, 4)):
        attributes.append(_draw_own_attribute(rng, names, enumerations))
    if _chance(rng, NAMED_LIKE_BASE_PERCENT):
        _add_unless_declared(attributes, _named_like_base(rng, own, attributes))
    return {"name": name, "base": base, "attributes": attributes, "relations": [], "parent": None,
            "base_relations": relations}


def _id_attribute(rng, names):
    """The attribute of an element's id, now and then of a type of its own: a number, a text, a list."""
    label = "id" if _chance(rng, 30) else _new_name(rng, names, "Id")
    attribute = {"name": label, "base": "id", "type": "DT_LONGLONG"}
    if _chance(rng, TYPED_ID_PERCENT):
        attribute["type"] = attribute["datatype"] = rng.choice(ID_TYPES)
    return attribute


def _named_like_base(rng, own, attributes):
    """An attribute of the element's own, of a type of its own, named like a base attribute it does not map."""
    mapped = {attribute.get("base") for attribute in attributes}
    names = [name for name, _ in COMMON_BASE_ATTRIBUTES + own if name not in mapped] or ["id"]
    name = "id" if _chance(rng, 30) else rng.choice(names)
    kind = rng.choice(ID_TYPES) if _chance(rng, 50) else rng.choice(OWN_TYPES)
    if name == "id" and _chance(rng, 30):
        kind = "DS_STRING"
    return {"name": name, "type": kind, "datatype": kind}


def _add_unless_declared(declarations, declaration):
    """Adds the declaration unless one of the list has its name, in any case."""
    if declaration["name"].lower() not in {each["name"].lower() for each in declarations}:
        declarations.append(declaration)


def _draw_own_attribute(rng, names, enumerations):
    """An attribute of the element's own, with a type, perhaps an enumeration and bounds."""
    kind = rng.choice(OWN_TYPES) if _chance(rng, 95) else rng.choice(ODD_TYPES)
    attribute = {"name": _new_name(rng, names, rng.choice(["Val", "Text", "When", "Flag", "Pair", "Level"])),
                 "type": kind, "datatype": kind}
    if kind.endswith("_ENUM"):
        choices = sorted(enumerations) + ["datatype", "seq_rep_enum"]
        # An enumeration that is not there fails the whole load.
        attribute["enum"] = rng.choice(choices) if _chance(rng, 97) else "Missing"
        attribute["enum_tag"] = "enumeration_type" if _chance(rng, 90) else "enumtype"
    if _chance(rng, 25):
        attribute["min"] = rng.choice(["0", "1", "2", "-1", "x", ""])
        attribute["max"] = rng.choice(["1", "2", "3", "Many", "many", "0", "-5", "2147483648"])
    if _chance(rng, 15):
        attribute["obligatory"] = rng.choice(["true", "false", "TRUE", "yes"])
    return attribute


def _draw_inheritance(rng, elements, used):
    """A few elements derived from another of the file, with an attribute of their own; now and then a line of them,
    each derived from the one before."""
    count = rng.randint(0, 2) if elements else 0
    deep = bool(elements) and _chance(rng, DEEP_INHERITANCE_PERCENT)
    children = []
    for _ in range(3 if deep else count):
        parent = children[-1] if deep and children else rng.choice(elements)
        child = {"name": _new_name(rng, used, parent["name"] + "Sub"), "base": parent["base"],
                 "attributes": [], "relations": [], "parent": parent["name"],
                 "base_relations": parent["base_relations"]}
        if _chance(rng, 20) and not deep:
            child["parent"] = "NoSuchParent"
        if _chance(rng, 60):
            child["attributes"].append(_draw_own_attribute(rng, set(), {}))
        if _chance(rng, DERIVED_ID_PERCENT):
            # A derived element that maps the base attribute id itself.
            _add_unless_declared(child["attributes"], _id_attribute(rng, set()))
        children.append(child)
        elements.append(child)


def _draw_redeclarations(rng, elements):
    """For a share of the derived elements, a declaration of a name again that the element inherits."""
    model = {"elements": elements}
    for element in elements:
        if element["parent"] and not element.get("only_id") and _chance(rng, REDECLARATION_PERCENT):
            inherited = [each for ancestor in _lineage(model, element)[1:]
                         for each in ancestor["attributes"] + ancestor["relations"]]
            if inherited:
                _redeclare(rng, element, rng.choice(inherited), elements)


def _redeclare(rng, element, source, elements):
    """Declares the name of the inherited `source` again in `element`: in another case or named like the base
    attribute it maps; as an attribute of another type or form (a list for a value), or a relation, where the
    source is an attribute, and the reverse."""
    name = source["name"]
    if source.get("base") and _chance(rng, 15):
        name = source["base"]
    elif _chance(rng, 25):
        name = rng.choice([name.upper(), name.lower(), name.swapcase()])
    if name.lower() in _declared_names(element):
        return
    if _chance(rng, 40 if "target" in source else 15):
        target = rng.choice(elements)
        element["relations"].append({"name": name, "target": target["name"], "many": _chance(rng, 40),
                                     "shadows": source})
        return
    kind = rng.choice(OWN_TYPES)
    if "target" not in source and source["type"][:3] in ("DT_", "DS_") and _chance(rng, 50):
        # The same type in the other form: a list for a single value, or the reverse.
        kind = ("DS_" if source["type"].startswith("DT_") else "DT_") + source["type"][3:]
    attribute = {"name": name, "type": kind, "datatype": kind, "shadows": source}
    if kind.endswith("_ENUM"):
        attribute.update(enum="datatype", enum_tag="enumeration_type")
    element["attributes"].append(attribute)


def _declared_names(element):
    """The names of the element's attributes and relations so far, without case."""
    return {each["name"].lower() for each in element["attributes"] + element["relations"]}


def _draw_relations(rng, element, elements):
    """Base relations to elements of a fitting base, and information relations, some with an inverse."""
    names = _declared_names(element)
    # An element that inherits and names a base relation or attribute fails the whole load; few do.
    derives = 60 if not element["parent"] else 3
    for relation, targets, many in element["base_relations"]:
        fitting = [other for other in elements if other["base"] in targets]
        if not fitting or not _chance(rng, derives):
            continue
        target = rng.choice(fitting)
        element["relations"].append({"name": _new_name(rng, names, relation.capitalize()), "base": relation,
                                     "target": target["name"], "many": many})
    for _ in range(rng.randint(0, 2)):
        target = rng.choice(elements)
        many = _chance(rng, 40)
        relation = {"name": _new_name(rng, names, "Link"), "target": target["name"], "many": many}
        if many:
            relation["max"] = rng.choice(["Many", "3", "many"])
            relation["min"] = rng.choice(["0", "1"])
        elif _chance(rng, 30):
            relation["max"] = "1"
        if _chance(rng, 5):
            relation["target"] = "Nowhere"
        element["relations"].append(relation)
        if target is not element and not target.get("only_id") and _chance(rng, 40):
            back = {"name": _new_name(rng, _declared_names(target), "Back"),
                    "target": element["name"], "many": True, "max": "Many", "inverse": relation["name"]}
            relation["inverse"] = back["name"]
            target["relations"].append(back)
        elif _chance(rng, 10):
            relation["inverse"] = rng.choice(["Missing", relation["name"]])


# ---------------------------------------------------------------------------------------------------------------------
# XML text: every text goes through here, split into nodes and disguised as the draw wants.


def _raw_allowed(code, version):
    """Whether the character may stand as it is in a document of that version (and keep its meaning)."""
    if code in (0x9, 0xA):
        return True
    if code < 0x20 or 0xD800 <= code <= 0xDFFF or code in (0xFFFE, 0xFFFF):
        return False
    if version == "1.1" and (0x7F <= code <= 0x9F or code == 0x2028):
        return False
    return True


def _reference_allowed(code, version):
    """Whether a character reference to it is legal in a document of that version."""
    if code == 0 or 0xD800 <= code <= 0xDFFF or code in (0xFFFE, 0xFFFF) or code > 0x10FFFF:
        return False
    return version == "1.1" or code >= 0x20 or code in (0x9, 0xA, 0xD)


def _reference(rng, code):
    """A character reference, decimal or hexadecimal in either case, perhaps with leading zeros."""
    form = rng.randrange(4)
    if form == 0:
        return f"&#{code};"
    if form == 1:
        return f"&#x{code:X};"
    if form == 2:
        return f"&#x{code:x};"
    return f"&#x{code:06X};"


def _escape_char(rng, doc, character, in_attribute=False, hostile=True):
    """One character as markup: itself, a predefined entity, an entity of the document, or a reference. Only a
    hostile text takes the optional forms."""
    code = ord(character)
    version = doc["version"]
    if character == "&":
        return "&amp;" if _chance(rng, 80) else _reference(rng, code)
    if character == "<":
        return "&lt;" if _chance(rng, 80) else _reference(rng, code)
    if in_attribute and character == '"':
        return "&quot;"
    if character == "\r":
        # A bare line end would become a line feed; the reference keeps it.
        return _reference(rng, code)
    if in_attribute and character in "\t\n":
        return _reference(rng, code) if _chance(rng, 70) else character
    if version == "1.1" and code in (0x85, 0x2028) and _chance(rng, 50):
        # As it stands it is a line end, which the parser makes a line feed.
        return character
    if not _raw_allowed(code, version):
        if _reference_allowed(code, version):
            return _reference(rng, code)
        return "_" if not doc["damage"] else _reference(rng, code)
    if not hostile:
        return "&gt;" if character == ">" else character
    entity = doc["entities"] and character in ENTITIES_BY_CHAR and doc["expansions"] < ENTITY_EXPANSIONS
    if entity and _chance(rng, 30):
        doc["expansions"] += 1
        return "&" + ENTITIES_BY_CHAR[character] + ";"
    if _chance(rng, 3) and code >= 0x20:
        return _reference(rng, code)
    if character == ">" and _chance(rng, 50):
        return "&gt;"
    if character == "'" and _chance(rng, 20):
        return "&apos;"
    if character == '"' and _chance(rng, 20):
        return "&quot;"
    return character


def _plain(rng, doc, text, hostile=True):
    """Character data, with `]]>` kept out of it."""
    markup = "".join(_escape_char(rng, doc, character, hostile=hostile) for character in text)
    return markup.replace("]]>", "]]&gt;")


def _cdata_allowed(doc, text):
    """Whether a CDATA section can hold the text as it is."""
    return "]]>" not in text and "\r" not in text and all(_raw_allowed(ord(c), doc["version"]) for c in text)


def _text(doc, text):
    """The text of an element, split into one to four nodes: plain, CDATA, comments and processing instructions
    between them."""
    rng = doc["rng"]
    if not text or _chance(rng, 45):
        return _plain(rng, doc, text)
    return _split_text(doc, text)


def _declared_text(doc, text):
    """A text of the model: mostly as it is, now and then split like a value."""
    rng = doc["rng"]
    if not text or not _chance(rng, MODEL_HOSTILE_PERCENT):
        return _plain(rng, doc, text, hostile=False)
    return _split_text(doc, text)


def _split_text(doc, text):
    """The text split into nodes, each plain or CDATA, perhaps with a comment or processing instruction before it."""
    rng = doc["rng"]
    cuts = sorted(rng.sample(range(len(text) + 1), min(len(text) + 1, rng.randint(1, 3))))
    pieces = [text[start:end] for start, end in zip([0] + cuts, cuts + [len(text)])]
    markup = []
    for piece in pieces:
        if _chance(rng, 30):
            markup.append(rng.choice(["<!---->", "<!-- note -->", "<!--\n-->", "<?keep going?>", "<![CDATA[]]>"]))
        if piece and _cdata_allowed(doc, piece) and _chance(rng, 50):
            markup.append(f"<![CDATA[{piece}]]>")
        else:
            markup.append(_unclosing(markup[-1] if markup else "", _plain(rng, doc, piece)))
    return "".join(markup)


def _unclosing(before, plain):
    """Character data that follows `before` without making `]]>` where the two meet."""
    meeting = before[-2:] + plain[:2]
    at = meeting.find("]]>")
    if at < 0:
        return plain
    cut = at + 2 - len(before[-2:])
    return plain[:cut] + "&gt;" + plain[cut + 1:]


def _attribute_value(doc, text):
    """An XML attribute value in double quotes."""
    rng = doc["rng"]
    return '"' + "".join(_escape_char(rng, doc, character, True) for character in text) + '"'


def _element(doc, tag, text):
    """`<tag>text</tag>`, or the empty form for no text."""
    if text == "" and _chance(doc["rng"], 50):
        return f"<{tag}/>"
    return f"<{tag}>{_text(doc, text)}</{tag}>"


def _declaration(doc, tag, text):
    """An element of the model's declarations, whose text is mostly plain."""
    if text == "" and _chance(doc["rng"], 50):
        return f"<{tag}/>"
    return f"<{tag}>{_declared_text(doc, text)}</{tag}>"


# ---------------------------------------------------------------------------------------------------------------------
# Values


def _separator(rng, doc):
    """White space between two tokens; in XML 1.1 also the line ends and controls that only it can carry."""
    if doc["version"] == "1.1" and _chance(rng, 12):
        return rng.choice(SPACES_1_1)
    if _chance(rng, 2):
        return rng.choice(ODD_SEPARATORS[:-1]) if not doc["damage"] else rng.choice(ODD_SEPARATORS)
    return rng.choice(SPACES) if _chance(rng, 40) else " "


def _digits(rng, count):
    """`count` decimal digits, the first not 0."""
    return str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(count - 1))


def _real_in(rng, doc):
    """A real number text; in XML 1.1 now and then with a vertical tab or form feed inside or at its ends."""
    text = _real(rng)
    if doc["version"] == "1.1" and _chance(rng, 3):
        at = rng.randint(0, len(text))
        text = text[:at] + rng.choice("\x0b\x0c") + text[at:]
    return text


def _real(rng):
    """A real number text: few digits, many digits, exponents, signs, leading dots, and the spellings of non-numbers."""
    form = rng.randrange(14)
    sign = rng.choice(["", "", "", "-", "+"])
    if form <= 2:
        return sign + str(rng.randint(0, 999))
    if form <= 5:
        whole = rng.choice(["", "0", str(rng.randint(0, 99))])
        return sign + whole + "." + _digits(rng, rng.randint(1, 4))[::-1]
    if form == 6:
        return sign + repr(rng.uniform(-1e6, 1e6)).lstrip("-")
    if form == 7:
        digits = _digits(rng, rng.randint(15, 17))
        point = rng.randint(0, len(digits))
        return sign + digits[:point] + "." + digits[point:]
    if form == 8:
        return sign + _digits(rng, rng.randint(1, 17)) + rng.choice("eE") + rng.choice(["", "+", "-"]) + \
            str(rng.randint(0, 330))
    if form == 9:
        return sign + "." + _digits(rng, rng.randint(1, 6)) + rng.choice(["", "e-3", "E+2"])
    if form == 10:
        return sign + _digits(rng, rng.randint(1, 5)) + "."
    if form == 11:
        return rng.choice(SPECIAL_REALS)
    if form == 12:
        return rng.choice(BIG_INTEGERS)
    return rng.choice(ODD_NUMBERS)


def _integer(rng):
    """An integer text: small, signed, at the bounds of every width, with leading zeros, or no integer at all."""
    form = rng.randrange(10)
    if form <= 4:
        return rng.choice(["", "", "-", "+"]) + str(rng.randint(0, 300))
    if form == 5:
        return "0" * rng.randint(1, 3) + str(rng.randint(0, 99))
    if form <= 7:
        return rng.choice(BIG_INTEGERS)
    if form == 8:
        return rng.choice(["1.5", "-2.7", "1e3", "NaN", "INF", "1.", ".5"])
    return rng.choice(ODD_NUMBERS)


def _token_list(rng, doc, tokens):
    """Tokens joined by drawn white space, with some before and after."""
    text = _separator(rng, doc) if _chance(rng, 15) else ""
    for index, token in enumerate(tokens):
        text += (_separator(rng, doc) if index else "") + token
    return text + (_separator(rng, doc) if _chance(rng, 15) else "")


def _numbers_text(rng, doc, kind, count):
    """`count` numbers of `kind` ("real" or "int") as one text."""
    if kind == "real":
        return _token_list(rng, doc, [_real_in(rng, doc) for _ in range(count)])
    return _token_list(rng, doc, [_integer(rng) for _ in range(count)])


def _count(rng, doc, single):
    """How many values a list gets; a single value mostly gets one."""
    if single:
        return 1 if _chance(rng, 90) else rng.choice([0, 2])
    return scaled(rng, 0, MAX_LIST_VALUES, doc["size"])


def _draw_time_fields(rng):
    """Year, month, day, hour, minute, second and the fraction's digits: mostly sound, some at or beyond the edges."""
    if _chance(rng, 70):
        fields = [rng.randint(1950, 2040), rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
                  rng.randint(0, 59), rng.randint(0, 59)]
    else:
        fields = [rng.choice(YEARS), rng.choice(MONTHS), rng.choice(DAYS), rng.choice(HOURS), rng.choice(MINUTES),
                  rng.choice(MINUTES)]
    if _chance(rng, 10):
        fields[0] = fields[1] = 0  # a span of days
        fields[2] = rng.choice([0, 1, 400, 24855, 24856, 99999])
    fraction = "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(0, 20)))
    return fields, fraction


def _pattern_runs(pattern):
    """The runs of one character each that a pattern is made of."""
    runs = []
    for character in pattern:
        if runs and runs[-1][0] == character:
            runs[-1][1] += 1
        else:
            runs.append([character, 1])
    return runs


def _format_time(fields, fraction, pattern):
    """The text that `pattern` writes for the fields: each field padded to its run, literals between fields."""
    runs = _pattern_runs(pattern)
    first = next((i for i, run in enumerate(runs) if run[0] in FIELD_LETTERS), len(runs))
    last = max((i for i, run in enumerate(runs) if run[0] in FIELD_LETTERS), default=-1)
    text = ""
    for character, length in runs[first:last + 1]:
        index = FIELD_LETTERS.find(character)
        if index < 0:
            text += character * length
        elif index == 6:
            text += (fraction + "0" * length)[:length]
        else:
            value = fields[index]
            text += ("-" if value < 0 else "") + str(abs(value)).zfill(length - (value < 0))
    return text


def _time(rng, doc):
    """One time text in the document's pattern, sometimes cut short, overlong, or of another shape."""
    pattern = doc["pattern"] or "YYYYMMDDhhmmssffffff"
    if _chance(rng, CARRYING_TIME_PERCENT):
        return _carrying_time(rng, pattern)
    fields, fraction = _draw_time_fields(rng)
    text = _format_time(fields, fraction, pattern)
    form = rng.randrange(12)
    if form == 0 and text:
        text = text[:rng.randint(1, len(text))]
    elif form == 1:
        text += "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(1, 8)))
    elif form == 2:
        text = rng.choice(["0", "00000000", "20240229", "2024", "202402", "99991231235959", "99991232",
                           "99991301", "2024-02-29", "2024-02-29T12:00:00", "now", "-20240101", "1e3", "24000000"])
    elif form == 3:
        text = _format_time(fields, fraction, rng.choice(TIME_PATTERNS))
    return text


def _carrying_time(rng, pattern):
    """A time with more digits of the fraction than the pattern holds, which round up into the next second, day or
    year, or beyond the last year: the digits beyond the pattern follow its last field."""
    year = rng.choice([rng.randint(1950, 2040), 1969, 9999])
    fields = [year, 12, 31, 23, 59, 59] if _chance(rng, 50) else [year, rng.randint(1, 12), rng.randint(1, 28),
                                                                 rng.randint(0, 23), rng.randint(0, 59), 59]
    fraction = "9" * rng.randint(6, 8) + str(rng.randint(5, 9)) + "".join(str(rng.randint(0, 9))
                                                                         for _ in range(rng.randint(0, 2)))
    text = _format_time(fields, fraction, pattern)
    runs = _pattern_runs(pattern)
    if runs and runs[-1][0] == "f":
        text += fraction[runs[-1][1]:]
    return text


def _times_text(rng, doc, count):
    """`count` times as one text; a pattern with blanks makes each of them several tokens. A list longer than those
    of size 1 holds sound times only, which every save can write."""
    if count > MAX_LIST_VALUES:
        pattern = doc["pattern"] or "YYYYMMDDhhmmssffffff"
        return _token_list(rng, doc, [_format_time(_sound_time_fields(rng), _digits(rng, 9), pattern)
                                      for _ in range(count)])
    return _token_list(rng, doc, [_time(rng, doc) for _ in range(count)])


def _sound_time_fields(rng):
    """Year, month, day, hour, minute and second of a time that every format holds."""
    return [rng.randint(1950, 2040), rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23), rng.randint(0, 59),
            rng.randint(0, 59)]


def _string(rng, doc):
    """A text value: plain, hostile, beyond Latin-1 and the BMP, and controls where the XML version allows them;
    at a larger size also long ones."""
    if doc["size"] > 1 and _chance(rng, 30):
        words = grown(rng, 1, 4, doc["size"])
        return " ".join(rng.choice(["Motor", "Kanal", "x", "caf\u00e9"]) for _ in range(words))
    if doc["version"] == "1.1" and _chance(rng, 12):
        return rng.choice(CONTROL_STRINGS).replace("\x00", "")
    if _chance(rng, 30):
        return rng.choice(STRINGS)
    return rng.choice(["a", "b", "Motor", "Kanal", "x"]) + str(rng.randint(0, 99))


def _strings_markup(rng, doc, count):
    """`count` strings, each in an `s` element; sometimes a bare text instead."""
    if _chance(rng, 5):
        return _text(doc, _string(rng, doc))
    return "".join(_element(doc, "s", _string(rng, doc)) for _ in range(count))


def _enum_item(rng, items):
    """An item's name, or a name of another case, a number, or no item."""
    if items and _chance(rng, 80):
        name = rng.choice(items)
        return name if _chance(rng, 85) else name.upper()
    return rng.choice(["", "0", "1", "unknown", "true"])


def _external_references(rng, doc, count):
    """`count` external references; sometimes flat or incomplete."""
    parts = ["description", "mimetype", "location"]
    if _chance(rng, 8):
        return "".join(_element(doc, rng.choice(parts), _string(rng, doc)) for _ in range(count * 3 - 1))
    markup = ""
    for _ in range(count):
        kept = parts if _chance(rng, 90) else rng.sample(parts, 2)
        markup += "<external_reference>" + "".join(_element(doc, part, _string(rng, doc)) for part in kept) + \
            "</external_reference>"
    return markup


def _enum_items(model, name):
    """The item names of an enumeration of the file, or of the base model."""
    if name in model["enumerations"]:
        return [item for item, _ in model["enumerations"][name]]
    return BASE_ENUMERATIONS.get(name, [])


def _value_markup(rng, doc, kind, single):
    """The content of an attribute's element for its type."""
    if kind.startswith("enum:"):
        return _text(doc, _enum_item(rng, BASE_ENUMERATIONS[kind[5:]]))
    if kind == "FILE":
        return _text(doc, rng.choice([COMPONENT_FILE, "./" + COMPONENT_FILE, "missing.bin", "RUN.BIN"]))
    scalar = kind.replace("DS_", "DT_")
    single = single or kind.startswith("DT_")
    count = _count(rng, doc, single)
    if scalar in ("DT_STRING",):
        return _text(doc, _string(rng, doc)) if kind.startswith("DT_") else _strings_markup(rng, doc, count)
    if scalar == "DT_EXTERNALREFERENCE":
        return _external_references(rng, doc, count)
    if scalar in ("DT_FLOAT", "DT_DOUBLE"):
        return _text(doc, _numbers_text(rng, doc, "real", count))
    if scalar in ("DT_COMPLEX", "DT_DCOMPLEX"):
        return _text(doc, _numbers_text(rng, doc, "real", 2 * count + (1 if _chance(rng, 10) else 0)))
    if scalar in ("DT_SHORT", "DT_LONG", "DT_LONGLONG", "DT_BYTE", "DT_ID"):
        return _text(doc, _numbers_text(rng, doc, "int", count))
    if scalar in ("DT_BYTESTR", "DT_BLOB"):
        return _text(doc, _numbers_text(rng, doc, "int", scaled(rng, 0, MAX_LIST_VALUES, doc["size"])))
    if scalar == "DT_DATE":
        return _text(doc, _times_text(rng, doc, count))
    if scalar == "DT_BOOLEAN":
        items = ["true", "false", "1", "0", "TRUE", "False", "yes", "2"]
        if kind.startswith("DT_"):
            return _text(doc, rng.choice(items))
        return "".join(_element(doc, "s", rng.choice(items)) for _ in range(count))
    return _text(doc, _numbers_text(rng, doc, "real", count))


def _enum_value_markup(rng, doc, model, attribute):
    """An item, or a list of items as `s` elements or separated by white space."""
    items = _enum_items(model, attribute.get("enum", ""))
    if attribute["type"].startswith("DT_"):
        return _text(doc, _enum_item(rng, items))
    count = _count(rng, doc, False)
    if _chance(rng, 30):
        return _text(doc, _token_list(rng, doc, [_enum_item(rng, items) for _ in range(count)]))
    return "".join(_element(doc, "s", _enum_item(rng, items)) for _ in range(count))


def _attribute_single(attribute):
    """Whether the declaration makes one value."""
    return attribute.get("max") == "1" or attribute["type"].startswith("DT_")


# ---------------------------------------------------------------------------------------------------------------------
# Columns and components


def _column_values(rng, doc):
    """The content of a local column's `values`: a typed child, the older `datatype` form, or a component."""
    if _chance(rng, 20):
        return _component(rng, doc)
    tag, kind = rng.choice(COLUMN_TYPES) if _chance(rng, 90) else rng.choice(ODD_COLUMN_TYPES)
    count = scaled(rng, 0, MAX_LIST_VALUES, doc["size"])
    if kind == "strings":
        inner = _strings_markup(rng, doc, count)
    elif kind == "time":
        inner = _text(doc, _times_text(rng, doc, count))
    elif kind == "bool":
        inner = _text(doc, _token_list(rng, doc, [rng.choice(["true", "false", "1", "0", "TRUE", "x"])
                                                  for _ in range(count)]))
    else:
        if tag.startswith("A_COMPLEX"):
            count *= 2
        inner = _text(doc, _numbers_text(rng, doc, kind, count))
    if kind != "strings" and _chance(rng, 8):
        return f"<values datatype={_attribute_value(doc, tag)}>{inner}</values>"
    if tag in ("A_BYTEFIELD", "A_BLOB") and _chance(rng, 30):
        # Values in elements of their own, which the reader declines.
        inner = f"<sequence>{inner}</sequence>"
    return f"<{tag}>{inner}</{tag}>"


def _component_bytes(rng, doc):
    """The component file's bytes, drawn once for the document: small integers and reals of either byte order, and
    noise, so that any layout finds some values that mean something."""
    if doc["component_bytes"] is None:
        data = b""
        for _ in range(rng.choice([0, 1, 4, 12, 30]) * doc["size"]):
            form = rng.randrange(4)
            if form == 0:
                data += struct.pack(rng.choice("<>") + "h", rng.randint(-300, 300))
            elif form == 1:
                data += struct.pack(rng.choice("<>") + "f", rng.choice([0.5, -1.25, 1e30, float("nan"), 3.0]))
            elif form == 2:
                data += struct.pack(rng.choice("<>") + "d", rng.uniform(-1e3, 1e3))
            else:
                data += bytes(rng.randrange(256) for _ in range(rng.randint(1, 7)))
        doc["component_bytes"] = data
    return doc["component_bytes"]


def _layout_number(rng, usual):
    """A layout number: mostly the usual one, sometimes missing, negative or enormous."""
    if _chance(rng, 96):
        return str(usual)
    return rng.choice(["", "-1", "0", "9223372036854775807", "2147483648", "x"])


def _layout(rng, doc, typespec):
    """A layout of a column in the component file: back to back, in runs, or scattered."""
    size = TYPESPEC_SIZES.get(typespec, 4)
    length = scaled(rng, 0, 12, doc["size"])
    start = rng.choice([0, 0, 1, 2, 8, 32])
    values_per_block = rng.choice([1, 1, 2, 3])
    block = rng.choice([0, size, size * values_per_block + rng.choice([0, 4, 8])])
    offsets = [0] if _chance(rng, 60) else sorted(rng.sample(range(0, 16), values_per_block))
    return {"length": length, "start": start, "block": block, "per_block": values_per_block, "offsets": offsets}


def _component(rng, doc):
    """A `component` element naming the file of the `files` section."""
    _component_bytes(rng, doc)
    typespec = rng.choice(RARE_TYPESPECS if _chance(rng, RARE_TYPESPEC_PERCENT) else TYPESPECS)
    layout = _layout(rng, doc, typespec)
    identifier = "raw" if _chance(rng, 92) else rng.choice(["other", ""])
    parts = [_element(doc, "identifier", identifier), _element(doc, "datatype", typespec)]
    if _chance(rng, 95):
        parts.append(_element(doc, "length", _layout_number(rng, layout["length"])))
    for tag, key in (("inioffset", "start"), ("blocksize", "block"), ("valperblock", "per_block")):
        if _chance(rng, 75):
            parts.append(_element(doc, tag, _layout_number(rng, layout[key])))
    if _chance(rng, 60):
        parts.append(_element(doc, "valoffsets", _token_list(rng, doc, [str(o) for o in layout["offsets"]])))
    if _chance(rng, 20):
        parts.append(_element(doc, "description", _string(rng, doc)))
    rng.shuffle(parts)
    return "<component>" + "".join(parts) + "</component>"


def _external_component_value(rng, doc, base_name):
    """The value of a base attribute of an external component: a layout number that mostly fits the file."""
    _component_bytes(rng, doc)
    usual = {"ordinal_number": rng.randint(0, 3), "component_length": rng.randint(0, 10),
             "start_offset": rng.choice([0, 1, 4, 16]), "block_size": rng.choice([0, 4, 8, 12]),
             "valuesperblock": rng.choice([1, 2]), "value_offset": rng.choice([0, 2, 4])}[base_name]
    return _text(doc, _layout_number(rng, usual))


# ---------------------------------------------------------------------------------------------------------------------
# The document


def _render_document(doc, model):
    """The whole document as text."""
    rng = doc["rng"]
    head = ""
    if _chance(rng, 90) or doc["version"] == "1.1":
        standalone = rng.choice(["", ' standalone="yes"', ' standalone="no"'])
        head = f'<?xml version="{doc["version"]}" encoding="{doc["encoding"]}"{standalone}?>\n'
    if doc["entities"]:
        declarations = "".join(f'<!ENTITY {name} "{_entity_value(value)}">' for name, value in ENTITIES.items())
        head += f"<!DOCTYPE atfx_file [{declarations}]>\n"
    if _chance(rng, 10):
        head += "<!-- generated -->\n"
    namespace = ' xmlns="http://www.asam.net/ODS/5.1/Schema"' if _chance(rng, 90) else ""
    version = "atfx_file: V1.1.0" if _chance(rng, 92) else rng.choice(["atfx_file: V1.0", "1.1", ""])
    instances = _instances(doc, model)
    parts = [_documentation(doc), _base_model_version(doc), _files_section(doc), _model_markup(doc, model)]
    parts.append("<instance_data>" + _newline(rng) + _newline(rng).join(instances) + "</instance_data>")
    if _chance(rng, 10):
        rng.shuffle(parts)
    body = _newline(rng).join(part for part in parts if part)
    return f'{head}<atfx_file version={_attribute_value(doc, version)}{namespace}>\n{body}\n</atfx_file>\n'


def _entity_value(value):
    """An entity's replacement text as it is declared."""
    return "".join(f"&#{ord(c)};" if c in "\t\n\r&%\"<" else c for c in value)


def _newline(rng):
    """White space between elements."""
    return rng.choice(["\n", "", "\r\n", "\n  "])


def _documentation(doc):
    """The `documentation` section with the flag that escapes names."""
    rng = doc["rng"]
    if not doc["escape"] and _chance(rng, 60):
        return ""
    flag = rng.choice(["true", "1"]) if doc["escape"] else rng.choice(["false", "0", "no"])
    return f"<documentation><exporter>{_text(doc, _string(rng, doc))}</exporter>" \
           f"<escape_special_chars>{flag}</escape_special_chars></documentation>"


def _base_model_version(doc):
    """The base model version, mostly the usual one."""
    rng = doc["rng"]
    if _chance(rng, 90):
        return "<base_model_version>asam29</base_model_version>"
    return rng.choice(["", "<base_model_version>asam30</base_model_version>",
                       "<base_model_version>asam27</base_model_version>",
                       "<base_model_version>29</base_model_version>"])


def _files_section(doc):
    """The component files: the one file of the document where a column uses it, and sometimes where none does."""
    rng = doc["rng"]
    wanted = doc["component_bytes"] is not None
    if not _chance(rng, 97 if wanted else 20):
        return ""
    entries = [f"<component><identifier>raw</identifier><filename>{COMPONENT_FILE}</filename></component>"]
    if _chance(rng, 15):
        entries.append(rng.choice(["<component><identifier>lost</identifier><filename>gone.bin</filename></component>",
                                   "<component><identifier></identifier><filename>x.bin</filename></component>",
                                   "<component><identifier>raw</identifier></component>"]))
    return "<files>" + "".join(entries) + "</files>"


def _tag_name(doc, name):
    """A model name as a tag: escaped where the document escapes, and not where it cannot be a tag."""
    if doc["escape"]:
        return "".join(c if c.isalnum() and c.isascii() or c == "-" else f"_{ord(c):02X}" for c in name
                       if ord(c) < 0x100)
    return name.replace(" ", "_")


def _model_name(doc, name):
    """A model name as the declarations write it: escaped like the tags where the document escapes."""
    return _tag_name(doc, name) if doc["escape"] else name


def _model_markup(doc, model):
    """The `application_model` section: enumerations, then elements with their declarations."""
    rng = doc["rng"]
    parts = []
    for name, items in model["enumerations"].items():
        item_markup = "".join("<item>" + _declaration(doc, "name", item) + _declaration(doc, "value", value) + "</item>"
                              for item, value in items)
        name_markup = _declaration(doc, "name", name)
        parts.append(f"<application_enumeration>{name_markup}{item_markup}</application_enumeration>")
    for element in model["elements"]:
        parts.append(_element_markup(doc, element))
    if doc["damage"] and _chance(rng, 30):
        return ""
    return "<application_model>" + _newline(rng).join(parts) + "</application_model>"


def _element_markup(doc, element):
    """One `application_element`."""
    rng = doc["rng"]
    parts = [_declaration(doc, "name", _model_name(doc, element["name"])),
             _declaration(doc, "basetype", element["base"] if _chance(rng, 90) else element["base"].lower())]
    if element["parent"]:
        parts.append(_declaration(doc, "inherits_from", _model_name(doc, element["parent"])))
    for attribute in element["attributes"]:
        parts.append(_attribute_declaration(doc, attribute))
    for relation in element["relations"]:
        parts.append(_relation_declaration(doc, relation))
    if _chance(rng, 10):
        rng.shuffle(parts)
    return "<application_element>" + "".join(parts) + "</application_element>"


def _attribute_declaration(doc, attribute):
    """One `application_attribute`."""
    parts = [_declaration(doc, "name", _model_name(doc, attribute["name"]))]
    if "base" in attribute:
        parts.append(_declaration(doc, "base_attribute", attribute["base"]))
    if "datatype" in attribute:
        parts.append(_declaration(doc, "datatype", attribute["datatype"]))
    if "enum" in attribute:
        parts.append(_declaration(doc, attribute["enum_tag"], attribute["enum"]))
    for key, tag in (("obligatory", "obligatory"), ("min", "min_occurs"), ("max", "max_occurs")):
        if key in attribute:
            parts.append(_declaration(doc, tag, attribute[key]))
    return "<application_attribute>" + "".join(parts) + "</application_attribute>"


def _relation_declaration(doc, relation):
    """One `relation_attribute`."""
    parts = [_declaration(doc, "name", _model_name(doc, relation["name"])),
             _declaration(doc, "ref_to", _model_name(doc, relation["target"]))]
    if "base" in relation:
        parts.append(_declaration(doc, "base_relation", relation["base"]))
    for key, tag in (("min", "min_occurs"), ("max", "max_occurs"), ("inverse", "inverse_name")):
        if key in relation:
            parts.append(_declaration(doc, tag, _model_name(doc, relation[key]) if key == "inverse" else relation[key]))
    return "<relation_attribute>" + "".join(parts) + "</relation_attribute>"


def _instances(doc, model):
    """The instance elements of all elements, in a drawn order; ids are drawn first so references find them."""
    rng = doc["rng"]
    ids = {}
    for element in model["elements"]:
        count = grown(rng, 0, MAX_INSTANCES, doc["size"])
        first = rng.choice([1, 1, 1, 0, 5, 1000])
        ids[element["name"]] = [first + index if _chance(rng, 92) else rng.choice([1, 2, -1, 99])
                                for index in range(count)]
    instances = []
    for element in model["elements"]:
        for instance_id in ids[element["name"]]:
            instances.append(_instance_markup(doc, model, element, instance_id, ids))
    if _chance(rng, 70):
        rng.shuffle(instances)
    if _chance(rng, 8):
        instances.append("<NotAnElement><Id>1</Id></NotAnElement>")
    return instances


def _instance_tag(doc, element):
    """The tag of an element's instances; now and then of another case."""
    tag = _tag_name(doc, element["name"])
    if _chance(doc["rng"], 5):
        return tag.upper() if tag.upper() != tag else tag.lower()
    return tag


def _instance_markup(doc, model, element, instance_id, ids):
    """One instance: each declared attribute drawn with a value, relations with ids, instance attributes."""
    rng = doc["rng"]
    tag = _instance_tag(doc, element)
    parts = []
    shadowed = _shadowed(model, element)
    for attribute in _all_attributes(model, element):
        if id(attribute) in shadowed or not _chance(rng, 80):
            continue
        name = _tag_name(doc, attribute["name"])
        form = _value_form(rng, attribute)
        if "target" in form:
            parts.append(_relation_markup(doc, model, form, ids, attribute["name"]))
        elif form.get("base") == "id":
            parts.append(f"<{name}>{_id_content(doc, form, instance_id)}</{name}>")
        else:
            parts.append(f"<{name}>{_attribute_content(doc, model, form)}</{name}>")
    for relation in _all_relations(model, element):
        if id(relation) in shadowed or not _chance(rng, 70):
            continue
        form = _value_form(rng, relation)
        if "target" in form:
            parts.append(_relation_markup(doc, model, form, ids, relation["name"]))
        else:
            name = _tag_name(doc, relation["name"])
            parts.append(f"<{name}>{_attribute_content(doc, model, form)}</{name}>")
    if _chance(rng, 25):
        parts.append(_instance_attributes(doc))
    if _chance(rng, 4):
        parts.append("<Stray>1</Stray>")
    if _chance(rng, 30):
        rng.shuffle(parts)
    return f"<{tag}>" + "".join(parts) + f"</{tag}>"


def _shadowed(model, element):
    """The ids of the inherited declarations that the element or one nearer to it declares again."""
    return {id(each["shadows"]) for ancestor in _lineage(model, element)
            for each in ancestor["attributes"] + ancestor["relations"] if "shadows" in each}


def _value_form(rng, declaration):
    """The declaration whose form an instance's value takes: mostly its own, for a share of the redeclared ones the
    inherited one's."""
    if "shadows" in declaration and _chance(rng, INHERITED_FORM_PERCENT):
        return declaration["shadows"]
    return declaration


def _id_content(doc, attribute, instance_id):
    """An instance's id in the type of its attribute: a number, a text, or a list whose first value is the id."""
    rng = doc["rng"]
    kind = attribute["type"]
    if kind == "DT_LONGLONG":
        return _text(doc, str(instance_id) if _chance(rng, 95) else rng.choice(["+1", "01", "1.9", "x", ""]))
    ids = [str(instance_id)] + ([rng.choice(["1", "22", str(instance_id)])] if _chance(rng, 50) else [])
    if kind == "DS_STRING":
        return "".join(_element(doc, "s", each) for each in ids)
    if kind.startswith("DS_"):
        return _text(doc, _token_list(rng, doc, ids))
    if kind == "DT_STRING" and _chance(rng, 20):
        return _text(doc, rng.choice(["x", "", "id" + str(instance_id)]))
    return _text(doc, ids[0])


def _attribute_content(doc, model, attribute):
    """The element content of one attribute of an instance."""
    rng = doc["rng"]
    kind = attribute["type"]
    if kind == "COLUMN":
        return _column_values(rng, doc)
    if attribute.get("base") in ("ordinal_number", "component_length", "start_offset", "block_size",
                                 "valuesperblock", "value_offset"):
        return _external_component_value(rng, doc, attribute["base"])
    if kind.endswith("_ENUM"):
        return _enum_value_markup(rng, doc, model, attribute)
    if kind == "DS_EXTERNALREFERENCE" and attribute.get("base"):
        return _external_references(rng, doc, rng.randint(0, 2))
    return _value_markup(rng, doc, kind, _attribute_single(attribute))


def _lineage(model, element):
    """The element and those it inherits from, nearest first."""
    by_name = {each["name"]: each for each in model["elements"]}
    chain = [element]
    while chain[-1]["parent"] in by_name and by_name[chain[-1]["parent"]] not in chain:
        chain.append(by_name[chain[-1]["parent"]])
    return chain


def _all_attributes(model, element):
    """The value attributes that an instance of the element may have."""
    return [attribute for each in _lineage(model, element) for attribute in each["attributes"]]


def _all_relations(model, element):
    """The relations that an instance of the element may have."""
    return [relation for each in _lineage(model, element) for relation in each["relations"]]


def _relation_markup(doc, model, relation, ids, name=None):
    """A relation's ids, in the element `name` (the relation's own by default): of the target and its subtypes, some
    missing, several for a list."""
    rng = doc["rng"]
    targets = [each["name"] for each in model["elements"]
               if relation["target"] in [e["name"] for e in _lineage(model, each)]]
    known = [instance_id for name in targets for instance_id in ids.get(name, [])]
    count = scaled(rng, 0, 3, doc["size"]) if relation["many"] else (1 if _chance(rng, 90) else 2)
    chosen = [str(rng.choice(known)) if known and _chance(rng, 85) else rng.choice(["99", "0", "-1", "x", "1"])
              for _ in range(count)]
    name = _tag_name(doc, name or relation["name"])
    return f"<{name}>{_text(doc, _token_list(rng, doc, chosen))}</{name}>"


def _instance_attributes(doc):
    """The `instance_attributes` element with a few typed values, named in an XML attribute."""
    rng = doc["rng"]
    parts = []
    for _ in range(rng.randint(0, 4)):
        tag, kind = rng.choice(INSTANCE_ATTRIBUTE_TYPES)
        name = rng.choice(["a", "b", "speed", "Caf\u00e9", "two words", "tab\there", "\u20ac", ""])
        if kind == "string":
            content = _text(doc, _string(rng, doc))
        elif kind == "time":
            content = _text(doc, _times_text(rng, doc, scaled(rng, 0, 2, doc["size"])))
        else:
            content = _text(doc, _numbers_text(rng, doc, kind, scaled(rng, 0, 3, doc["size"])))
        parts.append(f"<{tag} name={_attribute_value(doc, name)}>{content}</{tag}>")
    return "<instance_attributes>" + "".join(parts) + "</instance_attributes>"


# ---------------------------------------------------------------------------------------------------------------------
# Damage and files


def _damage_text(rng, text):
    """The document broken in one drawn way: cut, unbalanced, a control that XML forbids, or a wrong root."""
    form = rng.randrange(6)
    if form == 0:
        return text[:rng.randint(0, len(text))]
    if form == 1:
        return text.replace("</instance_data>", "</instance_dat>", 1)
    if form == 2:
        at = text.find("<instance_data>")
        return text[:at] + "<x>&#1;&#xB;</x>" + text[at:] if at >= 0 else text + "&#1;"
    if form == 3:
        return text.replace("atfx_file", "atfx_fil", 2)
    if form == 4:
        return text.replace("<application_model>", "<application_modle>", 1).replace(
            "</application_model>", "</application_modle>", 1)
    return "\ufeff" + text + "<trailing/>"


def _encoded(rng, doc, text):
    """The document's bytes: UTF-16 with its byte order mark, or UTF-8, now and then with one."""
    if doc["encoding"] == "UTF-16":
        return b"\xff\xfe" + text.encode("utf-16-le")
    mark = b"\xef\xbb\xbf" if _chance(rng, UTF_8_MARK_PERCENT) else b""
    return mark + text.encode("utf-8")


def _write(folder, name, data):
    """Writes the bytes to the file `name` in `folder`."""
    with open(os.path.join(folder, name), "wb") as file:
        file.write(data)
