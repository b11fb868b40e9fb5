"""Checks of the round trip's own judgement: `python3 -m unittest discover -s tools/roundtrip`."""

import json
import pathlib
import sys
import tempfile
import types
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path[:0] = [str(HERE), str(HERE.parent / "compare")]

import dumps  # noqa: E402
import model  # noqa: E402
import trip  # noqa: E402
from areas import losses  # noqa: E402

ATFX_SAVE = types.SimpleNamespace(format=losses.ATFX, components=False, time_pattern="")


def dump(*instances: dict) -> bytes:
    return "".join(json.dumps(instance) + "\n" for instance in instances).encode()


def record(id: int, name: str, value: str) -> dict:
    return {"entity": "string_attribute", "id": id, "values": {"name": [name], "values": [value]}}


def holder(id: int, *records: int) -> dict:
    return {"entity": "E", "id": id, "values": {"instance_attributes": [
        {"entity": "string_attribute", "id": each} for each in records]}}


class Times(unittest.TestCase):
    """A time comes back as the format holds it, and in no other way."""

    def allows(self, format: str, pattern: str, before: str, after: str) -> bool:
        return losses.times(losses.Difference(format=format, components=False, time_pattern=pattern, element="E",
                                              attribute="Begin", base_attribute="", base_element="",
                                              datatype="DT_DATE", before=[before], after=[after]))

    def test_only_what_a_format_does_not_carry_is_allowed(self):
        atf, stp, atfx = losses.ATF, losses.STEP, losses.ATFX
        cases = [
            # ATF classic and ISO 10303-21 write 23 digits.
            (atf, "", "20240305102030123456789", "20240305102030000000000", False),
            (atf, "", "20240305102030123000000", "20240305102030500000000", False),
            (stp, "", "20240305102030123000000", "20240305102030120000000", False),
            # The default keeps microseconds and a seventh digit that is not 0, and no digit after that.
            (atfx, "", "20240305102030123456789", "20240305102030123456800", True),
            (atfx, "", "20240305102030123456789", "20240305102030123457000", True),
            (atfx, "", "20240305102030123456789", "20240305102030123450000", False),
            (atfx, "", "20240305102030123456000", "20240305102030123456001", False),
            (atfx, "YYYYMMDDhhmmssfff", "20240305102030123456789", "20240305102030123500000", True),
            (atfx, "YYYYMMDDhhmmssfff", "20240305102030123456789", "20240305102030122000000", False),
            # A field that the pattern leaves out comes back as the first, the others as they were.
            (atfx, "YYYY-MM-DD", "20240305102030000000000", "20240305000000000000000", True),
            (atfx, "YYYY-MM-DD", "20240305102030000000000", "20240306000000000000000", False),
            (atfx, "YYYY-MM-DD", "20240305102030000000000", "20240305100000000000000", False),
            (atfx, "hh:mm:ss", "20240305102030000000000", "00000101102030000000000", True),
            (atfx, "hh:mm:ss", "20240305102030000000000", "20240101102030000000000", False),
            (atfx, "hh:mm:ss", "20240305102030000000000", "00000101102031000000000", False),
            (atfx, "hh:mm:ss", "20240305102030400000000", "00000101102030000000000", True),
            (atfx, "hh:mm:ss", "20240305102030400000000", "00000101102030300000000", False),
            (atfx, "YYYY-MM-DD hh:mm:ss", "20240305102030000000000", "20240305102030000000001", False),
            (atfx, "hh:mm", "20240305102059000000000", "00000101102100000000000", False),
            (atfx, "MM", "20240305102030000000000", "00000301000000000000000", True),
            (atfx, "MM", "20240305102030000000000", "00000401000000000000000", False),
            # A dump writes a year in full where four digits do not hold it.
            (atfx, "MM-DD", "100000101000000000000000", "00000101000000000000000", True),
            (atfx, "MM-DD", "100000101000000000000000", "00000102000000000000000", False),
            (atfx, "", "100000101000000000000000", "00000101000000000000000", False),
            (atfx, "", "-01000112013900609211720", "-01000112013900609211700", True),
            (atfx, "", "-01000112013900609211720", "01000112013900609211700", False),
            (atfx, "", "99991231235959000000000", "100000101000000000000000", False),
        ]
        for format, pattern, before, after, allowed in cases:
            with self.subTest(format=format, pattern=pattern, before=before, after=after):
                self.assertEqual(self.allows(format, pattern, before, after), allowed)


class Undefined(unittest.TestCase):
    def test_a_list_ends_before_the_values_that_become_undefined(self):
        def allows(format: str, before: list, after: list) -> bool:
            return losses.undefined(losses.Difference(format=format, components=False, time_pattern="", element="E",
                                                      attribute="a", base_attribute="", base_element="",
                                                      datatype="DS_DOUBLE", before=before, after=after))
        cases = [(losses.STEP, [3, 2.5e10, "INF"], [3, 2.5e10], True),
                 (losses.STEP, [3, "NaN", "-INF"], [3], True),
                 (losses.STEP, [3, "INF", 4], [3, 4], False),
                 (losses.STEP, [3, "INF", 4], [3, 0, 4], True),
                 (losses.STEP, ["NaN", 1.5], [0, 1.5], True),
                 (losses.STEP, ["NaN", 1.5], [1, 1.5], False),
                 (losses.STEP, [";;;;;", "a"], [0, "a"], False),
                 (losses.STEP, [3, 4, "INF"], [3, 5], False),
                 (losses.STEP, [3, 4, 1234567890], [3, 4], False),
                 (losses.ATF, [3, 4, 1234567890], [3, 4], True),
                 (losses.ATFX, [3, 4, "INF"], [3, 4], False)]
        for format, before, after, allowed in cases:
            with self.subTest(format=format, before=before, after=after):
                self.assertEqual(allows(format, before, after), allowed)


