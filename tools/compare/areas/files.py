"""Copies, renames, moves and deletes of data files with their component files, run through tavwalk.

A case is a small tree: ATFX documents whose `files` section names binary component files (which local columns and
AoExternalComponent instances read), an ATF classic file with its component, and an ISO 10303-21 file with its schema.
Components come in every kind a user meets: missing, write-protected, symbolic links (to a file, to nothing), hard
links, shared by two documents, in subfolders, reached through `..`, named alike but for letter case, with names of up
to 255 bytes. The script then copies, renames, moves and deletes them onto new names, existing data files, the source
itself, its own components, long names and paths through missing folders, files and dangling links.
"""

import os
import struct

from . import scaled

NAME = "files"

SCRIPT = "ops.txt"
# The data files lie one folder down, so that a component named "../x" of a document that moves up stays in the case.
DATA = "d"
MAX_NAME_BYTES = 255
# Temporary names add a tilde, random digits and ".tmp" to a name, which names of this length can no longer take.
CRITICAL_NAME_BYTES = (235, 254)
ATFX_NAMESPACE = "http://www.asam.net/ODS/5.1/Schema"
# C0 controls, a line end and C1 controls, which an XML 1.1 document may hold only as references.
CONTROL_REFERENCES = ("&#x1;", "&#x2;", "&#x1F;", "&#xD;", "&#x7F;", "&#x85;", "&#x9F;", "&#x2028;")
DOUBLE = struct.Struct("<d")
OPERATIONS = ("copy", "copy", "copy", "rename", "rename", "move", "delete", "components", "writable")


def write_file(folder, name, data):
    """Writes `data` (bytes or text) at `name` beneath `folder`, making its folders; answers whether it could."""
    path = os.path.join(folder, name)
    try:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(data.encode("utf-8") if isinstance(data, str) else data)
    except OSError:
        return False
    return True


def column_bytes(rng, count):
    """`count` doubles, little-endian, of the kind a recorder writes."""
    return b"".join(DOUBLE.pack(rng.randint(-4000, 4000) / 8) for _ in range(count))


def name_of_length(rng, length, ending):
    """A file name of exactly `length` bytes in UTF-8 that ends with `ending`; some letters take two bytes."""
    room = length - len(ending.encode("utf-8"))
    parts = []
    while room > 0:
        if room >= 2 and rng.random() < 0.1:
            parts.append("é")
            room -= 2
        else:
            parts.append(rng.choice("abcdefgh_"))
            room -= 1
    return "".join(parts) + ending


def long_length(rng):
    """A name length between 200 and 255 bytes, most often one that temporary names overflow."""
    if rng.random() < 0.6:
        return rng.randint(*CRITICAL_NAME_BYTES)
    return rng.choice((200, 220, 234, 255, rng.randint(200, 255)))


def draw_stem(rng, taken):
    """The name of a data file without its extension: short, dotted, or long."""
    for _ in range(100):
        roll = rng.random()
        if roll < 0.15:
            stem = name_of_length(rng, long_length(rng) - len(".atfx"), "")
        elif roll < 0.25:
            stem = rng.choice(("test.1", "run.v2", "a b"))
        else:
            stem = rng.choice(("run", "mount", "engine", "brake", "cell", "rig"))
        if stem.lower() not in (name.lower() for name in taken):
            return stem
    return "spare%d" % len(taken)


def tag(name, content):
    """An XML element with its content."""
    return "<%s>%s</%s>" % (name, content, name)


def attribute(name, base):
    """An application attribute derived from a base attribute."""
    return tag("application_attribute", tag("name", name) + tag("base_attribute", base))


def atfx_model(external):
    """A local column, and when `external` an element of external components that belong to it."""
    column = tag(
        "application_element",
        tag("name", "Column")
        + tag("basetype", "AoLocalColumn")
        + attribute("Id", "id")
        + attribute("Name", "name")
        + attribute("Rep", "sequence_representation")
        + attribute("Values", "values"),
    )
    if not external:
        return column
    part = tag(
        "application_element",
        tag("name", "Part")
        + tag("basetype", "AoExternalComponent")
        + attribute("Id", "id")
        + tag("relation_attribute", tag("name", "Of") + tag("ref_to", "Column") + tag("base_relation", "local_column"))
        + attribute("No", "ordinal_number")
        + attribute("Type", "value_type")
        + attribute("File", "filename_url")
        + attribute("Length", "component_length")
        + attribute("Start", "start_offset"),
    )
    return column + part


