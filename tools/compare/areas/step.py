"""ISO 10303-21 files and the EXPRESS schemas that describe them.

Each input is a drawn schema (`x.exp` beside the file, or elsewhere and named by `expfile=`) and a physical file
`x.stp` of records of its entities: subtypes at several depths, redeclared attributes that change their type,
defined types, enumerations, selects, aggregates of references, inverse attributes, texts with escapes, reals in
every spelling, `*` and `$`, and comments wherever they may stand. Most inputs are valid, some are odd but legal,
and a few are damaged. A share of the cases loads the schema alone (`model=`), and a share of the files names the
built-in schema `FILTER11` instead of bringing one.
"""

import pathlib

from . import grown, scaled

NAME = "step"

SIMPLE_TYPES = ["INTEGER", "INTEGER(2)", "INTEGER(1)", "REAL", "REAL(4)", "NUMBER", "BOOLEAN", "LOGICAL", "STRING"]

# Defined types that the reader gives a meaning by their name, with the simple type they stand for.
NAMED_TYPES = {"T_DATE": "STRING", "T_FLOAT": "REAL", "T_SHORT": "INTEGER", "T_LONGLONG": "INTEGER",
               "T_UNKNOWN": "STRING"}

WORDS = ["sensor", "run", "stop", "probe", "axle", "bench", "cell", "gauge", "node", "part", "item", "track",
         "loop", "flag", "label", "speed", "load", "depth", "rate", "count", "note", "size", "mass", "limit"]

# Words that the schema grammar takes for keywords in some case, which a name must avoid.
RESERVED = {"schema", "end_schema", "entity", "end_entity", "type", "end_type", "supertype", "subtype", "abstract",
            "oneof", "and", "andor", "enumeration", "select", "function", "end_function", "rule", "end_rule",
            "derive", "unique", "where", "for", "optional", "inverse", "self", "of", "set", "array", "bag", "list",
            "integer", "logical", "real", "number", "boolean", "string", "header", "data", "endsec"}

# The built-in schema of a host's queries, which a file may name instead of bringing a schema: entities of lists of
# values, each of the kind it names, elements of filters that point to one, and filters that list their elements.
FILTER_SCHEMA = "FILTER11"
FILTER_VALUES = {"byte_values": "int", "short_values": "int", "int32_values": "int", "int64_values": "text",
                 "float_values": "real", "double_values": "real", "string_values": "text", "time_values": "time",
                 "uint64_values": "unsigned"}

ITEMS = ["passed", "failed", "unknown", "open", "closed", "left", "right", "low", "high", "t", "f", "u", "x1",
         "on", "off", "idle"]


# --- Small texts -------------------------------------------------------------------------------------------------

def chance(rng, share):
    """True in about `share` of the draws."""
    return rng.random() < share


def fresh_name(rng, used, role="a"):
    """A name that no other name of the schema has in any case. Most are the role and a number, which the comparison
    masks, so that one cause met in many files reads alike; the others are words."""
    while True:
        if chance(rng, 0.7):
            name = f"{role}{rng.randrange(1000)}"
            if name not in used:
                used.add(name)
                return name
            continue
        name = rng.choice(WORDS)
        if chance(rng, 0.4):
            name += "_" + rng.choice(WORDS)
        if chance(rng, 0.4):
            name += str(rng.randrange(100))
        if name.lower() not in used and name.lower() not in RESERVED and "schema" not in name.lower():
            used.add(name.lower())
            return name


def case_of(rng, name, odd):
    """The name in a case that a reader takes as the same name."""
    if not odd:
        return name
    return rng.choice([name, name.upper(), name.lower(), name.capitalize()])


def keyword(rng, word, odd):
    """A keyword in one of the three case forms the scanner takes."""
    if not odd:
        return word
    return rng.choice([word, word.lower(), word.capitalize()])


def end_keyword(rng, word, odd):
    """An END_ keyword in one of its four case forms."""
    if not odd:
        return word
    first, second = word.split("_", 1)
    return rng.choice([word, word.lower(), f"{first.capitalize()}_{second.capitalize()}",
                       f"{first.capitalize()}_{second.lower()}"])