class PartsOfInstances(unittest.TestCase):
    """A reload makes the instance attributes and value sequences in the order of the instances that hold them."""

    def test_parts_are_matched_through_their_holders(self):
        first = dump(record(2, "b", "y"), record(3, "a", "x"), holder(1, 3), holder(2, 2))
        again = dump(record(2, "a", "x"), record(3, "b", "y"), holder(1, 2), holder(2, 3))
        self.assertEqual(dumps.compare(first, again, ATFX_SAVE, model.Model()), [])

    def test_a_changed_part_is_still_a_loss(self):
        first = dump(record(2, "b", "y"), record(3, "a", "x"), holder(1, 3), holder(2, 2))
        again = dump(record(2, "a", "x"), record(3, "b", "z"), holder(1, 2), holder(2, 3))
        self.assertEqual([loss.raw for loss in dumps.compare(first, again, ATFX_SAVE, model.Model())],
                         ['string_attribute.values: ["y"] -> ["z"]'])


class ExternalReferences(unittest.TestCase):
    def difference(self, before: list, after: list, format: str = losses.ATFX) -> losses.Difference:
        return losses.Difference(format=format, components=False, time_pattern="", element="E", attribute="Refs",
                                 base_attribute="external_references", base_element="aoany", datatype="DT_STRING",
                                 before=before, after=after)

    def test_atfx_completes_the_last_one_to_three_texts(self):
        cases = [(["a"], ["a", "", ""], True), (["a", "b", "c", "d"], ["a", "b", "c", "d", "", ""], True),
                 (["a\u000b", "b"], ["a_", "b", ""], True), (["a", "b", "c"], ["a", "b", "c", "", "", ""], False),
                 (["a"], ["a", "x", ""], False), (["a", "b"], ["a", ""], False)]
        for before, after, carried in cases:
            with self.subTest(before=before, after=after):
                self.assertEqual(losses.carried_over(self.difference(before, after)) is not None, carried)
        self.assertIsNone(losses.carried_over(self.difference(["a"], ["a", "", ""], losses.ATF)))


def change(format: str, before, after, attribute: str = "A", base: str = "", datatype: str = "", element: str = "E",
           **given) -> losses.Difference:
    return losses.Difference(format=format, components=False, time_pattern=given.pop("pattern", ""), element=element,
                             attribute=attribute, base_attribute=base, base_element="", datatype=datatype,
                             before=before, after=after, **given)


def ref(entity: str, place: int) -> dict:
    return {"entity": entity, "place": place}


