"""The dump of a load against the dump of its save's reload: instance by instance and value by value, each difference
put to the rules of what the format does not carry, and what they do not allow answered as a shape and a raw pair.

Instances are matched by their element and their place among its instances, and a reference by the place of its
target, since the numbers of handles may be given anew at a load. Instance attributes and value sequences have no place
of their own in a file, as each is written inside the instance that holds it: they are matched through their holders."""

import collections
import dataclasses
import functools
import json

from areas import losses

RAW_WIDTH = 160


@dataclasses.dataclass(frozen=True)
class Loss:
    shape: str
    raw: str


def parse(text: bytes) -> dict[str, list[dict]]:
    """The instances of a dump by element, in the dump's order."""
    elements: dict[str, list[dict]] = {}
    # One object a line, and only a line feed ends one: a text may hold a line separator of its own.
    for line in text.decode("utf-8", errors="replace").split("\n"):
        try:
            instance = json.loads(line)
        except ValueError:
            continue
        if isinstance(instance, dict) and "entity" in instance:
            elements.setdefault(instance["entity"], []).append(instance)
    return elements


def _places(elements: dict[str, list[dict]]) -> dict[tuple, int]:
    return {(name, instance.get("id")): place for name, instances in elements.items()
            for place, instance in enumerate(instances)}


def _resolved(values, places: dict[tuple, int]):
    """The values with each reference given as the place of its target; one to an instance that is not there is
    left out."""
    if not isinstance(values, list):
        return values
    return [{"entity": value.get("entity"), "place": places[(value.get("entity"), value.get("id"))]}
            if isinstance(value, dict) else value for value in values
            if not isinstance(value, dict) or (value.get("entity"), value.get("id")) in places]


def _carried(elements: dict[str, list[dict]], format: str) -> dict[str, list[dict]]:
    """The instances that a save in `format` carries at all."""
    kept = {name: [instance for instance in instances
                   if losses.instance_carried(format, name, instance.get("values", {}))]
            for name, instances in elements.items()}
    return {name: instances for name, instances in kept.items() if instances}


# The header's time of saving, which an ISO 10303-21 file carries as a record.
SAVING_TIMES = {("FILE_NAME", "time_stamp")}


def _is_part(element: str) -> bool:
    """Instance attributes and value sequences, which a file writes inside the instance that holds them."""
    return element.endswith("_attribute") or element.endswith("_sequence")


def _parts_by_holder(elements: dict[str, list[dict]], order: list[str]) -> dict[str, list[dict]]:
    """The parts of instances in the order that their holders, taken element by element in `order`, refer to them;
    those that nothing refers to follow in their own order."""
    placed: dict[str, list[dict]] = {name: [] for name in elements if _is_part(name)}
    taken: set[tuple] = set()
    by_id = {(name, instance.get("id")): instance for name in placed for instance in elements[name]}

    def take(name: str, instance: dict) -> None:
        key = (name, instance.get("id"))
        if key not in taken:
            taken.add(key)
            placed[name].append(instance)

    for name in order:
        for holder in elements.get(name, []) if not _is_part(name) else []:
            for values in holder.get("values", {}).values():
                for value in values if isinstance(values, list) else []:
                    if isinstance(value, dict) and (value.get("entity"), value.get("id")) in by_id:
                        take(value.get("entity"), by_id[(value.get("entity"), value.get("id"))])
    for name in placed:
        for instance in elements[name]:
            take(name, instance)
    return {name: placed.get(name, instances) for name, instances in elements.items()}


def _value_shape(value) -> str:
    if isinstance(value, dict):
        return "REF"
    if isinstance(value, bool):
        return "B"
    if isinstance(value, int):
        return "N"
    if isinstance(value, float):
        return "R"
    if isinstance(value, str):
        if value == "":
            return '""'
        return "TIME" if losses.TIME.match(value) else '"..."'
    return "?"


def shape(values) -> str:
    """A list of any length is one shape: each run of values of one shape counts once."""
    if values is None:
        return "none"
    if not isinstance(values, list):
        return _value_shape(values)
    runs = []
    for value in values:
        piece = _value_shape(value)
        if not runs or runs[-1] != piece:
            runs.append(piece)
    return "[" + ",".join(runs) + "]"


def _raw(text: str) -> str:
    return text if len(text) <= RAW_WIDTH else text[:RAW_WIDTH - 1] + "…"


def _dumped(values) -> str:
    return "none" if values is None else json.dumps(values, ensure_ascii=False)


def _id_values(instances: list[dict], model, element: str) -> list:
    ids = []
    for instance in instances:
        values = instance.get("values", {})
        named = [name for name in values if model.base_attribute(element, name) == "id"]
        ids.append(values[named[0]][0] if named and values[named[0]] else None)
    return ids