def comment(rng):
    """A comment of either kind."""
    return rng.choice(["(* note *)", "(**)", "(* a * b ** c *)", "(* line one\n   line two *)", "-- remark\n",
                       "(* ENTITY fake; END_ENTITY; *)", "(* 'quoted' ; *)"])


def gap(rng, odd):
    """Blanks between two tokens of a schema; comments too in odd schemas."""
    if not odd or chance(rng, 0.7):
        return " "
    return rng.choice(["\n  ", "\t", " " + comment(rng) + " ", "\n\n", "\x0c "])


# --- The schema --------------------------------------------------------------------------------------------------

def draw_types(rng, used):
    """Defined types: aliases, aliases of aliases, aggregates, enumerations and the names with a meaning."""
    types = []
    named = rng.sample(sorted(NAMED_TYPES), k=rng.randrange(0, 3))
    if "T_DATE" not in named and chance(rng, 0.4):
        named.append("T_DATE")
    for name in named:
        types.append({"name": rng.choice([name, name.lower()]), "kind": "alias", "of": NAMED_TYPES[name],
                      "meaning": name})
    for _ in range(rng.randrange(0, 3)):
        of = rng.choice(SIMPLE_TYPES + [t["name"] for t in types if t["kind"] == "alias"])
        types.append({"name": fresh_name(rng, used, "t"), "kind": "alias", "of": of})
    if chance(rng, 0.3):
        of = rng.choice(["INTEGER", "REAL", "STRING"])
        types.append({"name": fresh_name(rng, used, "t"), "kind": "aggregate", "of": of,
                      "bounds": rng.choice(["LIST [0:?] OF", "SET [1:3] OF", "ARRAY [1:2] OF", "BAG [0:?] OF"])})
    for _ in range(rng.randrange(0, 3)):
        items = rng.sample(ITEMS, k=rng.randrange(1, 5))
        types.append({"name": fresh_name(rng, used, "e"), "kind": "enum", "items": items})
    return types


def draw_entities(rng, used, types):
    """Entities with supertypes at several depths, now and then two of them, attributes of every kind and now and
    then a redeclaration."""
    entities = []
    for _ in range(rng.randrange(1, 7)):
        parent = rng.choice(entities) if entities and chance(rng, 0.5) else None
        others = [e for e in entities if e is not parent]
        also = [rng.choice(others)] if parent and others and chance(rng, 0.12) else []
        entities.append({"name": fresh_name(rng, used, "ent"), "parent": parent, "also": also, "attrs": [],
                         "redeclared": [], "inverse": [], "abstract": False})
    for entity in entities:
        for _ in range(rng.randrange(0 if entity["parent"] else 1, 5)):
            entity["attrs"].append(draw_attribute(rng, used, types, entities))
    for entity in entities:
        inherited = [(owner, attr) for owner, attr in inherited_attributes(entity) if owner is not entity]
        if inherited and chance(rng, 0.35):
            owner, attr = rng.choice(inherited)
            entity["redeclared"].append({"owner": owner["name"], "name": case_of(rng, attr["name"], chance(rng, 0.2)),
                                         "type": redeclared_type(rng, attr, used, types, entities)})
        if chance(rng, 0.25):
            sources = [(e, a) for e in entities for a in e["attrs"]
                       if a["type"]["kind"] == "ref" and a["type"]["target"] == entity["name"]]
            if sources:
                source, attr = rng.choice(sources)
                entity["inverse"].append({"name": fresh_name(rng, used), "from": source["name"], "for": attr["name"],
                                          "bounds": rng.choice(["SET [0:?] OF ", "BAG [0:?] OF ", ""])})
    for entity in entities:
        children = [e for e in entities if e["parent"] is entity]
        if children and chance(rng, 0.3):
            entity["abstract"] = chance(rng, 0.5)
            entity["supertype_of"] = [c["name"] for c in children]
    return entities


def draw_attribute(rng, used, types, entities):
    """One explicit attribute: its name, whether it may be left out, and its type."""
    return {"name": fresh_name(rng, used), "optional": chance(rng, 0.3), "type": draw_type(rng, types, entities)}