class Rows(unittest.TestCase):
    """Each row allows what it states, and refuses what lies beside it."""

    ATF, ATFX, STEP = losses.ATF, losses.ATFX, losses.STEP
    CASES = [
        # become undefined: the marker inside a list of integers reads as 0, and ;;;;; at its end is dropped; a text
        # spelt NaN is a text.
        ("marker in a list", change(ATF, [5, 1234567890, 7], [5, 0, 7], datatype="DT_LONG"), True),
        ("none at the end", change(ATF, ["a", ";;;;;"], ["a"], datatype="DT_STRING"), True),
        ("NaN of a real", change(ATF, ["NaN"], None, datatype="DT_DOUBLE"), True),
        ("the text NaN", change(ATF, ["NaN"], None, datatype="DT_STRING"), False),
        ("the text inf", change(STEP, ["a", "inf"], None, datatype="DS_STRING"), False),
        ("an integer to 0", change(ATF, [5, 6, 7], [5, 0, 7], datatype="DT_LONG"), False),
        ("the marker in ATFX", change(ATFX, [1234567890], None, datatype="DT_LONG"), False),
        # times: a field that the pattern leaves out comes back as the first; a field it holds comes back whole.
        ("a left-out year", change(ATFX, ["20240305102030123456789"], ["00000305102030000000000"],
                                   pattern="DD.MM hh:mm:ss"), True),
        ("a held second", change(ATFX, ["20240305102030123456789"], ["20240305102031000000000"],
                                 pattern="DD.MM.YYYY hh:mm:ss"), False),
        ("a left-out day", change(ATFX, ["20240305102030000000000"], ["20240302102030000000000"],
                                  pattern="YYYY-MM hh:mm:ss"), False),
        # a day without a month, and without a year or in the year 0, is a span that holds the date it reaches.
        ("the date of a span", change(ATFX, ["00001219091406654895664"], ["00001219091400000000000"],
                                      pattern="DD hh:mm"), True),
        ("a month left out of a span", change(ATFX, ["00001219091406000000000"], ["00000119091400000000000"],
                                              pattern="DD hh:mm"), False),
        ("the date of a span in the year 0", change(ATFX, ["00000305102030123000000"], ["00000305102030000000000"],
                                                    pattern="YYYY DD hh:mm:ss"), True),
        ("a day beyond the span", change(ATFX, ["20240305102030000000000"], ["00000105102030000000000"],
                                         pattern="DD hh:mm:ss"), True),
        ("a month beyond the span", change(ATFX, ["20240305102030000000000"], ["20240305102030000000000"],
                                           pattern="DD hh:mm:ss"), False),
        ("a microsecond", change(ATFX, ["20240305102030123456000"], ["20240305102030123457000"]), False),
        ("a fraction that ATF classic keeps whole", change(ATF, ["20240305102030123456000"],
                                                            ["20240305102030000000000"]), False),
        # the test hierarchy: a parent lists, after its own, each child that names it, once.
        ("a child that names it", change(ATF, [ref("C", 0)], [ref("C", 0), ref("C", 1)], base="children",
                                         named_by=(ref("C", 0), ref("C", 1))), True),
        ("a child that does not", change(ATF, [ref("C", 0)], [ref("C", 0), ref("C", 1)], base="children",
                                         named_by=(ref("C", 0),)), False),
        ("a child twice", change(ATF, [ref("C", 0)], [ref("C", 0), ref("C", 0)], base="children",
                                 named_by=(ref("C", 0),)), False),
        ("a child added twice", change(ATF, None, [ref("C", 1), ref("C", 1)], base="children",
                                       named_by=(ref("C", 1),)), False),
        ("in ATFX", change(ATFX, None, [ref("C", 1)], base="children", named_by=(ref("C", 1),)), False),
        # ... also in the list that the load adds as the other side of a base relation, named as the base model's.
        ("in an added list", change(ATF, None, [ref("C", 1)], "local_columns", named_by=(ref("C", 1),)), True),
        ("in an own attribute", change(ATF, None, [ref("C", 1)], "Columns", named_by=(ref("C", 1),)), False),
        ("in an added list, not naming it", change(ATF, None, [ref("C", 1)], "local_columns"), False),
        # instance attributes: the first of several strings, the empty text for none.
        ("the first string", change(ATFX, ["a", "b"], ["a"], "values", element="string_attribute"), True),
        ("another string", change(ATFX, ["a", "b"], ["b"], "values", element="string_attribute"), False),
        ("the first string as XML holds it", change(ATFX, ["a\u000b", "b"], ["a_"], "values", element="string_attribute"),
         True),
        ("the first string changed otherwise", change(ATFX, ["a\u000b", "b"], ["b_"], "values",
                                                      element="string_attribute"), False),
        ("an empty text", change(ATFX, None, [""], "values", element="string_attribute"), True),
        ("a text from none", change(ATFX, None, ["x"], "values", element="string_attribute"), False),
        ("a number's first", change(ATFX, [1, 2], [1], "values", element="long_attribute"), False),
        # local columns: the items named, and no other.
        ("made explicit", change(ATF, None, ["explicit"], base="sequence_representation"), True),
        ("implicit made explicit", change(ATF, ["implicit"], ["explicit"], base="sequence_representation"), False),
        ("calibration folded", change(ATFX, ["raw_linear_calibrated"], ["raw_linear"],
                                      base="sequence_representation"), True),
        ("an item's case", change(ATFX, ["explicit"], ["EXPLICIT"], base="sequence_representation"), False),
        ("another item", change(ATFX, ["raw_polynomial"], ["raw_linear"], base="sequence_representation"), False),
        # ids: in ATF classic, a reference to an instance whose id is a text may be lost, the others stay in order.
        ("a text id's reference", change(ATF, [ref("T", 0), ref("N", 1)], [ref("N", 1)], text_id_targets=(0,)), True),
        ("with the others", change(ATF, [ref("T", 0), ref("N", 1)], None, text_id_targets=(0,)), False),
        ("some, the others kept by name", change(ATF, [ref("T", 0), ref("T", 1), ref("T", 0)], [ref("T", 1)],
                                                 text_id_targets=(0, 1, 2)), True),
        ("one moved", change(ATF, [ref("T", 0), ref("T", 1)], [ref("T", 1), ref("T", 0)], text_id_targets=(0, 1)),
         False),
        ("an id of one's own", change(ATFX, ["k7"], [3], "Id"), True),
        ("an id of one's own that holds texts", change(ATFX, ["Wheel axle"], ["3"], "Id", datatype="DT_STRING"), True),
        ("the first of a list of texts", change(ATFX, ["k7", "a2"], ["3", "a2"], "id", datatype="DS_STRING"), True),
        ("a text that is no new number", change(ATFX, ["k7"], ["03"], "Id", datatype="DT_STRING"), False),
        ("a number's text in ATF classic", change(ATF, ["k7"], ["3"], "Id", datatype="DT_STRING"), False),
        ("another attribute renumbered", change(ATFX, [7], [3], "Count"), False),
        # digits of a double are no digits of an integer.
        ("a double's 16th digit", change(ATFX, [0.1234567890123456], [0.123456789012346], datatype="DT_DOUBLE"), True),
        ("an integer's last digit", change(ATFX, [1234567890123456], [1234567890123460],
                                           datatype="DT_LONGLONG"), False),
    ]

    def test_each_row_allows_what_it_states_and_no_more(self):
        for name, difference, carried in self.CASES:
            with self.subTest(name):
                self.assertEqual(losses.carried_over(difference) is not None, carried)


