#include "host/Json.h"
#include "host/Reports.h"

namespace tavhost {
namespace {

/// How many instances or values are held at a time.
constexpr int32_t kPage = 4096;

class Dumper {
public:
    Dumper(DataFile& file, const Output& out) : file_(file), out_(out) {}

    void DumpEntity(IEntityKx& entity)
    {
        const uint32_t count = CountInstances(entity);
        for (uint32_t start = 0; start < count; start += kPage)
            for (const Instance& instance : file_.Instances(entity, start, kPage))
                DumpInstance(entity, instance);
    }

private:
    /// A file of an older version lacks some elements of the host's base model.
    uint32_t CountInstances(IEntityKx& entity)
    {
        uint32_t count = 0;
        const ToIntMsgKx status = file_.Try(&Plugin::CountInstances, &entity, nullptr, &count);
        if (status != cErrCodeKx::Ok && (status != cErrCodeKx::EntityNotFound || entity.GetBaseEntity() != &entity))
            throw ToIntMsgKx(status);
        return count;
    }

    void DumpInstance(IEntityKx& entity, const Instance& instance)
    {
        AppendIdentity(text_ += '{', *instance);
        text_ += ",\"values\":{";
        const char* separator = "";
        for (int32_t position = 0; position < entity.GetAttributeCount(); ++position) {
            IAttributeKx& attribute = *entity.GetAttribute(position);
            const uint32_t count = file_.CountValues(instance, attribute);
            if (count == 0)
                continue;
            AppendJson(text_ += std::exchange(separator, ","), attribute.GetMappedName());
            text_ += ":[";
            for (uint32_t first = 0; first < count; first += kPage)
                DumpPage(instance, attribute, static_cast<int32_t>(first));
            text_ += ']';
        }
        text_ += "}}\n";
        Flush();
    }

    void DumpPage(const Instance& instance, IAttributeKx& attribute, int32_t first)
    {
        ValueSequence values = file_.Values(instance, attribute, first + 1, kPage);
        const char* separator = first == 0 ? "" : ",";
        VisitDataType<IPluginInstanceKx*>(values.GetType(), [&]<class T>(std::type_identity<T>) {
            for (const T& value : values.Elements<T>())
                AppendJson(text_ += std::exchange(separator, ","), value);
        });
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
    std::string text_;
};

} // namespace

void Dump(DataFile& file, const Output& out)
{
    Dumper dumper(file, out);
    for (int32_t position = 0; position < file.model().GetEntityCount(); ++position)
        dumper.DumpEntity(*file.model().GetEntityAt(position));
}

} // namespace tavhost