def draw_type(rng, types, entities):
    """A type of an attribute: simple, defined, an enumeration, a reference, or an aggregate of one of them."""
    kind = rng.randrange(10)
    times = [t for t in types if t.get("meaning") == "T_DATE"]
    if times and chance(rng, 0.2):
        base = {"kind": "defined", "name": times[0]["name"], "def": times[0]}
    elif kind < 4:
        base = {"kind": "simple", "name": rng.choice(SIMPLE_TYPES)}
    elif kind < 6 and types:
        chosen = rng.choice(types)
        base = {"kind": "defined", "name": chosen["name"], "def": chosen}
    elif kind < 8 and entities:
        base = {"kind": "ref", "target": rng.choice(entities)["name"]}
    else:
        base = {"kind": "simple", "name": rng.choice(["STRING", "INTEGER", "REAL"])}
    if chance(rng, 0.3):
        aggregate = rng.choice(["LIST [0:?] OF", "SET [1:?] OF", "LIST [1:3] OF", "ARRAY [1:2] OF", "BAG [0:5] OF"])
        if chance(rng, 0.15):
            aggregate = "LIST [0:?] OF LIST [1:2] OF"
        return {**base, "aggregate": aggregate}
    return base


def redeclared_type(rng, attr, used, types, entities):
    """The type that a subtype gives an inherited attribute: for a share a value where it was a reference, or a
    reference where it was a value, else one drawn anew."""
    if chance(rng, 0.5):
        if attr["type"]["kind"] == "ref":
            return {"kind": "simple", "name": rng.choice(["INTEGER", "STRING", "REAL", "LOGICAL"])}
        return {"kind": "ref", "target": rng.choice(entities)["name"]}
    return draw_attribute(rng, used, types, entities)["type"]


def supertypes(entity):
    """The entity's supertypes in the order its declaration lists them."""
    return ([entity["parent"]] if entity["parent"] else []) + entity.get("also", [])


def lineage(entity):
    """The entity and its supertypes, each once: a supertype before its subtypes, the first supertype's line before
    the next's, which is the order of a record's parameters."""
    order = []

    def visit(each):
        if any(each is seen for seen in order):
            return
        for supertype in supertypes(each):
            visit(supertype)
        order.append(each)
    visit(entity)
    return order


def inherited_attributes(entity):
    """The explicit attributes of an entity and those it has from its supertypes, in the order of a record's
    parameters, with their owners."""
    return [(owner, attr) for owner in lineage(entity) for attr in owner["attrs"]]


def type_text(rng, typed, odd):
    """An attribute's type as the schema writes it."""
    if typed["kind"] == "simple":
        text = typed["name"]
    elif typed["kind"] == "defined":
        text = case_of(rng, typed["name"], odd)
    else:
        text = case_of(rng, typed["target"], odd)
    if typed.get("aggregate"):
        aggregate = typed["aggregate"]
        if odd:
            aggregate = aggregate.replace("LIST ", rng.choice(["LIST ", "list ", "List"]), 1)
        text = aggregate + " " + text
    return text


def type_declaration(rng, declared, odd):
    """One TYPE declaration."""
    head = f"{keyword(rng, 'TYPE', odd)} {declared['name']} = "
    if declared["kind"] == "enum":
        body = f"{keyword(rng, 'ENUMERATION', odd)} OF ({', '.join(declared['items'])});"
    elif declared["kind"] == "aggregate":
        body = f"{declared['bounds']} {declared['of']};"
    else:
        body = f"{declared['of']};"
    where = " WHERE wr1 : SELF > 0;" if odd and chance(rng, 0.1) and declared["kind"] == "alias" else ""
    return head + body + where + gap(rng, odd) + end_keyword(rng, "END_TYPE", odd) + ";\n"


