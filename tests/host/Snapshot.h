#pragma once

#include "host/DataFile.h"

#include <map>
#include <variant>

namespace test {

/// What a fact tells.
enum class Aspect {
    // Of the model.
    Supertype,
    BaseName,
    Type,
    Bounds,
    Enumeration,
    BaseEnumeration,
    Target,
    Kind,
    Inverse,
    // Of an instance.
    Id,
    Values,
    Items,
    Relation,
    RelationWithInverse,
    Column,
    InstanceAttribute,
};

/// Null stands for a reference that is undefined. A defined one is the target's element and position, as a text.
using Value = std::variant<std::nullptr_t, int64_t, uint64_t, float, double, Kestrix::ToTimeKx, ov::StringBase>;

/// One thing that a host can learn through the exports. A fact without values is as good as none.
struct Fact {
    Aspect aspect{};
    /// Of the attribute concerned.
    ov::StringBase internalName;
    Kestrix::DataTypeCode type{};
    bool list = false;
    std::vector<Value> values;
    /// The sequence representation, if the fact is of a local column.
    ov::StringBase representation = {};

    /// Equal texts mean equal facts, to the bit and to the nanosecond.
    std::string Text() const;
};

/// The application model and every value of a file, by place: `"Run"[2]."Name"`. Handles play no part, so the
/// snapshots of two drivers compare.
using Snapshot = std::map<std::string, Fact>;

Snapshot TakeSnapshot(tavhost::DataFile& file);

struct Difference {
    std::string place;
    Fact before;
    Fact after;
};

std::vector<Difference> Differences(const Snapshot& before, const Snapshot& after);
void PrintTo(const Difference& difference, std::ostream* out);

} // namespace test