def hierarchy_model() -> model.Model:
    read = model.Model()
    read.attributes[("P", "children")] = ("children", "DT_LONGLONG")
    read.attributes[("C", "parent_test")] = ("parent_test", "DT_LONGLONG")
    read.attributes[("C", "Key")] = ("id", "DT_STRING")
    return read


class ThroughTheDump(unittest.TestCase):
    """What the rules are told of an instance, from the dumps."""

    ATF_SAVE = types.SimpleNamespace(format=losses.ATF, components=False, time_pattern="")

    def test_a_parent_lists_only_the_children_that_name_it(self):
        child = {"entity": "C", "id": 1, "values": {"parent_test": [{"entity": "P", "id": 1}]}}
        stranger = {"entity": "C", "id": 2, "values": {}}
        first = dump({"entity": "P", "id": 1, "values": {}}, child, stranger)
        for listed, lost in (([1], False), ([2], True), ([1, 1], True)):
            with self.subTest(listed=listed):
                parent = {"entity": "P", "id": 1, "values": {"children": [{"entity": "C", "id": id} for id in listed]}}
                again = dump(parent, child, stranger)
                self.assertEqual(bool(dumps.compare(first, again, self.ATF_SAVE, hierarchy_model())), lost)

    def test_atfx_leaves_out_only_the_instances_of_a_base_element_itself(self):
        base = {"entity": "aonamemap", "id": 2, "values": {"name": ["12"]}}
        own = {"entity": "Map", "id": 2, "values": {"name": ["12"]}}
        for save, gone, lost in ((ATFX_SAVE, base, False), (ATFX_SAVE, own, True), (self.ATF_SAVE, base, True)):
            with self.subTest(format=save.format, gone=gone["entity"]):
                first, again = dump(base, own), dump(*(each for each in (base, own) if each is not gone))
                self.assertEqual(bool(dumps.compare(first, again, save, model.Model())), lost)

    def test_atfx_may_respell_only_an_attribute_declared_again_and_only_in_case(self):
        def heir(redeclared: bool) -> model.Model:
            read = model.Model()
            read.parents["H"] = "P"
            read.parents["G"] = "H"
            read.declare("P", "Tone", "", "DT_LONG")
            if redeclared:
                read.declare("H", "TONE", "", "DT_STRING")
            return read

        # G derives from H, which declares again what P declares.
        cases = (("H", ATFX_SAVE, True, {"Tone": [4]}, False), ("G", ATFX_SAVE, True, {"Tone": [4]}, False),
                 ("H", self.ATF_SAVE, True, {"Tone": [4]}, True), ("H", ATFX_SAVE, False, {"Tone": [4]}, True),
                 ("G", ATFX_SAVE, False, {"Tone": [4]}, True), ("H", ATFX_SAVE, True, {"Tone": [5]}, True),
                 ("H", ATFX_SAVE, True, {"Tune": [4]}, True), ("G", ATFX_SAVE, True, {"tone": [4]}, True))
        for entity, save, redeclared, values, lost in cases:
            with self.subTest(entity=entity, format=save.format, redeclared=redeclared, values=values):
                first = dump({"entity": entity, "id": 1, "values": {"TONE": [4]}})
                again = dump({"entity": entity, "id": 1, "values": values})
                self.assertEqual(bool(dumps.compare(first, again, save, heir(redeclared))), lost)

    def test_only_the_references_to_text_ids_are_lost(self):
        texts = {"entity": "C", "id": 1, "values": {"Key": ["k1"]}}
        first = dump(texts, {"entity": "D", "id": 1, "values": {}},
                     {"entity": "P", "id": 1, "values": {"Refs": [{"entity": "C", "id": 1}, {"entity": "D", "id": 1}]}})
        for kept, lost in (([{"entity": "D", "id": 1}], False), ([], True)):
            with self.subTest(kept=kept):
                again = dump(texts, {"entity": "D", "id": 1, "values": {}},
                             {"entity": "P", "id": 1, "values": {"Refs": kept}})
                self.assertEqual(bool(dumps.compare(first, again, self.ATF_SAVE, hierarchy_model())), lost)

    def test_a_reference_that_loading_finds_by_the_name_of_its_target_is_kept(self):
        read = hierarchy_model()
        read.attributes[("C", "Name")] = ("name", "DT_STRING")
        read.attributes[("B", "Name")] = ("name", "DT_STRING")
        read.parents["B"] = "C"
        read.targets[("P", "Refs")] = "C"

        def c(id: int, name: str | None, entity: str = "C") -> dict:
            return {"entity": entity, "id": id, "values": {"Key": [f"k{id}"], **({"Name": [name]} if name else {})}}
        cases = (
            ("a name of its own, written before", [c(1, "a"), c(2, "b")], {"C": 0, "P": 1}, True),
            ("a name that another has too, in another case", [c(1, "a"), c(2, "A")], {"C": 0, "P": 1}, False),
            ("written after the reference", [c(1, "a"), c(2, "b")], {"P": 0, "C": 1}, False),
            ("without a name", [c(1, None), c(2, "b")], {"C": 0, "P": 1}, False),
            ("of an element below the declared one", [c(1, "a", "B"), c(2, "b")], {"C": 0, "B": 1, "P": 2}, False),
            ("below a declared base element", [c(1, "a", "B"), c(2, "b")], {"C": 0, "B": 1, "P": 2}, True, "aoany"),
            ("a name that one of another element below it has too", [c(1, "a", "B"), c(2, "A")],
             {"C": 0, "B": 1, "P": 2}, False, "aoany"),
        )
        read.bases.update({"C": "aoany", "B": "c", "P": "aoany"})
        for what, targets, order, lost, *declared in cases:
            with self.subTest(what):
                read.targets[("P", "Refs")] = declared[0] if declared else "C"
                read.atf_order = order
                first = dump(*targets, {"entity": "P", "id": 1, "values": {"Refs": [
                    {"entity": targets[0]["entity"], "id": 1}]}})
                again = dump(*targets, {"entity": "P", "id": 1, "values": {}})
                self.assertEqual(bool(dumps.compare(first, again, self.ATF_SAVE, read)), lost)