def entity_declaration(rng, entity, odd):
    """One ENTITY declaration with its clauses, attributes, redeclarations and inverse attributes."""
    lines = [f"{keyword(rng, 'ENTITY', odd)} {entity['name']}"]
    clauses = []
    if entity.get("supertype_of"):
        head = "ABSTRACT SUPERTYPE OF" if entity["abstract"] else keyword(rng, "SUPERTYPE", odd) + " OF"
        clauses.append(f" {head} (ONEOF({', '.join(entity['supertype_of'])}))")
    if entity["parent"]:
        names = ", ".join(case_of(rng, supertype["name"], odd) for supertype in supertypes(entity))
        clauses.append(f" SUBTYPE OF ({names})")
    lines.append("".join(clauses) + ";\n")
    for attr in entity["attrs"]:
        optional = "OPTIONAL " if attr["optional"] else ""
        lines.append(f"  {attr['name']} :{gap(rng, odd)}{optional}{type_text(rng, attr['type'], odd)};\n")
    for redeclared in entity["redeclared"]:
        self_word = rng.choice(["SELF", "self", "Self"]) if odd else "SELF"
        lines.append(f"  {self_word}\\{case_of(rng, redeclared['owner'], odd)}.{redeclared['name']} : "
                     f"{type_text(rng, redeclared['type'], odd)};\n")
    if odd and chance(rng, 0.15):
        lines.append(f" {keyword(rng, 'DERIVE', odd)}\n  twice : INTEGER := 2 * 1;\n")
    if entity["inverse"]:
        lines.append(f" {keyword(rng, 'INVERSE', odd)}\n")
        for inverse in entity["inverse"]:
            lines.append(f"  {inverse['name']} : {inverse['bounds']}{case_of(rng, inverse['from'], odd)} "
                         f"{keyword(rng, 'FOR', odd)} {inverse['for']};\n")
    if odd and chance(rng, 0.1):
        first = entity["attrs"][0]["name"] if entity["attrs"] else "x"
        lines.append(f" {keyword(rng, 'UNIQUE', odd)}\n  ur1 : {first};\n")
    if odd and chance(rng, 0.1):
        lines.append(f" {keyword(rng, 'WHERE', odd)}\n  wr1 : EXISTS(SELF);\n")
    lines.append(end_keyword(rng, "END_ENTITY", odd) + ";\n")
    return "".join(lines)


def schema_text(rng, name, types, entities, odd):
    """The whole schema, declarations in a drawn order, with comments and words that are read over."""
    declarations = [type_declaration(rng, t, odd) for t in types]
    declarations += [entity_declaration(rng, e, odd) for e in entities]
    if odd and chance(rng, 0.3):
        rng.shuffle(declarations)
    if odd and chance(rng, 0.15):
        declarations.append("FUNCTION f (x : INTEGER) : INTEGER;\n  RETURN (x);\nEND_FUNCTION;\n")
    if odd and chance(rng, 0.1):
        declarations.append(f"RULE r1 FOR ({entities[0]['name']});\nWHERE\n  wr1 : TRUE;\nEND_RULE;\n")
    head = ""
    if odd and chance(rng, 0.3):
        head = rng.choice(["(* a model of a test bench *)\n", "-- drawn\n", "Some words before it.\n"])
    body = "".join(d + (comment(rng) + "\n" if odd and chance(rng, 0.1) else "") for d in declarations)
    tail = rng.choice(["", "\nwords after the end\n", "(* after *)\n"]) if odd else ""
    start = rng.choice(["SCHEMA", "schema", "Schema"]) if odd else "SCHEMA"
    return f"{head}{start} {name};\n{body}{end_keyword(rng, 'END_SCHEMA', odd)};\n{tail}"


# --- The physical file -------------------------------------------------------------------------------------------

def string_value(rng, odd, size=1):
    """A text parameter with its escapes."""
    text = " ".join(rng.choice(WORDS) for _ in range(grown(rng, 1, 2, size)))
    if odd:
        text += rng.choice(["", "''", "/X/E4", "/X2/03A9/X0/", "/X/4G", "/x/41", "(* not *)", "a/b", "é"])
    return "'" + text + "'"


def time_value(rng, beyond):
    """A time as a text: date, time of day and up to nine digits of the fraction, or one past year 9999."""
    if beyond:
        return rng.choice(["'99991232000000'", "'99991231240000'", "'99991299'", "'9999123123596000'"])
    if chance(rng, 0.1):
        return "'" + carrying_time(rng) + "'"
    year = rng.choice([1904, 1970, 2026, rng.randrange(0, 10000)])
    digits = f"{year:04d}{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}{rng.randrange(24):02d}" \
             f"{rng.randrange(60):02d}{rng.randrange(60):02d}{rng.randrange(10 ** 9):09d}"
    return "'" + digits[:rng.choice([4, 8, 12, 14, 17, 20, 23])] + "'"


