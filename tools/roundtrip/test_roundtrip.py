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


if __name__ == "__main__":
    unittest.main()
