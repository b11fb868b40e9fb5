/*
 * Gives the STEP tests a fixture with a temporary folder and a fresh store, and short ways to read
 * text, save the store and look up what it holds. Text passes through the file "input" on its way
 * into the store, and the messages of the read land in "log". Lookups throw on an unknown name, so
 * a test fails with that name and does not follow a null pointer.
 */
#pragma once

#include "instances/Instance.h"
#include "model/Structure.h"
#include "step/StoreFormat.h"
#include "support/Printers.h"
#include "support/TempFolder.h"

#include <regex>

namespace test {

using namespace Kestrix;
using testing::HasSubstr;

inline std::string Schema(std::string_view declarations)
{
    return "SCHEMA s;\n" + std::string(declarations) + "\nEND_SCHEMA;\n";
}

inline std::string PhysicalFile(std::string_view records)
{
    // The header names the schema s, the same name that Schema gives its declarations.
    return "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('s'));\nENDSEC;\nDATA;\n" + std::string(records) +
           "\nENDSEC;\nEND-ISO-10303-21;\n";
}

/// The names, with a blank between two.
template <class Range, class Name>
std::string Names(const Range& range, Name name)
{
    std::string names;
    for (const auto& member : range)
        names += (names.empty() ? "" : " ") + Utf8(std::invoke(name, *member));
    return names;
}

inline std::string EntityNames(const auto& entities)
{
    return Names(entities, &ToEntityKx::GetInternalName);
}

class StepTest : public testing::Test {
protected:
    void Reset() { store = CreateStructure(&step::StoreFormat()); }
    void SetUp() override { Reset(); }

    cErrCodeKx Read(std::string_view text)
    {
        return store->ReadExpressFileWithLog(folder.Write("input", text), true, folder.WidePath("log"));
    }
    // A failed ASSERT leaves only this helper, so the calling test goes on with whatever the store
    // then holds.
    void ReadSchema(std::string_view declarations) { ASSERT_EQ(Read(Schema(declarations)), cErrCodeKx::Ok) << Log(); }
    void ReadData(std::string_view records) { ASSERT_EQ(Read(PhysicalFile(records)), cErrCodeKx::Ok) << Log(); }
    std::string Log() const { return Lines("log"); }

    /// The file with plain line feeds, and any time stamp as "NOW".
    std::string Lines(std::string_view name) const
    {
        static const std::regex stamp(R"(\w{3}, [ \d]\d\. \w{3} \d{4} / \d\d:\d\d:\d\d)");
        std::string text = folder.Read(name);
        std::erase(text, '\r');
        return std::regex_replace(text, stamp, "NOW");
    }

    /// Saves as "out.stp", and answers the DATA section.
    std::string Records()
    {
        EXPECT_EQ(store->WriteStepFile(folder.WidePath("out.stp"), 0), cErrCodeKx::Ok);
        const std::string text = Lines("out.stp");
        // The 6 is the length of "DATA;\n". The end is searched from the back, since the header is
        // closed by an ENDSEC; as well.
        const size_t start = text.find("DATA;\n") + 6;
        return text.substr(start, text.rfind("ENDSEC;") - start);
    }

    ToEntityKx& Entity(WideView name) const
    {
        ToEntityKx* entity = store->FindEntityByName(name);
        return entity ? *entity : throw std::runtime_error("no entity " + Utf8(name));
    }
    ToAttributeKx& Attribute(WideView entity, WideView name) const
    {
        ToAttributeKx* attribute = Entity(entity).FindStoredAttribute(name);
        return attribute ? *attribute : throw std::runtime_error("no attribute " + Utf8(name));
    }
    std::string AttributeNames(WideView entity) const
    {
        return Names(Entity(entity).attributes(), &ToAttributeKx::name);
    }
    ToInstKx& Last(WideView entity) const
    {
        // The entity must have at least one instance.
        return *Entity(entity).GetInstances().at(Entity(entity).instances().size() - 1);
    }

    // Reset leaves the folder alone, so a new store can read what an old one saved. Being declared
    // first, the folder is also destroyed after the store.
    TempFolder folder;
    std::unique_ptr<ToStructureKx> store;
};

} // namespace test