def carrying_time(rng):
    """Nine digits of a fraction that a pattern of microseconds rounds up into the next second, day or year, or beyond
    the last year."""
    year = rng.choice([rng.randrange(1900, 2100), 1969, 9999])
    date = "1231" if chance(rng, 0.5) else f"{rng.randrange(1, 13):02d}{rng.randrange(1, 29):02d}"
    return f"{year:04d}{date}235959{rng.randrange(999999500, 10 ** 9)}"


def real_value(rng, odd):
    """A real in one of the spellings a reader takes."""
    spellings = ["1.5", "-0.25", "3.", "100.", "0.0", "-1.5E-7", "2.5E+10", "1.E3", "6.02e23", "-0.",
                 "1.7976931348623E308"]
    if odd:
        spellings += [".5", "+2.5", "1.5e-320", "-.25E2", "12"]
    return rng.choice(spellings)


def integer_value(rng, odd):
    """An integer, and in odd files one too large for its attribute."""
    values = ["0", "1", "-1", "7", "42", "32767", "-32768", "255", "2147483647", "-2147483648", "70000"]
    if odd:
        values += ["+5", "99999999999", "9223372036854775808"]
    return rng.choice(values)


def simple_value(rng, typed, types, odd, beyond, size):
    """A value for a simple or defined type, and now and then one that does not suit it."""
    if odd and chance(rng, 0.08):
        return rng.choice(["$", "*", "12", "1.5", "'text'", ".T.", ".NOSUCH."])
    if typed["kind"] == "defined":
        declared = typed["def"]
        if declared["kind"] == "enum":
            item = rng.choice(declared["items"])
            return "." + (item.upper() if chance(rng, 0.8) else item) + "."
        if declared["kind"] == "aggregate":
            inner = {"kind": "simple", "name": declared["of"]}
            values = [simple_value(rng, inner, types, odd, beyond, size) for _ in range(scaled(rng, 0, 2, size))]
            return "(" + ",".join(values) + ")"
        if declared.get("meaning") == "T_DATE":
            return time_value(rng, beyond)
        return simple_value(rng, {"kind": "simple", "name": alias_root(declared, types)}, types, odd, beyond, size)
    name = typed["name"]
    if name.startswith("INTEGER"):
        return integer_value(rng, odd)
    if name.startswith(("REAL", "NUMBER")):
        return real_value(rng, odd) if chance(rng, 0.8) else integer_value(rng, odd)
    if name in ("BOOLEAN", "LOGICAL"):
        return rng.choice([".T.", ".F.", ".U.", ".TRUE.", ".FALSE."] if odd else [".T.", ".F."])
    return string_value(rng, odd, size)


def alias_root(declared, types):
    """The simple type under a chain of aliases."""
    seen = 0
    while declared and declared["of"] not in SIMPLE_TYPES and seen < 10:
        declared = next((t for t in types if t["name"] == declared["of"]), None)
        seen += 1
    return declared["of"] if declared and declared["of"] in SIMPLE_TYPES else "STRING"


def parameter(rng, attr_type, numbers, types, odd, beyond, size):
    """One parameter for an attribute's type: a reference, a list of them, or a value."""
    def one():
        if attr_type["kind"] == "ref":
            if not numbers or (odd and chance(rng, 0.1)):
                return "#" + str(rng.choice([999, 0, 12345]))
            return "#" + str(rng.choice(numbers))
        # Only the outer list of a list of lists grows with the size.
        return simple_value(rng, attr_type, types, odd, beyond, 1 if attr_type.get("aggregate") else size)
    if attr_type.get("aggregate"):
        count = scaled(rng, 0, 3, size)
        if "LIST [1:2] OF" in attr_type["aggregate"].split("OF", 1)[-1]:
            return "(" + ",".join("(" + ",".join(one() for _ in range(rng.randrange(1, 3))) + ")"
                                  for _ in range(count)) + ")"
        values = [one() for _ in range(count)]
        if odd and chance(rng, 0.05):
            # A list that opens with a star, which is no comment inside a record.
            values.insert(0, "*")
        return "(" + ",".join(values) + ")"
    return one()


