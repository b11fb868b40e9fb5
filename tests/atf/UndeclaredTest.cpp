/*
 * Checks what a load does with elements that references name but no text declares: the attributes
 * that refer to them leave the model, and the values of those that stay must still land in their
 * places. One read fills the store and the log, and two helpers turn both into lists of strings to
 * compare.
 */
#include "ReadFixture.h"
#include "qkt/Format.h"

namespace Kestrix::atf {
namespace {

using testing::ElementsAre;

using Undeclared = ReadFixture;

// Lists what the entity does not inherit as name+n, where n counts the attributes removed right
// behind it: B+2 in Thing stands for C and D.
std::vector<std::string> OwnAttributes(const ToEntityKx& entity)
{
    std::vector<std::string> names;
    for (const auto& attribute : entity.attributes()) {
        if (!attribute->Is(Inheritance::Inherited))
            names.emplace_back(ov::Format("%s+%u", attribute->name().view(),
                                          attribute->GetProperty(AttributeProperty::RemovedFollowers))
                                   .view());
    }
    return names;
}

// Returns the names in log order, each cut at the end of its line.
std::vector<std::string> Removals(const std::string& log)
{
    std::vector<std::string> lines;
    constexpr std::string_view kLine = "Removing references of undefined entity: ";
    for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + 1))
        lines.push_back(log.substr(at + kLine.size(), log.find('\n', at) - at - kLine.size()));
    return lines;
}

TEST_F(Undeclared, ElementsThatAreNeverDeclaredGoWithEveryAttributeThatNamesThem)
{
    ASSERT_EQ(Read(Element("Thing", "AoAny",
                           "APPLATTR A, REF_TO Ghost1; APPLATTR B, DATATYPE DT_LONG; APPLATTR C, REF_TO Ghost2;"
                           "APPLATTR D, REF_TO Ghost1; APPLATTR E, REF_TO Thing; APPLATTR F, REF_TO Ghost3;") +
                   Element("Other", "AoAny", "APPLATTR G, REF_TO Ghost2; APPLATTR H, REF_TO Thing;") +
                   Instance("Thing", "Id = 1; B = 7; E = 1;") + Instance("Other", "Id = 1; H = 1;") +
                   Instance("Thing", "Id = 2; E = REF_TYPE Nowhere 5; B = 8;") +
                   Instance("Other", "Id = 2; H = REF_TYPE Elsewhere 1;")),
              cErrCodeKx::Ok);
    EXPECT_THAT(OwnAttributes(Entity(u"Thing")), ElementsAre("instance_attributes+0", "id+0", "name+1", "B+2", "E+1"));
    EXPECT_THAT(OwnAttributes(Entity(u"Other")), ElementsAre("instance_attributes+0", "id+0", "name+1", "H+0"));
    for (const WideView name : {u"Ghost1", u"Ghost2", u"Ghost3", u"Nowhere", u"Elsewhere"})
        EXPECT_FALSE(model->HasEntity(name)) << test::Utf8(name);
    EXPECT_EQ(Record(u"Thing").Value<int32_t>(u"B"), 7);
    EXPECT_EQ(&Target(Record(u"Thing"), u"E"), &Record(u"Thing"));
    EXPECT_EQ(&Target(Record(u"Other"), u"H"), &Record(u"Thing"));
    EXPECT_EQ(Record(u"Thing", 2).Value<int32_t>(u"B"), 8);
    EXPECT_EQ(Record(u"Thing", 2).GetValueCount(u"E"), 0);
    // The names of each group come in reverse order of their first mention, those from the element
    // declarations before those from the instances.
    EXPECT_THAT(Removals(log), ElementsAre("Ghost3", "Ghost2", "Ghost1", "Elsewhere", "Nowhere"));
}

} // namespace
} // namespace Kestrix::atf
