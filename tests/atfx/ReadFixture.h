/*
 * Builds small ATFX documents from nested string helpers and reads them into a store that tests
 * can query. The helpers return plain XML text, so their results can be joined with + and passed
 * as the last argument of an enclosing helper. A test calls Read first and then uses the lookups,
 * which throw when something is absent instead of handing out null. Log returns what the last Read
 * and later calls have written.
 */
#pragma once

#include "atfx/Import.h"
#include "instances/Instance.h"
#include "model/Structure.h"
#include "plugin/logging/LogImp.h"
#include "support/LogText.h"
#include "support/XmlTest.h"

namespace ATFX {

using test::ThrownCode;
using test::Utf8;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// `<tag>content</tag>`
inline std::string Tag(const std::string& tag, const std::string& content)
{
    return "<" + tag + ">" + content + "</" + tag + ">";
}

inline std::string Attribute(const std::string& name, const std::string& type, const std::string& more = "")
{
    return Tag("application_attribute", Tag("name", name) + Tag("datatype", type) + more);
}

// Names a base attribute in place of a data type, so no data type is written.
inline std::string Derived(const std::string& name, const std::string& base, const std::string& more = "")
{
    return Tag("application_attribute", Tag("name", name) + Tag("base_attribute", base) + more);
}

inline std::string Relation(const std::string& name, const std::string& target, const std::string& more = "")
{
    return Tag("relation_attribute", Tag("name", name) + Tag("ref_to", target) + more);
}

/// An application element with the attribute "Id".
inline std::string Element(const std::string& name, const std::string& base, const std::string& more = "")
{
    return Tag("application_element", Tag("name", name) + Tag("basetype", base) + Derived("Id", "id") + more);
}

// Has no "Id" of its own, unlike Element; a test that needs one must get it from the parent or add
// it there.
inline std::string Heir(const std::string& name, const std::string& parent)
{
    return Tag("application_element", Tag("name", name) + Tag("basetype", "AoAny") + Tag("inherits_from", parent));
}

/// The local column "Column", and an instance of it.
inline const std::string kColumnElement =
    Element("Column", "AoLocalColumn",
            Derived("Rep", "sequence_representation") + Derived("Parameters", "generation_parameters") +
                Derived("Values", "values"));
// The Id is fixed at 1, so a document that needs several distinct columns must write the others
// out itself.
inline std::string Column(const std::string& content)
{
    return Tag("Column", Tag("Id", "1") + Tag("Rep", "explicit") + content);
}

// The texts go in unescaped, so markup characters in them become part of the document.
inline std::string Document(const std::string& model, const std::string& instances = "", const std::string& head = "")
{
    return "<atfx_file version='atfx_file: V1.1.0' xmlns='http://www.asam.net/ODS/5.1/Schema'>" + head +
           Tag("base_model_version", "asam29") + Tag("application_model", model) + Tag("instance_data", instances) +
           "</atfx_file>";
}

/// Reads small documents into a fresh store and a fresh log, which takes errors and warnings only.
class ReadTest : public test::XmlTest {
protected:
    void Read(const std::string& document)
    {
        // Emptying the log and replacing the store keeps a second Read in one test apart from the
        // first. References taken from the earlier store dangle afterwards. Options are kept, so
        // set them before the call.
        log.CloseAndDelete();
        store = Kestrix::CreateStructure();
        importAtfxFile(*store, Write("data.atfx", document), options, log);
    }

    std::string Log()
    {
        // The text is read back from the file, so buffered messages must be written out first.
        log.Flush();
        return test::LogText(folder, "plugin.log");
    }

    ToEntityKx& Entity(WideView name) const { return Required(store->FindEntityByName(name)); }
    IAttributeKx& AttributeOf(WideView entity, WideView name) const
    {
        return Required(Entity(entity).FindAttributeByName(name));
    }
    ToInstKx& Instance(WideView entity, int32_t index = 1) const { return Required(Entity(entity).GetInstance(index)); }

    /// By the attribute's internal name.
    template <class T>
    static std::vector<T> Values(const ToInstKx& instance, WideView name)
    {
        std::vector<T> values(instance.GetValueCount(name));
        // An attribute without values gives an empty vector and skips the call. Value positions
        // count from 1.
        if (!values.empty())
            ThrowIfFailed(instance.GetValues(name, 1, std::ssize(values), values.data(), Kestrix::kDataTypeOf<T>));
        return values;
    }
    static std::vector<std::string> Strings(const ToInstKx& instance, WideView name)
    {
        std::vector<std::string> texts;
        for (const StringBase& text : Values<StringBase>(instance, name))
            texts.push_back(Utf8(text));
        return texts;
    }
    /// The value sequence of an instance of "Column".
    ToInstKx& Sequence(int32_t index = 1) const
    {
        // A missing value and a null reference both end as null here, so both throw.
        return Required(Instance(u"Column", index).Value<ToInstKx*>(u"values").value_or(nullptr));
    }

    ImportOptions options;
    Kestrix::Logging::ILogImp log{Path("plugin.log"), 0};
    // Null until the first Read, so the lookups above must not be used before it.
    std::unique_ptr<ToStructureKx> store;

private:
    template <class T>
    static T& Required(T* found)
    {
        if (!found)
            throw std::runtime_error("not in the store");
        return *found;
    }
};

} // namespace ATFX