def record_parameters(rng, entity, numbers, types, odd, beyond, size):
    """The parameters of one record: the inherited attributes, a redeclared one in its place, then the own ones."""
    redeclared = {}
    for walker in reversed(lineage(entity)):
        for item in walker["redeclared"]:
            redeclared.setdefault((item["owner"].lower(), item["name"].lower()), item["type"])
    parameters = []
    for owner, attr in inherited_attributes(entity):
        key = (owner["name"].lower(), attr["name"].lower())
        attr_type = redeclared.get(key, attr["type"])
        if attr["optional"] and chance(rng, 0.3):
            parameters.append("$")
        elif owner is not entity and key in redeclared and odd and chance(rng, 0.2):
            parameters.append("*")
        else:
            parameters.append(parameter(rng, attr_type, numbers, types, odd, beyond, size))
    if odd and chance(rng, 0.05):
        parameters.append(rng.choice(["'surplus'", "$"]))
    if odd and chance(rng, 0.05) and parameters:
        parameters.pop()
    return parameters


def physical_file(rng, schema_name, entities, types, odd, beyond, size):
    """The header and the records; comments between records, in the header and after the end in odd files."""
    concrete = [e for e in entities if not e["abstract"]] or entities
    count = grown(rng, 0, 11, size)
    start = rng.choice([1, 1, 10, 100])
    numbers = [start + position * rng.choice([1, 1, 2]) for position in range(count)]
    remarks = odd and chance(rng, 0.3)
    between = (lambda: comment(rng) + "\n") if remarks else (lambda: "")
    lines = ["ISO-10303-21;\n", "HEADER;\n"]
    if chance(rng, 0.3):
        lines.append(between())
    lines.append("FILE_DESCRIPTION(('drawn'),'2;1');\n")
    lines.append(f"FILE_NAME('x.stp','2026-03-12T10:15:00',('A. Author'),('Lab'),'1','gen',' ');\n")
    if chance(rng, 0.3):
        lines.append(between())
    lines.append(f"FILE_SCHEMA(('{case_of(rng, schema_name, odd)}'));\n")
    lines.append("ENDSEC;\n")
    lines.append("DATA;\n")
    for number in numbers:
        entity = rng.choice(concrete)
        parameters = record_parameters(rng, entity, numbers, types, odd, beyond, size)
        blank = rng.choice(["", " "]) if odd else ""
        written = case_of(rng, entity["name"], odd) if odd else entity["name"].upper()
        lines.append(f"#{number}{blank}={blank}{written}({','.join(parameters)});\n")
        if chance(rng, 0.2):
            lines.append(between())
    lines.append("ENDSEC;\n")
    lines.append("END-ISO-10303-21;\n")
    if chance(rng, 0.3):
        lines.append(between())
    return "".join(lines)


def filter_value(rng, kind, odd, size):
    """A value of a list of the built-in schema of queries."""
    if kind == "int":
        return integer_value(rng, odd)
    if kind == "unsigned":
        return rng.choice(["0", "1", "4294967296", "18446744073709551615"])
    if kind == "real":
        return real_value(rng, odd)
    if kind == "time":
        return time_value(rng, False)
    return string_value(rng, odd, size)


def filter_records(rng, odd, size):
    """The records of a file of queries: lists of values, elements of filters, some pointing to a list, and filters
    of one element or more."""
    records = []
    for _ in range(grown(rng, 1, 4, size)):
        entity, kind = rng.choice(sorted(FILTER_VALUES.items()))
        values = [filter_value(rng, kind, odd, size) for _ in range(scaled(rng, 1, 3, size))]
        records.append(f"{entity.upper()}(({','.join(values)}))")
    lists = len(records)
    for _ in range(grown(rng, 1, 3, size)):
        operand = f"#{rng.randint(1, lists)}" if chance(rng, 0.8) else "$"
        optional = [rng.choice(["$", "0", "1"]), string_value(rng, odd) if chance(rng, 0.8) else "$",
                    str(rng.randrange(12)), operand] + [rng.choice(["$", "0", "42", "63", "92"]) for _ in range(3)]
        records.append(f"FILTER_ELEMENT({rng.randrange(6)},{','.join(optional)})")
    elements = list(range(lists + 1, len(records) + 1))
    for _ in range(grown(rng, 0, 2, size)):
        chosen = rng.sample(elements, rng.randint(1, len(elements)))
        records.append(f"FILTER({string_value(rng, odd)},({','.join(f'#{number}' for number in chosen)}))")
    return records