def _text_id_targets(values, first: dict[str, list[dict]], model, element: str, place: int, attribute: str) -> tuple:
    """The places of the references (resolved) whose target has an id that its file gives as a text (the host may read
    it as a number), and that ATF classic loading does not find by the target's name: one of another element than
    the attribute declares (or, where it declares a base element, than those derived from it), one without a name or
    with a name that another instance searched has too (in any case), or one written after the instance that refers
    to it."""
    def text_id(value) -> bool:
        target = value.get("entity")
        if "STRING" in model.id_datatype(target):
            return True
        held = first[target][value["place"]]
        return any(model.base_attribute(target, name) == "id" and any(isinstance(id, str) for id in ids)
                   for name, ids in held.get("values", {}).items())

    def name_of(target: str, instance: dict):
        named = [values for name, values in instance.get("values", {}).items()
                 if model.base_attribute(target, name) == "name"]
        return named[0][0].casefold() if named and named[0] and isinstance(named[0][0], str) and named[0][0] else None

    @functools.cache
    def names_in(searched: tuple) -> collections.Counter:
        return collections.Counter(name_of(known, other) for known in searched for other in first[known])

    def base_of(holder: str) -> str:
        seen = set()
        while holder in model.parents and holder not in seen:
            seen.add(holder)
            holder = model.parents[holder]
        return model.bases.get(holder, "").lower()

    def found_by_name(value) -> bool:
        target = value.get("entity")
        declared = model.target(element, attribute).lower()
        order = model.atf_order
        if not declared or target not in order or element not in order:
            return False
        # A name is looked up in the declared element, or where that is a base element, in those derived from it.
        if target.lower() == declared:
            searched = [target]
        elif declared not in {known.lower() for known in model.bases} and base_of(target) == declared:
            searched = [known for known in first if base_of(known) == declared]
        else:
            return False
        name = name_of(target, first[target][value["place"]])
        if name is None or names_in(tuple(searched))[name] > 1:
            return False
        return (order[target], value["place"]) < (order[element], place)

    if not isinstance(values, list):
        return ()
    return tuple(place for place, value in enumerate(values)
                 if isinstance(value, dict) and text_id(value) and not found_by_name(value))


def _referrers(elements: dict[str, list[dict]], places: dict[tuple, int]) -> dict[tuple, list[dict]]:
    """For each instance, by its element and place, the instances that refer to it, as resolved references."""
    found: dict[tuple, list[dict]] = {}
    for name, instances in elements.items():
        for place, instance in enumerate(instances):
            for values in instance.get("values", {}).values():
                for value in _resolved(values, places) if isinstance(values, list) else []:
                    if isinstance(value, dict):
                        found.setdefault((value["entity"], value["place"]), []).append({"entity": name, "place": place})
    return found


def _spelled_as_first(before: dict, after: dict, save, model, element: str) -> dict:
    """The reload's values, with those of an attribute that the format respells given the first load's name."""
    respelled = dict(after)
    for name in before:
        if name in after:
            continue
        spellings = [each for each in after if each not in before and each.lower() == name.lower()]
        if len(spellings) == 1 and losses.respelled(save.format, name, spellings[0],
                                                    model.redeclares(element, name, spellings[0])):
            respelled[name] = respelled.pop(spellings[0])
    return respelled


def compare(first_text: bytes, again_text: bytes, save, model) -> list[Loss]:
    """What the reload lost or changed that no rule of `save`'s format allows."""
    first, again = _carried(parse(first_text), save.format), parse(again_text)
    order = list(first) + [name for name in again if name not in first]
    first, again = _parts_by_holder(first, order), _parts_by_holder(again, order)
    first_places, again_places = _places(first), _places(again)
    referrers = _referrers(first, first_places)
    found: list[Loss] = []
    for element in order:
        before_all, after_all = first.get(element, []), again.get(element, [])
        ids = _id_values(before_all, model, element)
        for place in range(max(len(before_all), len(after_all))):
            if place >= len(after_all):
                found.append(Loss("an instance only in the first load", _raw(json.dumps(before_all[place]))))
                continue
            if place >= len(before_all):
                found.append(Loss("an instance only in the reload", _raw(json.dumps(after_all[place]))))
                continue
            before_values = before_all[place].get("values", {})
            after_values = _spelled_as_first(before_values, after_all[place].get("values", {}), save, model, element)
            for attribute in list(before_values) + [name for name in after_values if name not in before_values]:
                before = _resolved(before_values.get(attribute), first_places)
                after = _resolved(after_values.get(attribute), again_places)
                if before == after or (element, attribute) in SAVING_TIMES or not before and not after:
                    continue
                difference = losses.Difference(
                    format=save.format, components=save.components, time_pattern=save.time_pattern,
                    element=element, attribute=attribute,
                    base_attribute=model.base_attribute(element, attribute, save.format),
                    base_element=model.bases.get(element, ""),
                    datatype=model.datatype(element, attribute),
                    before=before, after=after,
                    id_repeats=ids[place] is None or ids.count(ids[place]) > 1,
                    text_id_targets=_text_id_targets(before, first, model, element, place, attribute),
                    named_by=tuple(referrers.get((element, place), ())))
                if losses.carried_over(difference):
                    continue
                if after is None:
                    kind = f"a value gone: {shape(before)}"
                elif before is None:
                    kind = f"a value only in the reload: {shape(after)}"
                else:
                    kind = f"a value: {shape(before)} -> {shape(after)}"
                found.append(Loss(kind, _raw(f"{element}.{attribute}: {_dumped(before_values.get(attribute))} -> "
                                             f"{_dumped(after_values.get(attribute))}")))
    return found