class SavedLines(unittest.TestCase):
    def test_a_list_of_any_length_is_one_shape(self):
        shapes = {trip.line_shape(line, {"Channels"}, atf) for line, atf in (
            ("<Channels>4 6 7</Channels>", False), ("<Channels>4 6</Channels>", False),
            ("<Channels>4</Channels>", False))}
        self.assertEqual(shapes, {"<NAME>N…</NAME>", "<NAME>N</NAME>"})
        self.assertEqual(trip.line_shape("Channels = 2,3,1,5;", set(), True),
                         trip.line_shape("Channels = 2,3;", set(), True))
        self.assertEqual(trip.line_shape("#4=ENT621(#1,('a','b'),(#2,#3));", set(), False),
                         "#N=ENTN(#N,(\"...\"…),(#N…));")

    def test_the_numbers_of_an_own_enumeration_come_back_as_its_texts_and_no_others(self):
        first = ["APPLELEM A,BASETYPE aoany", "  APPLATTR Flag,DATATYPE DT_ENUM [off,on],CARDINALITY 0,MANY;",
                 "  APPLATTR Kind,DATATYPE DT_ENUM [x,y];", "ENDAPPLELEM;", "APPLELEM B,BASETYPE A", "ENDAPPLELEM;",
                 "INSTELEM B", "  Flag = 1", ",0;", "  Kind = 1;", "  Other = 1;", "ENDINSTELEM;"]
        second = [line.replace("DATATYPE DT_ENUM [off,on]", "DATATYPE DT_STRING") for line in first]
        cases = (
            ("as the items", ['  Flag = "on"', ',"off";'], None),
            ("as other items", ['  Flag = "off"', ',"off";'], 7),
            ("as numbers still, the same bytes", ["  Flag = 1", ",0;"], None),
        )
        for what, values, parted in cases:
            with self.subTest(what):
                again = second[:7] + values + second[9:]
                change = trip._first_change(first, again, losses.ATF)
                self.assertEqual(change and change[0], parted)
        # An enumeration that the second save still declares as one keeps its numbers.
        kept = second[:7] + ['  Flag = "on"', ',"off";', '  Kind = "y";'] + second[10:]
        self.assertEqual(trip._first_change(first, kept, losses.ATF)[0], 9)
        # An element below that declares the name again for numbers holds numbers there, which it keeps.
        counted = first[:6] + ["APPLELEM C,BASETYPE A", "  APPLATTR flag,DATATYPE DT_LONG;", "ENDAPPLELEM;",
                               "INSTELEM C"]
        texts = [line.replace("DATATYPE DT_ENUM [off,on]", "DATATYPE DT_STRING") for line in counted]
        change = trip._first_change(counted + ["  Flag = 1;", "ENDINSTELEM;"],
                                    texts + ['  Flag = "on";', "ENDINSTELEM;"], losses.ATF)
        self.assertEqual(change, (len(counted), "Flag = 1;", 'Flag = "on";'))

    def test_a_line_that_only_the_second_save_has_is_named_as_such(self):
        first = ["APPLELEM A,BASETYPE aoany", "  APPLATTR Kind,DATATYPE DT_ENUM [x,y];", "ENDAPPLELEM;", "INSTELEM A",
                 "  Kind = 1;", "ENDINSTELEM;"]
        again = first[:1] + ["  APPLATTR Kind,DATATYPE DT_STRING;"] + first[2:4] + ['  Kind = "y";',
                                                                                    "  Added = UNDEFINED;"] + first[5:]
        # After the allowed change beside it.
        self.assertEqual(trip._first_change(first, again, losses.ATF), (5, "(none)", "Added = UNDEFINED;"))

    def test_the_other_side_of_a_base_relation_that_the_reload_added_is_allowed_and_nothing_beside_it(self):
        first = ["APPLELEM Col,BASETYPE aolocalcolumn", "  APPLATTR Id,BASEATTR id,DATATYPE DT_LONG;",
                 "  APPLATTR Owner,BASEATTR submatrix,REF_TO Sub;", "ENDAPPLELEM;", "",
                 "APPLELEM Sub,BASETYPE aosubmatrix", "  APPLATTR Id,BASEATTR id,DATATYPE DT_LONG;", "ENDAPPLELEM;",
                 "", "APPLELEM Low,BASETYPE Sub", "  APPLATTR Note,DATATYPE DT_STRING;", "ENDAPPLELEM;", "",
                 "INSTELEM Col", "  Id = UNDEFINED;", "  Owner = 4;", "ENDINSTELEM;", "",
                 "INSTELEM Low", "  Id = 4;", '  Note = "n";', "ENDINSTELEM;"]
        # Declared, with the children that name it and the number that the child it lists is given.
        again = first[:7] + ["  APPLATTR local_columns,REF_TO Col,CARDINALITY 0,MANY;"] + first[7:14] + \
            ["  Id = 1;"] + first[15:21] + ["  local_columns = 1", ",UNDEFINED;"] + first[21:]
        self.assertIsNone(trip._first_change(first, again, losses.ATF))
        self.assertIsNotNone(trip._first_change(first, [line.replace('"n"', '"m"') for line in again], losses.ATF))
        # Not where no base relation leads to the element, nor a number that the first save gave otherwise.
        own = [line.replace("BASEATTR submatrix,", "") for line in first]
        declared = trip._first_change(own, [line.replace("BASEATTR submatrix,", "") for line in again], losses.ATF)
        self.assertEqual(declared[1:], ("(none)", "APPLATTR local_columns,REF_TO Col,CARDINALITY 0,MANY;"))
        # A list of the hierarchy under its base attribute may be the other side of one that the block inherits.
        inherited = [line.replace("local_columns,REF_TO", "local_columns,BASEATTR local_columns,REF_TO")
                     for line in again]
        self.assertIsNone(trip._first_change(own, [line.replace("BASEATTR submatrix,", "") for line in inherited],
                                             losses.ATF))
        # Not on an element that the base model gives no such list, nor for children of another base element.
        for was, now in (("BASETYPE aosubmatrix", "BASETYPE aoany"), ("BASETYPE aolocalcolumn", "BASETYPE aoany")):
            again_own = [line.replace("BASEATTR submatrix,", "").replace(was, now) for line in inherited]
            found = trip._first_change([line.replace(was, now) for line in own], again_own, losses.ATF)
            self.assertIsNotNone(found)
            self.assertEqual(found[1:], ("(none)", inherited[7].strip()))
        numbered = first[:14] + ["  Id = 7;"] + first[15:]
        self.assertEqual(trip._first_change(numbered, again, losses.ATF)[1:], ("Id = 7;", "Id = 1;"))
        # One that another instance has too is numbered anew as well.
        other = ["INSTELEM Col", "  Id = 7;", "ENDINSTELEM;", ""]
        repeated = numbered[:18] + other + numbered[18:]
        self.assertIsNone(trip._first_change(repeated, again[:19] + other + again[19:], losses.ATF))

    def test_an_xml_document_is_read_in_its_own_encoding(self):
        document = '<Straße>1 2</Straße>\n'
        self.assertEqual(trip._lines(document.encode("utf-8"), "saved.atfx"), ["<Straße>1 2</Straße>"])
        self.assertEqual(trip._lines(document.encode("utf-16"), "saved.atfx"), ["<Straße>1 2</Straße>"])
        self.assertEqual(trip._lines(document.encode("cp1252"), "saved.atf"), ["<Straße>1 2</Straße>"])


