/*
 * Writes a loaded file as lines of JSON, walking from entities to instances to attributes to
 * values. Instances and values are fetched in pages, and text gathers in one buffer that is passed
 * on after each page of values and at the end of each instance. Every status thrown by a read goes
 * through one place that counts and reports it, so that the walk can go on with what is left.
 */
#include "host/Json.h"
#include "host/Reports.h"
#include "qkt/Format.h"

#include <optional>

namespace tavhost {
namespace {

/// How many instances or values are held at a time.
constexpr int32_t kPage = 4096;

StringBase Describe(IEntityKx& entity)
{
    return entity.GetName();
}

StringBase Describe(const Instance& instance, IAttributeKx& attribute, uint32_t first)
{
    StringBase where = ov::Format(u"%s, id %I64d, attribute %s", instance->GetEntityName(), instance->GetId(),
                                  attribute.GetMappedName());
    if (first > 0)
        ov::AppendFormat(where, u", from value %u on", first + 1);
    return where;
}

/// What cannot be read is reported and left out; the JSON stays whole.
class Dumper {
public:
    // Only references are kept, so the file and both callbacks must outlive the dumper.
    Dumper(DataFile& file, const Output& out, const Problem& problem) : file_(file), out_(out), problem_(problem) {}

    void DumpEntity(IEntityKx& entity)
    {
        const uint32_t count = CountInstances(entity);
        // With 10000 instances the pages start at 0, 4096 and 8192. A page that fails ends this
        // entity, but lines already written stay.
        for (uint32_t start = 0; start < count; start += kPage) {
            std::vector<Instance> page;
            if (!Attempt([&] { return Describe(entity); }, [&] { page = file_.Instances(entity, start, kPage); }))
                return;
            for (const Instance& instance : page)
                DumpInstance(entity, instance);
        }
    }

    size_t failures() const { return failures_; }

private:
    /// Reports what `action` throws, under the name that `where` gives.
    template <class Where, class Action>
    bool Attempt(const Where& where, const Action& action)
    {
        // Only a status is caught; any other exception ends the dump. `where` is called only on
        // failure, so the description costs nothing otherwise.
        try {
            action();
            return true;
        } catch (const ToIntMsgKx& status) {
            ++failures_;
            problem_(where(), status);
            return false;
        }
    }

    /// A file of an older version lacks some elements of the host's base model.
    uint32_t CountInstances(IEntityKx& entity)
    {
        uint32_t count = 0;
        const ToIntMsgKx status = file_.Try(&Plugin::CountInstances, &entity, nullptr, &count);
        // The missing element is forgiven only for an entity that is its own base; for others it
        // is a problem like any status.
        if (status == cErrCodeKx::Ok || (status == cErrCodeKx::EntityNotFound && entity.GetBaseEntity() == &entity))
            return count;
        // Throwing the status inside Attempt sends it through the same counting and reporting as
        // the rest.
        Attempt([&] { return Describe(entity); }, [&] { throw status; });
        return 0;
    }

    void DumpInstance(IEntityKx& entity, const Instance& instance)
    {
        AppendIdentity(text_ += '{', *instance);
        text_ += ",\"values\":{";
        const char* separator = "";
        for (int32_t position = 0; position < entity.GetAttributeCount(); ++position) {
            IAttributeKx& attribute = *entity.GetAttribute(position);
            uint32_t count = 0;
            std::optional<ValueSequence> values;
            // Only an attribute whose first values can be read appears at all.
            const auto where = [&] { return Describe(instance, attribute, 0); };
            // Nothing of the attribute is written before its first page is in hand, so a failure
            // leaves no half-open array. An attribute without values is skipped without a report.
            if (!Attempt(where, [&] { count = file_.CountValues(instance, attribute); }) || count == 0 ||
                !(values = ReadPage(instance, attribute, 0)))
                continue;
            // The separator changes only when an attribute is really written, so skipped ones
            // leave no stray comma.
            AppendJson(text_ += std::exchange(separator, ","), attribute.GetMappedName());
            text_ += ":[";
            AppendPage(*values, true);
            // A page that fails ends the loop, and the bracket below still closes the array.
            for (uint32_t first = kPage; first < count && (values = ReadPage(instance, attribute, first));
                 first += kPage)
                AppendPage(*values, false);
            text_ += ']';
        }
        text_ += "}}\n";
        Flush();
    }

    std::optional<ValueSequence> ReadPage(const Instance& instance, IAttributeKx& attribute, uint32_t first)
    {
        std::optional<ValueSequence> values;
        Attempt([&] { return Describe(instance, attribute, first); },
                [&] { values = file_.Values(instance, attribute, static_cast<int32_t>(first) + 1, kPage); });
        return values;
    }

    void AppendPage(ValueSequence& values, bool first)
    {
        const char* separator = first ? "" : ",";
        VisitDataType<IPluginInstanceKx*>(values.GetType(), [&]<class T>(std::type_identity<T>) {
            for (const T& value : values.Elements<T>())
                AppendJson(text_ += std::exchange(separator, ","), value);
        });
        // Must come after the loop, which still reads the instances behind the handles.
        values.ReleaseReferences();
        Flush();
    }

    void Flush()
    {
        out_(text_);
        text_.clear();
    }

    DataFile& file_;
    const Output& out_;
    const Problem& problem_;
    std::string text_;
    size_t failures_ = 0;
};

} // namespace

size_t Dump(DataFile& file, const Output& out, const Problem& problem)
{
    Dumper dumper(file, out, problem);
    for (int32_t position = 0; position < file.model().GetEntityCount(); ++position)
        dumper.DumpEntity(*file.model().GetEntityAt(position));
    return dumper.failures();
}

void Dump(DataFile& file, const Output& out)
{
    std::optional<ToIntMsgKx> first;
    // Keeps the first status and lets the dump finish before it is thrown.
    Dump(file, out, [&](WideView, const ToIntMsgKx& status) {
        if (!first)
            first = status;
    });
    if (first)
        throw *first;
}

} // namespace tavhost
