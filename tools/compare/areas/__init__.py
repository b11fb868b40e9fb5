"""The generators of `make compare`, one module an area.

Each module offers

    NAME: str                                           the area's name, as ONLY= gives it
    make_case(rng, folder, size=1) -> list[list[str]]   writes one input into `folder`, which is empty, and answers
                                                        the steps that run it

and a module of a file format also

    make_input(rng, folder, size=1) -> (str, list[str]) writes one input of the format into `folder` and answers the
                                                        name of the file to load and the options ("name=value") its
                                                        load needs

A step is an argument list whose first word is `tavhost` or `tavwalk`; the comparison puts the program of each build
in its place (for `tavwalk`, also `--plugin LIB`). Every path is relative to `folder`, which is the working folder of
each step. A generator draws every choice from `rng`, and from nothing else, so that a seed gives the same input on
any machine; it writes nothing that differs by nature (times, random names).

`size` scales an input, and 1 is the scale of the comparison: small files of every shape. At a larger size one list
of values in four holds up to n × size values where it holds up to n at size 1 (`scaled`), and the instances of an
element, the records of a file and the words of a text grow with the number of digits of `size` (`grown`), so that a
file holds both short lists and long ones, and grows about linearly. The numbers that matter lie in the writers: the
ATFX writer stages a list of more than 1,000 values outside memory and writes it in blocks of 4,096, and the
ISO 10303-21 writer breaks a record's line after 60 columns, before a text after 76. A size of 1,000 passes the staging
in many files, 2,000 the blocks; the lines of most records break at size 1 already. A seed gives the same input at
the same size only.
"""


def scaled(rng, low, high, size):
    """A count of the values of one list: from `low` to `high`, and at a larger size for one list in four up to
    `high × size`."""
    if size > 1 and rng.random() < 0.25:
        return rng.randint(low, max(low, high * size))
    return rng.randint(low, high)


def grown(rng, low, high, size):
    """A count of instances, records or words: from `low` to `high` at size 1, to `high` times the number of digits
    of `size` at a larger one."""
    return rng.randint(low, max(low, high * len(str(size))))
