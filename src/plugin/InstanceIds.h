#pragma once

#include "instances/Instance.h"
#include "plugin/Vocabulary.h"

#include <unordered_map>
#include <unordered_set>

namespace PLUGIN {

inline constexpr WideView kIdAttribute = u"id";

/// Gives new instances an "id" that no other instance of their entity has; files refer to instances by it.
/// An entity's ids are gathered once, on first need.
class InstanceIds {
public:
    /// The record's own number, or when that is taken, one more than the largest.
    void Assign(ToInstKx& record);
    /// After the host wrote the attribute itself.
    void Note(const ToInstKx& record);
    /// After anything else may have changed ids or entities.
    void Forget() { entities_.clear(); }

private:
    struct Taken {
        std::unordered_set<int64_t> ids;
        int64_t largest = 0;

        void Add(const ToInstKx& record);
    };

    std::unordered_map<const ToEntityKx*, Taken> entities_;
};

} // namespace PLUGIN
