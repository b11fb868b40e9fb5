#pragma once

#include "model/AttributeProperty.h"
#include "plugin/hosttypes/ErrCode.h"

#include <vector>

namespace ov::util::parse {
class ParseLog;
}

namespace Kestrix {

class ToEntityKx;
class ToInstKx;
class ToStructureKx;

/// Puts the ASAM ODS base model into an empty store, and derives application elements from it:
/// `ToBaseModelBuilderKx(29).BuildAsamBaseModel(&store)`. What it makes belongs to the store, which must outlive it.
/// Names and aliases match in any case. Until it has a store, a builder finds and changes nothing.
class ToBaseModelBuilderKx {
public:
    /// What `BuildAsamBaseModel` answers after building.
    static constexpr int32_t kBuilt = 47;

    enum class Translation : uint32_t { ToAlias = 1, ToInternalName = 2 };

    /// For a version of the base model; 0 stands for 19.
    explicit ToBaseModelBuilderKx(int32_t version);
    /// Reads the base model from an EXPRESS schema file instead; see `SchemaWasRead`. A schema that cannot be read,
    /// whether its read fails or throws, leaves the store as it was. The read traces to `log`, if any, and to no
    /// file of its own.
    ToBaseModelBuilderKx(ToStructureKx& store, WideView schemaPath, ov::util::parse::ParseLog* log);
    /// For a store that has its base model. Such a builder knows no base ids and makes no placeholders.
    explicit ToBaseModelBuilderKx(ToStructureKx& store);

    bool SchemaWasRead() const { return schemaWasRead_; }
    /// What reading the schema file answered, or the code it threw: `CannotOpenFile` when there is none or it cannot
    /// be opened, `NotSupported` when the store has no reader for schemas.
    cErrCodeKx SchemaResult() const { return schemaResult_; }
    /// Whether there was a schema file, or a folder of its name, that could not be read.
    bool SchemaWasDamaged() const
    {
        return Failed(schemaResult_) && (schemaResult_ != cErrCodeKx::CannotOpenFile || schemaIsThere_) &&
               schemaResult_ != cErrCodeKx::NotSupported;
    }
    /// Answers 0 and does nothing when the store is null or has entities.
    int32_t BuildAsamBaseModel(ToStructureKx* store);

    // The table of base ids. What it lacks answers 0 or "".
    int32_t GetUsedCount() const { return static_cast<int32_t>(elements_.size()); }
    int32_t FindBaseId(WideView name) const;
    StringBase FindBaseName(int32_t id) const;
    /// By the store's index, which counts from 1.
    StringBase GetEntityName(int32_t index) const;

    // Aliases. A name or alias that is not mapped translates to itself.
    StringBase TranslateEntityName(WideView name, Translation direction) const;
    StringBase TranslateAttributeName(const ToEntityKx* entity, WideView name, Translation direction) const;
    bool HasAttributeAlias(const ToEntityKx& entity, WideView name) const;
    ToInstKx* FindNameMapInstance(const ToEntityKx& entity) const;
    ToInstKx* FindNameMapInstanceByAlias(WideView alias) const;
    StringBase FindAttributeNameByAlias(const ToEntityKx& entity, WideView alias) const;
    ToInstKx* CreateInstanceForAlias(WideView alias);

    /// Lets a relation name an element before it is declared.
    ToEntityKx* FindOrCreatePlaceholder(WideView name);
    /// A subtype of the base element, or the placeholder of that name turned into one. A name that is taken gains a
    /// "1" and stays as the alias. The plain attributes it inherits are `Unclaimed` until they are mapped.
    ToEntityKx* CreateApplicationElement(WideView baseName, WideView name);
    ToEntityKx* CreateApplicationElementById(int32_t baseId, WideView name);
    /// Makes or redefines an attribute under an alias, which for a reference also names the target.
    /// Answers `EntityNotFound` when the entity has no name map.
    cErrCodeKx MapAttribute(ToEntityKx& entity, WideView name, WideView alias, DataTypeCode type, AttributeShape shape);
    /// Removes the attributes that are still `Unclaimed`, and answers their number.
    int32_t RemoveMappedAttributes();
    /// Enters each instance that refers to an owner in that owner's list. Answers how many were missing, or -1 when
    /// there is no entity `ownerName`.
    int32_t LinkBackReferences(WideView ownerName, WideView list, WideView referrerName, WideView reference);

    /// Whether its name begins with "ao", as those of the base elements do.
    static bool IsAoElement(const ToEntityKx& entity);

private:
    struct Element {
        StringBase name;
        int32_t id = 0;
    };

    cErrCodeKx ReadSchema(WideView schemaPath, ov::util::parse::ParseLog* log);
    ToEntityKx* FindEntity(WideView name) const;
    void ListBuiltElements();
    void ProvideApplicationRoot();

    int32_t version_ = 0;
    bool schemaWasRead_ = false;
    cErrCodeKx schemaResult_ = cErrCodeKx::Ok;
    bool schemaIsThere_ = false;
    ToStructureKx* store_ = nullptr;
    ToEntityKx* applicationRoot_ = nullptr;
    std::vector<Element> elements_;
};

} // namespace Kestrix
