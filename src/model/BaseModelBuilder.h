#pragma once

#include "model/AttributeProperty.h"
#include "plugin/hosttypes/ErrCode.h"

#include <vector>

namespace Kestrix {

class ToEntityKx;
class ToInstKx;
class ToStructureKx;

/// Puts the ASAM ODS base model into an empty store, and derives application elements from it:
/// `ToBaseModelBuilderKx(29).BuildAsamBaseModel(&store)`. What it makes belongs to the store, which must outlive it.
class ToBaseModelBuilderKx {
public:
    /// What `BuildAsamBaseModel` answers after building.
    static constexpr int32_t kBuilt = 47;

    /// For a version of the base model; 0 stands for 19.
    explicit ToBaseModelBuilderKx(int32_t version);
    /// Reads the base model from an EXPRESS schema file instead; see `SchemaWasRead`.
    ToBaseModelBuilderKx(ToStructureKx& store, WideView schemaPath, bool log);
    /// For a store that has its base model. Such a builder knows no base ids and makes no placeholders.
    explicit ToBaseModelBuilderKx(ToStructureKx& store);

    bool SchemaWasRead() const { return schemaWasRead_; }
    /// Answers 0 and does nothing when the store is null or has entities.
    int32_t BuildAsamBaseModel(ToStructureKx* store);

private:
    bool schemaWasRead_ = false;
};

} // namespace Kestrix