def file_name_text(rng, name):
    """The text of a `filename` element: usually plain, sometimes behind a comment or in CDATA."""
    escaped = xml_text(name)
    roll = rng.random()
    if roll < 0.08:
        return "<!-- moved -->" + escaped
    if roll < 0.14:
        return "<![CDATA[%s]]>" % name
    return escaped


def xml_text(text):
    """`text` as an element's content."""
    return text.replace("&", "&amp;").replace("<", "&lt;")


def instance_name(rng, xml11):
    """The name of a column; in XML 1.1 often with control characters given as references."""
    name = rng.choice(("Time", "Speed", "Force & load", "Temp"))
    if not xml11 or rng.random() < 0.2:
        return xml_text(name)
    cut = rng.randint(0, len(name))
    references = "".join(rng.choice(CONTROL_REFERENCES) for _ in range(rng.randint(1, 3)))
    return xml_text(name[:cut]) + references + xml_text(name[cut:])


def atfx_document(rng, components, xml11):
    """A document whose columns read `components`, a list of (file name as written, number of doubles).

    Most columns name their file through the `files` section; some take it from an external component, which names the
    file on its own.
    """
    external = rng.random() < 0.3
    declarations = []
    columns = []
    for number, (name, count) in enumerate(components, start=1):
        identifier = "c%d" % number
        declarations.append(tag("component", tag("identifier", identifier) + tag("filename", file_name_text(rng, name))))
        head = tag("Id", str(number)) + tag("Name", instance_name(rng, xml11)) + tag("Rep", "explicit")
        if external and number == len(components):
            columns.append(tag("Column", head))
            columns.append(
                tag(
                    "Part",
                    tag("Id", "1")
                    + tag("Of", str(number))
                    + tag("No", "1")
                    + tag("Type", "ieeefloat8")
                    + tag("File", xml_text(name))
                    + tag("Length", str(count))
                    + tag("Start", "0"),
                )
            )
            continue
        layout = tag("identifier", identifier) + tag("datatype", "ieeefloat8") + tag("length", str(count))
        columns.append(tag("Column", head + tag("Values", tag("component", layout))))
    version = "1.1" if xml11 else "1.0"
    description = "Columns in component files"
    if xml11 and rng.random() < 0.5:
        description += rng.choice(CONTROL_REFERENCES)
    return (
        '<?xml version="%s" encoding="UTF-8"?>\n' % version
        + '<atfx_file version="atfx_file: V1.1.0" xmlns="%s">\n' % ATFX_NAMESPACE
        + "  " + tag("documentation", tag("short_description", description)) + "\n"
        + "  " + tag("base_model_version", "asam29") + "\n"
        + "  " + tag("files", "".join(declarations)) + "\n"
        + "  " + tag("application_model", atfx_model(external)) + "\n"
        + "  " + tag("instance_data", "\n    ".join(columns)) + "\n"
        + "</atfx_file>\n"
    )


def component_names(rng, stem, header_folder, shared):
    """The names, as a document in `header_folder` writes them, of its components."""
    names = []
    for _ in range(rng.randint(1, 3)):
        roll = rng.random()
        if roll < 0.3:
            name = stem + rng.choice((".bin", "_x.bin", ".atfx.bin", ".R64"))
        elif roll < 0.4:
            name = stem.upper() + ".bin"
        elif roll < 0.5:
            name = rng.choice(("data/", "data\\", "deep/er/")) + stem + ".bin"
        elif roll < 0.58 and header_folder:
            name = "../" + stem + "_up.bin"
        elif roll < 0.66:
            name = shared
        elif roll < 0.72:
            name = stem + ".part.atfx"
        elif roll < 0.8:
            name = name_of_length(rng, long_length(rng), ".bin")
        elif roll < 0.86:
            name = "samples.bin"
        else:
            name = "%s_%d.bin" % (stem, rng.randint(2, 3))
        if name not in names:
            names.append(name)
    if rng.random() < 0.1 and names[0].lower() != names[0]:
        names.append(names[0].lower())
    return names


# How often each kind of component file turns up.
COMPONENT_KINDS = {
    "regular": 44,
    "read-only": 14,
    "missing": 6,
    "folder": 4,
    "link": 11,
    "dangling link": 5,
    "hard link to another component": 8,
    "hard link elsewhere": 8,
}


def is_plain_file(path):
    """A regular file, not reached through a link."""
    return os.path.isfile(path) and not os.path.islink(path)


