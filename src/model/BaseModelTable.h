#pragma once

#include "model/BaseAttribute.h"
#include "plugin/hosttypes/EntityInterface.h"

#include <span>

/// The ASAM ODS base model as data. Stored files depend on every name, id and position in it.
namespace Kestrix::base {

enum class Kind { Concrete, Abstract };

struct Entity {
    WideView name;
    int32_t id;
    WideView supertype;
    Kind kind;
    /// Made when all entities exist, so the base model's own subtypes lack them.
    std::span<const Attribute> attributes{};
    /// `None` keeps the supertype's.
    EntityCategory category = EntityCategory::None;
    /// Made with the entity, so every subtype starts with copies of them.
    std::span<const Attribute> passedOn{};
};

struct EnumerationItem {
    WideView name;
    int32_t value;
};

struct Enumeration {
    WideView name;
    std::span<const EnumerationItem> items;
    Versions versions{};
};

struct ReservedId {
    WideView name;
    int32_t id;
};

// Each in the order of creation.
std::span<const Entity> Entities();
std::span<const Enumeration> Enumerations();
/// Ids that no entity is built with. A search by name meets them first.
std::span<const ReservedId> ReservedIds();

} // namespace Kestrix::base
