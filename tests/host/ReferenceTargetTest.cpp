/*
 * Builds an ATFX document by joining strings, loads it and checks which instances the references
 * of its one "Pointer" instance end up at. The tag helpers make the pieces, `Chain` joins model
 * and instances for a given target element, and the test loads the result once for each of three
 * targets. Names are unique among the instances that can be reached, so the name read back tells
 * which of several instances with the same id was chosen.
 */
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

// `content` goes in unescaped, so that calls can nest; a text with a "<" or "&" of its own would
// break the document.
std::string Tag(const std::string& tag, const std::string& content)
{
    return "<" + tag + ">" + content + "</" + tag + ">";
}

std::string Derived(const std::string& name, const std::string& base)
{
    return Tag("application_attribute", Tag("name", name) + Tag("base_attribute", base));
}

std::string Relation(const std::string& name, const std::string& target)
{
    return Tag("relation_attribute",
               Tag("name", name) + Tag("ref_to", target) + Tag("min_occurs", "0") + Tag("max_occurs", "Many"));
}

std::string Heir(const std::string& name, const std::string& parent)
{
    // Declares no attributes: "Id" and "Name" reach the heirs by inheritance from "Base".
    return Tag("application_element", Tag("name", name) + Tag("basetype", "AoAny") + Tag("inherits_from", parent));
}

/// "Leaf" below "Mid" below "Base", and "Sibling" beside "Mid", whose instances share the ids 1 to 3, some twice.
/// The one instance of "Pointer" refers to the ids 1, 2 and 3 of `target`.
std::string Chain(const std::string& target)
{
    const auto named = [](const std::string& element, const std::string& id, const std::string& name) {
        return Tag(element, Tag("Id", id) + Tag("Name", name));
    };
    const std::string model = Tag("application_element", Tag("name", "Base") + Tag("basetype", "AoAny") +
                                                             Derived("Id", "id") + Derived("Name", "name")) +
                              Tag("application_element", Tag("name", "Pointer") + Tag("basetype", "AoAny") +
                                                             Derived("Id", "id") + Relation("To", target)) +
                              Heir("Mid", "Base") + Heir("Leaf", "Mid") + Heir("Sibling", "Base");
    // The order counts for "mid 2 later" and "leaf 3 later", which must follow the instance whose
    // id they repeat.
    const std::string instances =
        named("Base", "1", "base 1") + named("Mid", "1", "mid 1") + named("Mid", "2", "mid 2") +
        named("Mid", "2", "mid 2 later") + named("Sibling", "3", "sibling 3") + named("Leaf", "1", "leaf 1") +
        named("Leaf", "2", "leaf 2") + named("Leaf", "3", "leaf 3") + named("Leaf", "3", "leaf 3 later") +
        Tag("Pointer", Tag("Id", "1") + Tag("To", "1 2 3"));
    return "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>" +
           Tag("base_model_version", "asam29") + Tag("application_model", model) + Tag("instance_data", instances) +
           "</atfx_file>";
}

class ReferenceTargetTest : public HostTest {};

// An id is looked for among the element's own instances, then among those of the elements right below it, then
// further down.
TEST_F(ReferenceTargetTest, AnIdNamesTheNearestInstanceAndOfTwoTheLater)
{
    // For "Base", id 2 is missing in the element itself and found twice in "Mid". Id 3 is taken
    // from "Sibling", one level down, although "Leaf" has it too, two levels down. For "Mid",
    // "Sibling" is no candidate, so id 3 comes from "Leaf".
    const struct {
        std::string target;
        std::vector<std::string> names;
    } cases[] = {
        {"Base", {"base 1", "mid 2 later", "sibling 3"}},
        {"Mid", {"mid 1", "mid 2 later", "leaf 3 later"}},
        {"Leaf", {"leaf 1", "leaf 2", "leaf 3 later"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.target);
        folder.Write("chain.atfx", Chain(each.target));

        const auto file = Load("chain.atfx");
        IEntityKx& pointer = *file->model().GetEntity(u"Pointer");
        // The attribute is taken from "Base" because the target may belong to any of the four
        // elements.
        IAttributeKx& name = *file->model().GetEntity(u"Base")->GetAttributeByName(u"Name");
        std::vector<std::string> names;
        for (const Instance& target :
             file->References(file->Instances(pointer).at(0), *pointer.GetAttributeByName(u"To")))
            names.push_back(ov::platform::ToUtf8(file->Values(target, name).GetString(0)));
        EXPECT_THAT(names, ElementsAreArray(each.names));
    }
}

} // namespace
} // namespace test
