/*
 * Provides the fixtures and helpers that the model tests share. EmptyStore gives each test a fresh
 * store, and OdsStore derives from it and sets the base model before the test body runs. The
 * helpers that create entities return references into that store, which stay usable only as long
 * as the entity does.
 */
#pragma once

#include "instances/Instance.h"
#include "model/StepFormat.h"
#include "model/Structure.h"
#include "support/Printers.h"

namespace test {

using namespace Kestrix;
using Code = cErrCodeKx;
using testing::ElementsAre;
using testing::IsEmpty;

inline constexpr AttributeShape kOne = AttributeShape::Mandatory();

// Wraps the expression in a lambda so that it runs inside ThrownCode. Commas are fine within its
// parentheses, but one outside them would split the macro's arguments.
#define EXPECT_CODE_THROWN(expression, code) EXPECT_EQ(test::ThrownCode([&] { (void)(expression); }), code)

/// The internal names of entities or attributes.
template <class Range>
std::vector<std::string> InternalNames(const Range& members)
{
    // Members are reached through ->, so the range may hold raw or smart pointers.
    std::vector<std::string> names;
    for (const auto& member : members)
        names.push_back(Utf8(member->GetInternalName()));
    return names;
}

inline void Link(ToEntityKx& supertype, ToEntityKx& subtype)
{
    // The link is entered on both entities, each through its own call.
    supertype.AddSubtype(subtype);
    subtype.AddSupertype(supertype);
}

/// Notes the paths it is given, and fails for those that start with "bad".
struct FakeStepFormat final : IStepFormat {
    Code ReadExpressFile(ToStructureKx& store, WideView path, bool) const override
    {
        // The entity is created before the path is judged, so a path that starts with "bad" fails
        // but still leaves the entity behind.
        store.CreateEntity(declared, 0);
        return Note(path);
    }
    Code ReadExpressFile(ToStructureKx& store, WideView path, ov::util::parse::ParseLog*) const override
    {
        // The log is ignored; both overloads note the path and give the same status.
        return ReadExpressFile(store, path, false);
    }
    // Leaves no trace in paths and cannot fail.
    Code ReadStepFile(ToStructureKx&, std::FILE*, bool) const override { return Code::Ok; }
    Code WriteExpressSchema(ToStructureKx&, WideView path, uint32_t) const override { return Note(path); }
    Code WriteStepFile(ToStructureKx&, WideView path, uint32_t) const override { return Note(path); }
    Code Note(WideView path) const
    {
        paths.push_back(Utf8(path));
        return path.starts_with(u"bad") ? Code::Failed : Code::Ok;
    }

    /// The one entity of every schema.
    WideView declared;
    // Mutable because the interface's methods are const but have to note their paths.
    mutable std::vector<std::string> paths;
};

class EmptyStore : public testing::Test {
protected:
    /// With a mandatory long for each attribute name.
    ToEntityKx& Entity(WideView name, std::initializer_list<WideView> attributes = {})
    {
        // The result is dereferenced without a check, so the name must be one that the store
        // accepts.
        ToEntityKx& entity = *store.CreateEntity(name, 0);
        for (const WideView attribute : attributes)
            entity.AddAttributeOfType(attribute, DataTypeCode::Long, kOne);
        return entity;
    }

    ToStructureKx store;
};

class OdsStore : public EmptyStore {
protected:
    OdsStore() { store.SetBaseModel(u"ASAM", u"29"); }

    ToEntityKx& Element(const StringBase& name, const StringBase& base, DeriveMode mode = DeriveMode::FromBaseModel)
    {
        return *AsStored(store.CreateEntity(name, base, mode));
    }

    // Bound before the constructor's body sets the base model, so it relies on the store keeping
    // the same cache object throughout.
    ToNameMapCacheKx& maps = store.GetNameMapCache();
};

} // namespace test