class EscapedNames(unittest.TestCase):
    def test_the_model_is_read_with_the_names_unescaped(self):
        with tempfile.TemporaryDirectory() as folder:
            atfx, atf = pathlib.Path(folder, "saved.atfx"), pathlib.Path(folder, "saved.atf")
            atfx.write_text("<documentation><escape_special_chars>true</escape_special_chars></documentation>"
                            "<application_model><application_element><name>Axle_20rpm</name><basetype>AoAny"
                            "</basetype><application_attribute><name>Key_5F1</name><base_attribute>id"
                            "</base_attribute></application_attribute></application_element></application_model>")
            atf.write_text("APPLELEM Low\\ end,BASETYPE Axle\\ rpm\n  APPLATTR My\\,Id,BASEATTR id;\nENDAPPLELEM;\n",
                           encoding="cp1252")
            read = model.read([atfx, atf])
        self.assertEqual(read.base_attribute("Axle rpm", "Key_1"), "id")
        self.assertEqual(read.parents.get("Low end"), "Axle rpm")
        self.assertEqual(read.base_attribute("Low end", "My,Id"), "id")

    def test_the_targets_of_references_and_the_order_of_instances_are_read_from_atf_classic(self):
        with tempfile.TemporaryDirectory() as folder:
            atf = pathlib.Path(folder, "saved.atf")
            atf.write_text("APPLELEM T\\ 1,BASETYPE aoany\n  APPLATTR To,REF_TO U\\,2,CARDINALITY 0,MANY;\n"
                           "ENDAPPLELEM;\nAPPLELEM Below,BASETYPE T\\ 1\nENDAPPLELEM;\nINSTELEM Below\nENDINSTELEM;\n"
                           "INSTELEM T\\ 1 To = 1; ENDINSTELEM;\nINSTELEM Below\nENDINSTELEM;\n", encoding="cp1252")
            read = model.read([atf])
        self.assertEqual(read.target("Below", "To"), "U,2")
        self.assertEqual(read.atf_order, {"Below": 0, "T 1": 1})

    def test_an_id_has_the_type_that_atf_classic_declares(self):
        # The ATFX save gives a text id the form of the base attribute, and may spell it otherwise.
        cases = (
            ("<application_attribute><name>Key</name><base_attribute>id</base_attribute><datatype>DS_LONGLONG"
             "</datatype></application_attribute>",
             "  APPLATTR Key,BASEATTR id,DATATYPE DT_STRING,CARDINALITY 0,MANY;\n"),
            ("<application_attribute><name>id</name><base_attribute>id</base_attribute></application_attribute>",
             "  APPLATTR ID,BASEATTR id,DATATYPE DT_STRING;\n"),
        )
        for declared, declared_in_atf in cases:
            with self.subTest(declared_in_atf), tempfile.TemporaryDirectory() as folder:
                atfx, atf = pathlib.Path(folder, "saved.atfx"), pathlib.Path(folder, "saved.atf")
                atfx.write_text("<application_model><application_element><name>T</name><basetype>AoAny</basetype>"
                                f"{declared}</application_element></application_model>")
                atf.write_text(f"APPLELEM T,BASETYPE aoany\n{declared_in_atf}ENDAPPLELEM;\n", encoding="cp1252")
                self.assertEqual(model.read([atfx, atf]).id_datatype("T"), "DT_STRING")

    def test_an_atfx_save_inherits_what_atf_classic_declares_again_below_and_it_leaves_out(self):
        # The subtype's relation of the id's name is no attribute to a host, which sees the id there.
        with tempfile.TemporaryDirectory() as folder:
            atfx, atf = pathlib.Path(folder, "saved.atfx"), pathlib.Path(folder, "saved.atf")
            atfx.write_text("<application_model><application_element><name>T</name><basetype>AoAny</basetype>"
                            "<application_attribute><name>Key</name><base_attribute>id</base_attribute>"
                            "</application_attribute><application_attribute><name>N</name><datatype>DT_LONG"
                            "</datatype></application_attribute></application_element><application_element>"
                            "<name>Low</name><basetype>AoAny</basetype><inherits_from>T</inherits_from>"
                            "<application_attribute><name>N</name><datatype>DT_STRING</datatype>"
                            "</application_attribute></application_element></application_model>")
            atf.write_text("APPLELEM T,BASETYPE aoany\n  APPLATTR Key,BASEATTR id,DATATYPE DT_LONG;\n"
                           "  APPLATTR N,DATATYPE DT_LONG;\nENDAPPLELEM;\nAPPLELEM Low,BASETYPE T\n"
                           "  APPLATTR Key,REF_TO T;\n  APPLATTR N,BASEATTR name,DATATYPE DT_STRING;\nENDAPPLELEM;\n",
                           encoding="cp1252")
            read = model.read([atfx, atf])
        self.assertEqual(read.base_attribute("Low", "Key", losses.ATFX), "id")
        self.assertEqual(read.base_attribute("Low", "Key", losses.ATF), "")
        self.assertEqual(read.base_attribute("Low", "N", losses.ATFX), "name")
        # Without an ATFX save, ATF classic's declarations stand.
        self.assertEqual(model.read([atf]).base_attribute("Low", "Key", losses.ATFX), "")


