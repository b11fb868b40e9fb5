#pragma once

#include "host/walk/Random.h"
#include "plugin/hosttypes/Exports.h"

/// Values for a walk to write, drawn from tables of ordinary and extreme ones. References are drawn by the walk, from
/// the instances that the plugin lists.
namespace tavwalk {

using namespace Kestrix;

/// Mostly one value of the attribute's own type, or an item of its enumeration; sometimes none, several, or values of
/// another type.
ValueSequence DrawValues(Random& random, IAttributeKx& attribute);

/// Ids for an id attribute: small ones, those of the generated files, huge and negative ones, and now and then a text
/// or a real.
ValueSequence DrawIds(Random& random, IAttributeKx& attribute);

/// A key to resolve that no instance gave: mostly "ID ENTITY" with an id from `ids` or a table, sometimes a malformed
/// one.
StringBase DrawKey(Random& random, WideView entity, std::span<const int64_t> ids);

/// A 1-based position for a range of `count` values: mostly inside, sometimes just behind, and for reading
/// sometimes far off. Writing far off would have the plugin fill gigabytes up to there.
enum class Access { Read, Write };
int32_t DrawStart(Random& random, uint32_t count, Access access = Access::Read);
/// How many values a range takes: a few, none, all, or more than there are.
int32_t DrawCount(Random& random, uint32_t count);

} // namespace tavwalk
