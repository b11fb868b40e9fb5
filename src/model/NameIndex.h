#pragma once

#include "qkt/TextCompare.h"

#include <algorithm>
#include <span>
#include <vector>

namespace Kestrix {

class ToEntityKx;

/// Finds values by name, exactly or in any case as each look-up asks, without allocating. `Value{}` stands for none.
/// Among names that match, the one inserted first wins.
template <class Value>
class NameIndex {
public:
    struct Entry {
        ov::StringBase name;
        Value value;
    };

    void Insert(ov::WideView name, Value value) { spellings_[name].push_back({name, value}); }
    void Clear() { spellings_.clear(); }

    /// The entries of that name in any case.
    std::span<const Entry> FindPosition(ov::WideView name) const
    {
        const auto found = spellings_.find(name);
        return found == spellings_.end() ? std::span<const Entry>() : found->second;
    }

    Value Find(ov::WideView name, bool caseSensitive) const
    {
        for (const Entry& entry : FindPosition(name)) {
            if (!caseSensitive || entry.name.view() == name)
                return entry.value;
        }
        return Value{};
    }

    bool Contains(ov::WideView name, bool caseSensitive) const { return Find(name, caseSensitive) != Value{}; }

    void Erase(ov::WideView name, Value value)
    {
        if (const auto found = spellings_.find(name); found != spellings_.end())
            EraseFrom(found, value);
    }

    /// Moves a value that is in the index to its new name.
    void Reindex(ov::WideView name, Value value)
    {
        for (auto group = spellings_.begin(); group != spellings_.end(); ++group) {
            if (EraseFrom(group, value))
                return Insert(name, value);
        }
    }

private:
    using Spellings = ov::qkt::NoCaseMap<std::vector<Entry>>;

    bool EraseFrom(typename Spellings::iterator group, Value value)
    {
        const bool erased = std::erase_if(group->second, [&](const Entry& entry) { return entry.value == value; }) != 0;
        if (group->second.empty())
            spellings_.erase(group);
        return erased;
    }

    Spellings spellings_;
};

using EntityNameIndex = NameIndex<ToEntityKx*>;
/// To an attribute's index, which counts from 1.
using AttributeNameIndex = NameIndex<int32_t>;

} // namespace Kestrix