def place_component(rng, folder, path, count, made):
    """Gives the component at `path` (relative to `folder`) one of the kinds a user meets, unless an earlier
    document has made it already."""
    if path in made:
        return
    earlier = [name for name in made if is_plain_file(os.path.join(folder, name))]
    made.append(path)
    full = os.path.join(folder, path)
    kind = rng.choices(list(COMPONENT_KINDS), weights=list(COMPONENT_KINDS.values()))[0]
    if kind == "missing":
        return
    if kind == "folder":
        try:
            os.makedirs(full, exist_ok=True)
        except OSError:
            pass
        return
    if kind == "link":
        target = "store/%d.real" % len(made)
        write_file(folder, target, column_bytes(rng, count))
        link_to(folder, path, target)
        return
    if kind == "dangling link":
        link_to(folder, path, "store/gone.bin")
        return
    if kind == "hard link to another component" and earlier:
        hard_link(os.path.join(folder, rng.choice(earlier)), full)
        return
    if not write_file(folder, path, column_bytes(rng, count)):
        return
    if kind == "read-only":
        os.chmod(full, 0o444)
    elif kind == "hard link elsewhere":
        hard_link(full, os.path.join(folder, rng.choice(("hard%d.bin" % len(made), "new.bin", "copy_x.bin"))))


def hard_link(existing, name):
    """A second name of the file `existing`, where the name can be had."""
    try:
        os.makedirs(os.path.dirname(name), exist_ok=True)
        os.link(existing, name)
    except OSError:
        pass


def link_to(folder, path, target):
    """A symbolic link at `path` to `target`, both relative to `folder`; the link's text is relative too."""
    full = os.path.join(folder, path)
    try:
        os.makedirs(os.path.dirname(full), exist_ok=True)
        os.symlink(os.path.relpath(os.path.join(folder, target), os.path.dirname(full)), full)
    except OSError:
        pass


def make_atfx(rng, folder, header, shared, made, size):
    """An ATFX document at `header` with its components; answers the header's path."""
    header_folder = os.path.dirname(header)
    stem = os.path.splitext(os.path.basename(header))[0]
    names = component_names(rng, stem, header_folder, shared)
    components = [(name, scaled(rng, 1, 4, size)) for name in names]
    xml11 = rng.random() < 0.4
    write_file(folder, header, atfx_document(rng, components, xml11))
    for name, count in components:
        path = os.path.normpath(os.path.join(header_folder, name.replace("\\", "/")))
        place_component(rng, folder, path, count, made)
    if rng.random() < 0.15:
        os.chmod(os.path.join(folder, header), 0o444)
    return header


def make_atf(rng, folder, stem, made, size):
    """An ATF classic file whose column lies in a component file."""
    component = stem + ".R64"
    count = scaled(rng, 1, 4, size)
    text = (
        "ATF_FILE V1.4;\n"
        'FILES COMPONENT raw = "%s"; ENDFILES;\n' % component
        + "APPLELEM Column, BASETYPE AoLocalColumn\n"
        "  APPLATTR Id, BASEATTR id, DATATYPE DT_LONG;\n"
        "  APPLATTR Values, BASEATTR values, DATATYPE DT_UNKNOWN;\n"
        "ENDAPPLELEM;\n"
        "INSTELEM Column\n"
        "  Id = 1;\n"
        "  Values = DATATYPE DT_DOUBLE,\n"
        "    COMPONENT raw, IEEEFLOAT8 %d, INIOFFSET 0, BLOCKSIZE 8, VALPERBLOCK 1, VALOFFSETS 0 ENDCOMPONENT;\n" % count
        + "ENDINSTELEM;\n"
        "ATF_END;\n"
    )
    write_file(folder, stem + ".atf", text.replace("\n", "\r\n").encode("cp1252"))
    place_component(rng, folder, component, count, made)
    return stem + ".atf"


def make_step(folder, stem):
    """An ISO 10303-21 file with the EXPRESS schema of the same name."""
    schema = "SCHEMA rig;\nENTITY sensor;\n  name : STRING;\n  depth : REAL;\nEND_ENTITY;\nEND_SCHEMA;\n"
    data = (
        "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
        "FILE_NAME('%s.stp','2026-01-01T00:00:00',(''),(''),'','','');\nFILE_SCHEMA(('rig'));\nENDSEC;\n"
        "DATA;\n#1=SENSOR('disc',0.5);\n#2=SENSOR('pad',1.25);\nENDSEC;\nEND-ISO-10303-21;\n" % stem
    )
    write_file(folder, stem + ".exp", schema)
    write_file(folder, stem + ".stp", data)
    return stem + ".stp"


