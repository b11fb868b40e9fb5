/*
 * Loads a small ATFX file in which parents and children name each other, deletes records through
 * the plugin and checks that no remaining record still refers to a deleted one. SetUp writes and
 * loads the file anew for each test. Links boils all references of an element down to one string,
 * so a single comparison covers the targets, their order and the order of the records.
 */
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

/// Parents that list their children, and children that name their parent, as a reader links them.
constexpr std::string_view kFamilies = R"(<?xml version="1.0" encoding="UTF-8"?>
<atfx_file version="atfx_file: V1.1.0" xmlns="http://www.asam.net/ODS/5.1/Schema">
<base_model_version>asam29</base_model_version>
<application_model>
<application_element><name>Parent</name><basetype>AoAny</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<relation_attribute><name>Children</name><ref_to>Child</ref_to><min_occurs>0</min_occurs><max_occurs>Many</max_occurs>
<inverse_name>Parent</inverse_name></relation_attribute>
</application_element>
<application_element><name>Child</name><basetype>AoAny</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Name</name><base_attribute>name</base_attribute></application_attribute>
<relation_attribute><name>Parent</name><ref_to>Parent</ref_to><min_occurs>0</min_occurs><max_occurs>1</max_occurs>
<inverse_name>Children</inverse_name></relation_attribute>
</application_element>
</application_model>
<instance_data>
<Parent><Id>1</Id><Name>many</Name><Children>11 12 13 14 15 16</Children></Parent>
<Parent><Id>2</Id><Name>one</Name><Children>21</Children></Parent>
<Child><Id>11</Id><Name>a</Name><Parent>1</Parent></Child>
<Child><Id>12</Id><Name>b</Name><Parent>1</Parent></Child>
<Child><Id>13</Id><Name>c</Name><Parent>1</Parent></Child>
<Child><Id>14</Id><Name>d</Name><Parent>1</Parent></Child>
<Child><Id>15</Id><Name>e</Name><Parent>1</Parent></Child>
<Child><Id>16</Id><Name>f</Name><Parent>1</Parent></Child>
<Child><Id>21</Id><Name>g</Name><Parent>2</Parent></Child>
</instance_data>
</atfx_file>
)";

class LoadedReferencesTest : public HostTest {
protected:
    void SetUp() override
    {
        folder.Write("families.atfx", kFamilies);
        file = Load("families.atfx");
    }

    // The result of the search is dereferenced unchecked, so the name must be one of the two
    // elements in the file.
    IEntityKx& Entity(std::u16string_view name) { return *file->model().FindEntity(StringBase(name)); }
    std::string NameOf(const Instance& instance)
    {
        return Utf8(file->Values(instance, *instance->GetEntity()->GetAttributeByName(u"Name")).GetString());
    }
    Instance Named(std::u16string_view entity, std::string_view name)
    {
        for (Instance& instance : file->Instances(Entity(entity)))
            if (NameOf(instance) == name)
                return instance;
        // A name that is not found gives an empty instance, which Delete would pass on as a null
        // pointer.
        return {};
    }
    void Delete(std::u16string_view entity, std::string_view name)
    {
        // The instance returned by Named is a temporary that lives until the end of the statement,
        // so the pointer stays valid throughout the call.
        file->Call(&Plugin::DeleteInstance, Named(entity, name).get());
    }
    /// Each instance by name, with the names of those that it refers to: "many:ab one:".
    std::string Links(std::u16string_view entity, std::u16string_view attribute)
    {
        std::string links;
        IAttributeKx& references = *Entity(entity).GetAttributeByName(StringBase(attribute));
        for (const Instance& instance : file->Instances(Entity(entity))) {
            // The blank goes in front of each record but the first. A record without references
            // still leaves its name and colon, so a lost record looks different from a lost
            // reference.
            links += (links.empty() ? "" : " ") + NameOf(instance) + ":";
            for (const Instance& target : file->References(instance, references))
                links += NameOf(target);
        }
        return links;
    }

    // As a member of the derived class it is destroyed before the members of HostTest.
    std::unique_ptr<DataFile> file;
};

TEST_F(LoadedReferencesTest, ADeletedRecordLeavesNoReferenceToItBehind)
{
    // Both directions must be right before anything is deleted, or the later comparisons would
    // mean nothing.
    ASSERT_EQ(Links(u"Parent", u"Children"), "many:abcdef one:g");
    ASSERT_EQ(Links(u"Child", u"Parent"), "a:many b:many c:many d:many e:many f:many g:one");

    // Records that one other refers to, then one that many refer to.
    Delete(u"Child", "g");
    // The parent "one" had g as its single child, so its list is now empty while the parent itself
    // stays.
    EXPECT_EQ(Links(u"Parent", u"Children"), "many:abcdef one:");
    Delete(u"Child", "c");
    // Taking c out of the middle leaves the other references in their order, abdef.
    EXPECT_EQ(Links(u"Parent", u"Children"), "many:abdef one:");
    Delete(u"Parent", "many");
    // Each remaining child loses its parent but is itself kept. The record f now stands third, in
    // the place that c had: a b c d e f has become a b f d e.
    EXPECT_EQ(Links(u"Child", u"Parent"), "a: b: f: d: e:");
}

} // namespace
} // namespace test
