#pragma once

#include "atf/ElementPlan.h"

#include <optional>

namespace Kestrix::atf {

/// The numbers by which a file refers to instances: their attribute "id", or their record's number where the entity has
/// no such attribute. An instance that is referred to, but whose id is missing or also a later one's, gets a spare
/// number, in the file alone.
class FileIds {
public:
    explicit FileIds(const std::vector<Element>& elements);

    /// Nothing when the attribute holds no whole number and the instance needs none, or can hold none.
    std::optional<int64_t> Of(const ToInstKx& instance) const;

private:
    using Numbers = std::unordered_map<const ToInstKx*, int64_t>;

    std::optional<int64_t> OwnId(const ToInstKx& instance) const;
    void FindSpares(const ToEntityKx& entity, Numbers& spares) const;
    void KeepSparesOfTargets(const Field& field, Numbers& spares);

    std::unordered_map<const ToEntityKx*, int32_t> idAttributes_;
    Numbers spares_;
};

} // namespace Kestrix::atf