def filter_file(rng, odd, size):
    """A physical file that names the built-in schema of queries, and so brings none."""
    body = "".join(f"#{number}={record};\n" for number, record in enumerate(filter_records(rng, odd, size), 1))
    return ("ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('queries'),'2;1');\n"
            "FILE_NAME('x.stp','2026-03-12T10:15:00',(''),(''),'','','');\n"
            f"FILE_SCHEMA(('{FILTER_SCHEMA}'));\nENDSEC;\nDATA;\n{body}ENDSEC;\nEND-ISO-10303-21;\n")


def damage(rng, text):
    """A file or schema that fails its read: cut short, a stray byte, a construct the readers refuse."""
    where = rng.randrange(len(text))
    return rng.choice([
        text[:where],
        text[:where] + "@" + text[where:],
        text.replace(";", "", 1),
        text.replace("DATA;", "DATA;\n#9999=NO_SUCH_ENTITY(1);", 1),
        text.replace("DATA;", "DATA;\n#9998=(A(1)B(2));", 1),
        text.replace("DATA;", "DATA;\n/* c-style */", 1),
        text.replace("END_ENTITY;", "", 1),
        text.replace("SUBTYPE OF", "SUBTYPE OF (", 1),
    ])


# --- Inputs and cases --------------------------------------------------------------------------------------------

def draw(rng, size):
    """A schema and a file of its records: their texts."""
    odd = chance(rng, 0.35)
    used = set()
    schema_name = fresh_name(rng, used, "s")
    types = draw_types(rng, used)
    entities = draw_entities(rng, used, types)
    beyond = chance(rng, 0.15)
    schema = schema_text(rng, schema_name, types, entities, odd)
    data = physical_file(rng, schema_name, entities, types, odd, beyond, size)
    if chance(rng, 0.04):
        schema = damage(rng, schema)
    if chance(rng, 0.06):
        data = damage(rng, data)
    return schema, data


def write_input(rng, folder, size):
    """Writes a physical file and its schema, or a file of the built-in schema; answers the file's name, the options
    its load needs, and those that load its schema alone."""
    folder = pathlib.Path(folder)
    name = "x.tsf" if chance(rng, 0.15) else "x.stp"
    if chance(rng, 0.05):
        (folder / name).write_bytes(filter_file(rng, chance(rng, 0.35), size).encode("cp1252", "replace"))
        return name, [], [f"stpschema={FILTER_SCHEMA}"]
    schema, data = draw(rng, size)
    (folder / name).write_bytes(data.encode("cp1252", "replace"))
    place = rng.randrange(10)
    if place < 6:
        (folder / "x.exp").write_bytes(schema.encode("cp1252", "replace"))
        return name, [], ["expfile=x.exp"]
    if place < 9:
        (folder / "schemas").mkdir()
        (folder / "schemas" / "model.exp").write_bytes(schema.encode("cp1252", "replace"))
        return name, ["expfile=schemas/model.exp"], ["expfile=schemas/model.exp"]
    (folder / "other.exp").write_bytes(schema.encode("cp1252", "replace"))
    return name, ["expfile=other.exp"], ["expfile=other.exp"]


def make_input(rng, folder, size=1):
    """Writes a physical file and its schema; answers the file's name and the options its load needs."""
    name, options, _ = write_input(rng, folder, size)
    return name, options


def make_case(rng, folder, size=1):
    """A dump of the file with the reader's log; a share loads and lists the schema alone, now and then the built-in
    one."""
    name, options, schema_options = write_input(rng, folder, size)
    if chance(rng, 0.15):
        if chance(rng, 0.2):
            schema_options = [f"stpschema={FILTER_SCHEMA}"]
        return [["tavhost", "list", name, "model=", *schema_options, "logfile=run.log"],
                ["tavhost", "dump", name, "model=", *schema_options]]
    steps = [["tavhost", "dump", name, "logfile=run.log", *options]]
    if chance(rng, 0.1):
        steps.append(["tavhost", "list", name, *options])
    return steps
