"""Checks of the comparison's own judgement: `python3 -m unittest discover -s tools/compare`."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import kinds  # noqa: E402
import observe  # noqa: E402

DUMP = "step 1: tavhost dump stdout"


def dump(*instances: str) -> bytes:
    return "".join(instance + "\n" for instance in instances).encode()


class Shapes(unittest.TestCase):
    def test_what_one_input_differs_in_is_masked(self):
        cases = [
            (b"[1,2,3]", "[N...]"), (b"[7]", "[N...]"), (b"[]", "[]"), (b'["a","b"]', '["..."...]'),
            (b"[[1,2],[3]]", "[[N...]...]"), (b"VALUES = 1, 2, 3;", "VALUES = N...;"), (b"1.E30", "N"),
            (b"DT_ENUM [green, on]", "DT_ENUM [green, on]"), (b"APPLATTR Attr5,REF_TO Elem2;", "APPLATTR E,REF_TO E;"),
            (b"<inverse_name>children</inverse_name>", "<inverse_name>NAME</inverse_name>"),
        ]
        for text, shape in cases:
            with self.subTest(text=text):
                self.assertEqual(kinds._shape(text), shape)

    def test_the_case_names_are_masked_where_they_stand_unquoted(self):
        names = kinds.case_names([kinds.Seen(dump('{"entity":"LogSub","id":1,"values":{"Back34":[1],"name":["x"]}}'))])
        self.assertEqual(kinds._shape(b"ERROR: [LogSub:Back34]:Reference with name", names),
                         "ERROR: [NAME:NAME]:Reference with name")


class Classify(unittest.TestCase):
    def test_a_loss_beside_another_difference_has_its_own_kind_and_the_raw_pair(self):
        base = dump('{"entity":"E","id":1,"values":{"a":[-1]}}', "same", '{"entity":"E","id":2,"values":{"b":[5]}}',
                    '{"entity":"F","id":1,"values":{}}')
        tree = dump('{"entity":"E","id":1,"values":{"a":[-2]}}', "same", '{"entity":"E","id":2,"values":{"b":[]}}')
        found = kinds.classify({DUMP: base}, {DUMP: tree})
        self.assertEqual({(kind.name, kind.loses, kind.pair) for kind in found.values()}, {
            ("tavhost dump stdout: a value: [N...] -> [N...]", False, "[-1] -> [-2]"),
            ("tavhost dump stdout: a value that became empty: [N...] -> []", True, "[5] -> []"),
            ("tavhost dump stdout: an instance only in the base", True, "F id 1"),
        })

    def test_losing_statuses_calls_and_saves(self):
        walk = "step 2: tavwalk walk stdout"
        base = {"step 1: tavhost convert exit": b"0", "reload saved.atf exit": b"0", "file saved.atf": b"file",
                walk: b'1: LoadModel "a.atf" -> 0 success\n'}
        tree = {"step 1: tavhost convert exit": b"1", walk: b'1: LoadModel "a.atf" -> 14 out of range\n'}
        found = kinds.classify(base, tree)
        self.assertEqual(sorted((kind.name, kind.loses) for kind in found.values()), [
            ("file *.atf: made only by the base", True), ("reload *.atf exit: made only by the base", True),
            ("tavhost convert exit: 0 -> 1", True), ("tavwalk walk stdout: a call that now fails: N -> N", True)])
        self.assertFalse(any(kind.loses for kind in kinds.classify(tree | {"file a.log": b"x"}, base).values()))

    def test_large_observations_are_read_only_around_their_differences(self):
        line = b'{"entity":"M","id":%d,"values":{"v":[1,2,3]}}\n'
        old = b"".join(line % number for number in range(60_000))
        new = old.replace(line % 30_000, b'{"entity":"M","id":30000,"values":{"v":[]}}\n')
        with tempfile.TemporaryDirectory() as folder:
            base = kinds.Seen(old, pathlib.Path(folder, "a"))
            tree = kinds.Seen(new, pathlib.Path(folder, "b"))
            self.assertGreater(base.size, kinds.Seen.KEPT)
            before, after = kinds.windows(base, tree)
            self.assertEqual((before.text, after.text, before.line), (line % 30_000, new.splitlines(True)[30_000], 30_001))
            self.assertEqual([kind.loses for kind in kinds.classify({DUMP: base}, {DUMP: tree}).values()], [True])


class EntryNames(unittest.TestCase):
    def test_stray_temporary_files_read_alike_by_their_contents(self):
        runs = []
        for files in ({".tvp-1.tmp": b"first", ".tvp-2f.tmp": b"second", "saved.atf~abcdef0123456789.tmp": b"x"},
                      {".tvp-1.tmp": b"second", ".tvp-2f.tmp": b"first", "saved.atf~7.tmp": b"x"}):
            with tempfile.TemporaryDirectory() as folder:
                for name, data in files.items():
                    pathlib.Path(folder, name).write_bytes(data)
                labels = observe.masked_names(pathlib.Path(folder), sorted(os.listdir(folder)))
                runs.append({label: files[name] for name, label in labels.items()})
        self.assertEqual(runs[0], runs[1])
        self.assertEqual(sorted(runs[0]), [".tvp-(random 2).tmp", ".tvp-(random).tmp", "saved.atf~(random).tmp"])


if __name__ == "__main__":
    unittest.main()
