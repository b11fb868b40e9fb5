"""The generators of `make compare`, one module an area.

Each module offers

    NAME: str                                   the area's name, as ONLY= gives it
    make_case(rng, folder) -> list[list[str]]   writes one input into `folder`, which is empty, and answers the
                                                steps that run it

and a module of a file format also

    make_input(rng, folder) -> (str, list[str]) writes one input of the format into `folder` and answers the name
                                                of the file to load and the options ("name=value") its load needs

A step is an argument list whose first word is `tavhost` or `tavwalk`; the comparison puts the program of each build
in its place (for `tavwalk`, also `--plugin LIB`). Every path is relative to `folder`, which is the working folder of
each step. A generator draws every choice from `rng`, and from nothing else, so that a seed gives the same input on
any machine; it writes nothing that differs by nature (times, random names).
"""