class FailedSaves(unittest.TestCase):
    def test_a_failed_save_is_allowed_only_for_the_reason_of_a_row(self):
        cases = (
            (losses.ATF, 'ATF classic cannot spell the name "Stra\u00dfe\u2013x".', "names"),
            (losses.ATFX, "xercesc::DOMException (5)invalid or illegal XML character", "names"),
            (losses.ATFX, 'The values of "Low.NAME" in instance 2 cannot be saved: the document declares the attribute '
                          'as "name" of the element above, whose form they do not fit.', "the model"),
            (losses.ATF, 'The values of "Low.NAME" cannot be saved, whose form they do not fit.', None),
            (losses.ATFX, "Attribute 'E.name' holds a value that cannot be written.", None),
            (losses.STEP, "The year 10000 cannot be written.", "times"),
            (losses.ATFX, "Cannot save the attribute 'Size' of Probe (id 8): the time format 'MM-DD' writes the time "
                          "2000-02-29T23:59:59 as '02-29', which it reads as another time.", "times"),
            (losses.ATF, "the time format 'MM-DD' writes the time 2000-02-29T00:00:00 as '02-29', which it reads as "
                         "another time.", None),
            (losses.ATFX, "Attribute 'E.when' reads as another time.", None),
        )
        for format, message, row in cases:
            with self.subTest(message):
                self.assertEqual(losses.failure_reason(format, message), row)
                # Only what the save's options ask for may fail a file whose load logged nothing.
                self.assertEqual(losses.failure_of_options(format, message), "time format" in message and row is not None)


