#pragma once

#include "instances/Instance.h"
#include "model/Structure.h"
#include "support/Printers.h"

namespace test {

using namespace Kestrix;
using Code = cErrCodeKx;
using Type = DataTypeCode;

inline constexpr AttributeShape kSingle = AttributeShape::Optional();
inline constexpr AttributeShape kList = AttributeShape::Sequence(0);
inline constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

/// A store with one entity, "item", that has no attributes yet, and one record of it.
class StoreTest : public testing::Test {
protected:
    ToEntityKx& NewEntity(WideView name) { return *store.CreateEntity(name, store.EntityCount() + 1); }
    /// Answers the new attribute's index.
    int32_t Add(WideView name, Type type, AttributeShape shape = kList)
    {
        EXPECT_EQ(item.AddAttributeOfType(name, type, shape), Code::Ok);
        return item.FindAttributeIndex(name);
    }
    /// An attribute whose items sort otherwise by name than by value.
    void AddLevel(AttributeShape shape)
    {
        IEnumKx* levels = store.CreateEnum(u"levels");
        levels->AddItemWithValue(u"Low", 1);
        levels->AddItemWithValue(u"High", 2);
        EXPECT_EQ(item.AddEnumAttribute(u"level", levels, shape), Code::Ok);
    }

    ToStructureKx store;
    ToEntityKx& item = NewEntity(u"item");
    ToInstKx& record = *item.CreateInstance();
};

template <class T>
Code Write(ToInstKx& record, WideView name, const std::vector<T>& values, int32_t start = 1)
{
    return record.SetValues(name, start, static_cast<int32_t>(values.size()), values.data(), kStoredTypeOf<T>);
}

/// Every position as text, with "-" for an undefined one and the id for a reference: "1 - 3".
inline std::string Show(const ToInstKx& record, WideView name)
{
    std::string text;
    for (int32_t position = 1; position <= record.GetLength(name); ++position) {
        text += position > 1 ? " " : "";
        if (!record.IsDefined(name, position))
            text += "-";
        else if (record.GetDataType(name) != Type::Reference)
            text += Utf8(record.Value<StringBase>(name, position).value());
        else if (const ToInstKx* target = record.Value<ToInstKx*>(name, position).value())
            text += std::to_string(target->GetId());
        else
            text += "null";
    }
    return text;
}

} // namespace test