def build_tree(rng, folder, size):
    """The data files of a case and the odd paths around them; answers (ATFX headers, other data files, other paths).
    A share of the ATFX documents take the other extension of the format."""
    os.makedirs(os.path.join(folder, "sub"))
    made = []
    taken = []
    shared = rng.choice(("shared.bin", "data/shared.bin"))
    headers = []
    for _ in range(rng.randint(2, 4)):
        stem = draw_stem(rng, taken)
        taken.append(stem)
        place = "sub/" if rng.random() < 0.25 else ""
        extension = ".xatf" if rng.random() < 0.1 else ".atfx"
        headers.append(make_atfx(rng, folder, place + stem + extension, shared, made, size))
    others = [make_atf(rng, folder, draw_stem(rng, taken), made, size), make_step(folder, "rig")]
    write_file(folder, "plain.txt", "not a data file\n")
    link_to(folder, "nowhere", "store/nothing")
    link_to(folder, "tosub", "sub")
    if rng.random() < 0.3:
        link_to(folder, "linked.atfx", headers[0])
        headers.append("linked.atfx")
    if rng.random() < 0.2:
        os.makedirs(os.path.join(folder, "dir.atfx"))
    # Names that a copy's new files would take, held by someone else.
    for name in ("new.bin", "new.atfx~", "copy.atfx~", "new_2.bin"):
        if rng.random() < 0.1 and not os.path.lexists(os.path.join(folder, name)):
            write_file(folder, name, "another's\n")
    return headers, others


def new_target(rng, source, headers):
    """A target for a copy or rename of `source`: new, existing, odd or the source itself."""
    stem, extension = os.path.splitext(os.path.basename(source))
    roll = rng.random()
    choices = (
        (0.22, lambda: rng.choice(("new", "copy", "Mount2")) + extension),
        (0.3, lambda: rng.choice(headers)),
        (0.36, lambda: os.path.join(os.path.dirname(source), swap_case(stem) + extension)),
        (0.48, lambda: name_of_length(rng, long_length(rng), extension)),
        (0.54, lambda: "sub/" + rng.choice((stem, "new")) + extension),
        (0.62, lambda: rng.choice(("e/nosuch/../new", "plain.txt/../new", "nowhere/../new", "tosub/../new",
                                   "sub/../new", "nosuch/new")) + extension),
        (0.68, lambda: source),
        (0.72, lambda: "./" + source),
        (0.8, lambda: os.path.join(os.path.dirname(source), stem + ".part.atfx")),
        (0.84, lambda: "new.xml"),
        (0.88, lambda: "dir.atfx"),
        (1.0, lambda: rng.choice(headers)),
    )
    for limit, make in choices:
        if roll < limit:
            return make()
    return "new" + extension


def swap_case(text):
    """The name with its letter case changed, so that it differs from the original in case alone."""
    swapped = text.swapcase()
    return swapped if swapped != text else text + "X"


def pick_source(rng, headers, others):
    """Mostly an ATFX document, sometimes another data file, a component, a folder or nothing."""
    roll = rng.random()
    if roll < 0.8:
        return rng.choice(headers)
    if roll < 0.88:
        return rng.choice(others)
    return rng.choice(("missing.atfx", "sub", "nowhere", "plain.txt", "hard1.bin"))


def make_script(rng, headers, others):
    """The lines of the script, and the targets that its copies and renames write."""
    lines = []
    targets = []
    for _ in range(rng.randint(3, 7)):
        operation = rng.choice(OPERATIONS)
        source = pick_source(rng, headers + targets, others)
        if operation in ("copy", "rename", "move"):
            target = new_target(rng, source, headers)
            lines.append((operation, source, target))
            targets.append(target)
        else:
            lines.append((operation, source))
    for target in targets[-2:]:
        lines.append(("components", target))
    return lines, targets


def make_case(rng, folder, size=1):
    """Writes the tree and its script, and answers the run of the script and, often, a dump of a copy."""
    headers, others = build_tree(rng, os.path.join(folder, DATA), size)
    lines, targets = make_script(rng, headers, others)
    inside = [[line[0]] + [DATA + "/" + path for path in line[1:]] for line in lines]
    write_file(folder, SCRIPT, "".join("\t".join(line) + "\n" for line in inside))
    steps = [["tavwalk", "files", SCRIPT]]
    dumpable = [target for target in targets if target.endswith((".atfx", ".xatf"))]
    if dumpable and rng.random() < 0.5:
        steps.append(["tavhost", "dump", DATA + "/" + dumpable[0]])
    return steps