class ReloadLogs(unittest.TestCase):
    def test_only_a_column_that_holds_values_and_that_a_component_names_may_leave_it_unattached(self):
        read = model.Model()
        read.bases.update({"Column": "aolocalcolumn", "Part": "aoexternalcomponent", "DeepPart": "aoexternalcomponent",
                           "Note": "aoany"})
        read.parents["DeepPart"] = "Part"
        read.declare("Column", "Values", "values", "")
        read.declare("Part", "Of", "local_column", "")
        read.declare("Part", "Other", "", "")
        read.declare("Note", "Of", "", "")

        def column(id: int, *values) -> dict:
            return {"entity": "Column", "id": id, "values": {"Values": list(values)} if values else {}}

        def part(element: str, attribute: str, *columns: int) -> dict:
            return {"entity": element, "id": 9, "values": {attribute: [{"entity": "Column", "id": id}
                                                                       for id in columns]}}

        sequence = {"entity": "double_sequence", "id": 2}
        warning = losses.COMPONENT_LEFT_UNATTACHED
        cases = (
            (losses.ATFX, warning, [column(1, sequence), part("Part", "Of", 1)], True),
            (losses.ATFX, warning, [column(1), column(2, sequence), part("Part", "Of", 2, 1)], True),
            (losses.ATFX, warning, [column(1), column(2, sequence), part("Part", "Of", 1, 2)], False),
            (losses.ATFX, warning, [column(1), part("Part", "Of", 1)], False),
            (losses.ATFX, warning, [column(1, sequence), part("Part", "Other", 1)], False),
            (losses.ATFX, warning, [column(1, sequence), part("DeepPart", "Of", 1)], True),
            (losses.ATFX, warning, [column(1, sequence), part("Note", "Of", 1)], False),
            (losses.ATFX, warning, [column(1, sequence)], False),
            (losses.ATF, warning, [column(1, sequence), part("Part", "Of", 1)], False),
            (losses.ATFX, "Warning: BulkData could not be added to the instance",
             [column(1, sequence), part("Part", "Of", 1)], False),
        )
        for format, message, instances, allowed in cases:
            with self.subTest(instances=instances, format=format, message=message):
                first = dumps.parse(dump(*instances))
                self.assertEqual(losses.components_left_unattached(format, message, first, read), allowed)


class BaseModels(unittest.TestCase):
    def test_only_an_atf_classic_save_of_version_13_beside_a_schema_of_14_reads_another_base_model(self):
        v13, v14 = b"// from a bench\nATF_FILE V1.3;\nATF_END;\n", b"ATF_FILE V1.4;\nATF_END;\n"
        cases = (
            (losses.ATF, v13, {"asam19.exp"}, True),
            (losses.ATF, v13.replace(b"V1.3", b"v1.3"), {"asam19.exp", "asam15.exp"}, True),
            (losses.ATF, v13, {"asam15.exp"}, False),
            (losses.ATF, v13, set(), False),
            (losses.ATF, v14, {"asam19.exp"}, False),
            (losses.ATF, b"// once ATF_FILE V1.3\n" + v14, {"asam19.exp"}, False),
            (losses.ATFX, v13, {"asam19.exp"}, False),
        )
        for format, source, schemas, other in cases:
            with self.subTest(format=format, source=source, schemas=schemas):
                self.assertEqual(losses.another_base_model(format, source, schemas), other)

    def test_a_save_of_version_13_beside_a_schema_of_14_is_held_to_all_the_first_load_read_without_the_schema(self):
        saved = "ATF_FILE V1.4;\nAPPLELEM Thing,BASETYPE aoany\n  APPLATTR Note,DATATYPE DT_STRING;\nENDAPPLELEM;\n" \
                "INSTELEM Thing\n  Note = \"n\";\nENDINSTELEM;\nATF_END;\n"
        first = dump({"entity": "Thing", "id": 2, "values": {"Note": ["n"]}})
        # Beside the schema, whose base model knows no Thing, the reload comes back otherwise, as the table says.
        beside = dump({"entity": "Thing", "id": 2, "values": {}})

        class Steps(trip.Trip):
            def run(self, step, log, file):
                if step[1] == "convert":
                    (self.folder / step[3]).write_text(saved)
                    return trip.Run(b"0", b"", b"", None, [])
                out = first if file == "run.atf" else beside if (self.folder / "asam19.exp").is_file() else reload
                return trip.Run(b"0", out, b"", None, [])

        save = trip.Save("atf", losses.ATF, False, "trip0/atf", (), ())
        with tempfile.TemporaryDirectory() as folder:
            for reload, lost in ((first, False), (dump({"entity": "Thing", "id": 2, "values": {"Note": ["m"]}}), True)):
                with self.subTest(lost=lost):
                    case = pathlib.Path(folder, str(lost))
                    case.mkdir()
                    (case / "run.atf").write_bytes(b"ATF_FILE V1.3;\nATF_END;\n")
                    (case / "asam19.exp").write_bytes(b"SCHEMA asam;\nEND_SCHEMA;\n")
                    loaded, found = trip.round_trip(Steps(None, case, case / "tmp"), "run.atf", [], [save])
                    self.assertTrue(loaded)
                    self.assertEqual([finding.check for finding in found], ["dump"] if lost else [])

if __name__ == "__main__":
    unittest.main()
