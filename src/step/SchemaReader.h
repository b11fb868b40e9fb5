#pragma once

#include "model/DefinedTypeTable.h"
#include "step/SimpleTypes.h"
#include "step/TypeResolution.h"
#include "util/parse/ParseLog.h"

#include <unordered_map>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

/// The grammar's actions for an EXPRESS schema. Arguments are the texts of tokens.
///
/// A name that is used before it is declared becomes a placeholder entity. An entity's declaration takes that over;
/// those of types and enumerations are resolved at the end. Entities that the model already has are declared anew.
class SchemaReader {
public:
    SchemaReader(ToStructureKx& store, ov::util::parse::ParseLog& log) : store_(store), log_(log) {}

    void BeginSchema(std::string_view name);
    /// Throws `ParseStopped` when supertypes form a cycle or too long a chain, or when they and selects would make a
    /// model far larger than the schema.
    void EndSchema();

    // Names are gathered for the next action that takes a list of them.
    void AddName(std::string_view name) { names_.emplace_back(name); }
    void AddSizedTypeName(std::string_view name);

    void BeginEntity(std::string_view name);
    void MakeAbstract();
    /// Throws `ParseStopped` when the entity lies below too long a chain of supertypes declared before it.
    void AddSupertypes();
    void AddSubtypes(std::string_view constraint);
    void BeginInverseAttributes() { inverse_ = true; }

    // These describe the attribute that is added next. An empty precision or upper bound is none.
    void SetNamedType(std::string_view name);
    void SetSimpleType(std::string_view name, std::string_view precision);
    void SetAggregate(std::string_view keyword, std::string_view min, std::string_view max);
    void SetPartner(std::string_view name) { partner_ = StringBase(name); }
    void AddAttribute(std::string_view name, Presence presence);

    void AddEnumeration(std::string_view name);
    void AddDefinedType(std::string_view name, DefinedTypeKind kind);

private:
    struct Typing {
        SimpleType type;
        /// For a reference.
        StringBase target;
        AttributeShape shape = AttributeShape::Optional();
        AggregateKind aggregateKind = AggregateKind::Set;
    };

    ToEntityKx& EntityOrPlaceholder(WideView name);

    ToStructureKx& store_;
    ov::util::parse::ParseLog& log_;
    int32_t entityCount_ = 0;
    ToEntityKx* entity_ = nullptr;
    bool inverse_ = false;
    std::vector<StringBase> names_;
    Typing typing_;
    StringBase partner_;
    AggregateAliases aggregateAliases_;
    /// The depths of the entities declared so far, as far as their supertypes were declared before them. None is
    /// deeper than this says.
    std::unordered_map<const ToEntityKx*, int32_t> depths_;
};

} // namespace Kestrix::step
