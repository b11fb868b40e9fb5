#include "plugin/hosttypes/ValueSequence.h"

#include "host/Allocator.h"
#include "platform/Module.h"
#include "plugin/hosttypes/HostAllocator.h"
#include "plugin/hosttypes/NamedValues.h"
#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/ValueBufferGuard.h"
#include "plugin/hosttypes/ValueSequenceBuffer.h"
#include "plugin/hosttypes/ValuesRequest.h"
#include "support/Printers.h"

#include <cmath>

namespace Kestrix {
namespace {

using test::ThrownCode;
using testing::ElementsAre;

template <class T>
ValueSequence Of(std::initializer_list<T> values)
{
    return {kDataTypeOf<T>, static_cast<int32_t>(values.size()), values.begin()};
}

template <class T = int32_t>
std::vector<T> Content(const ValueSequenceBase& values)
{
    return {values.Elements<T>().begin(), values.Elements<T>().end()};
}

struct Handle final : IPluginInstanceKx {
    Handle(int64_t id, StringBase entity) : id(id), entity(std::move(entity)) {}
    QueryResult QueryInterface(const InterfaceId&, void**) override { return QueryResult::NoInterface; }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override { return --references; }
    StringBase GetName() const override { return {}; }
    int64_t GetId() const override { return id; }
    StringBase GetEntityName() const override { return entity; }
    IEntityKx* GetEntity() const override { return nullptr; }
    int64_t Reserved() const override { return 0; }
    int64_t GetTag() const override { return 0; }
    void SetTag(int64_t) override {}
    bool IsEqual(const IPluginInstanceKx*) const override { return false; }

    int64_t id;
    StringBase entity;
    uint32_t references = 1;
};

TEST(HostAllocator, GivesNoBufferUntilTheHostsFunctionsAreFound)
{
    EXPECT_EQ(registerHostAllocator(ov::platform::Module(u"libm.so.6").handle()), cErrCodeKx::ResourceMissing);
    EXPECT_EQ(HostNew(DataTypeCode::Long, 1), nullptr);
    EXPECT_EQ(registerHostAllocator(ov::platform::Module::Executable().handle()), cErrCodeKx::Ok);
    EXPECT_EQ(Of({7}).GetLong(), 7);
}

TEST(ValueSequence, ReadsAsEmptyAndRefusesChangesWhileLocked)
{
    ValueSequence values = Of({1});
    EXPECT_EQ(values.GetBuffer(DataTypeCode::Double, 0), nullptr);
    EXPECT_THAT(Content(values), ElementsAre(1));

    void* buffer = values.GetBuffer(DataTypeCode::Double, 10);
    values.SetLong(5);
    values = Of({6});
    values.ClearUnlocked();
    EXPECT_EQ(values.GetBuffer(DataTypeCode::Long, 1), nullptr);
    EXPECT_FALSE(values.Detach());
    EXPECT_EQ(values, ValueSequence());
    EXPECT_EQ(ThrownCode([&] { values.Truncate(1); }), cErrCodeKx::Failed);

    values.ReleaseBuffer(20);
    EXPECT_EQ(values.GetData(), buffer);
    EXPECT_EQ(values.GetCount(), 10);
    EXPECT_EQ(values.Truncate(4), 4);
}

TEST(ValueSequence, SettersEndEmptyWithoutDataOrMemory)
{
    ValueSequence values = Of({1});
    values.SetValues(DataTypeCode::Blob, "x", 1);
    tavhost::FailAllocation(1);
    EXPECT_EQ(values.GetBuffer(DataTypeCode::Long, 3), nullptr);
    EXPECT_THAT(Content(values), ElementsAre(1));

    tavhost::FailAllocation(1);
    values.SetLong(2);
    EXPECT_EQ(values, ValueSequence());
    values.SetValues(DataTypeCode::String, nullptr, 3);
    EXPECT_EQ(values.GetType(), DataTypeCode::Unknown);
    values.SetValues(DataTypeCode::String, nullptr, 0);
    EXPECT_EQ(ValueSequence(values).GetType(), DataTypeCode::String);
}

template <class Sequence>
class EitherSequence : public testing::Test {};
using Sequences = testing::Types<ValueSequence, ValueSequenceBuffer>;
TYPED_TEST_SUITE(EitherSequence, Sequences, );

TYPED_TEST(EitherSequence, CanBeSetFromItsOwnElements)
{
    TypeParam values(Of<StringBase>({u"a", u"b", u"c"}));
    const TypeParam copy = values;
    values.SetValues(DataTypeCode::String, values.ElementPointer(1), 2);
    EXPECT_THAT(Content<StringBase>(values), ElementsAre(u"b", u"c"));
    EXPECT_THAT(Content<StringBase>(copy), ElementsAre(u"a", u"b", u"c"));
}

TYPED_TEST(EitherSequence, TakesASubSequence)
{
    const ValueSequence values = Of({1, 2, 3, 4, 5});
    TypeParam out;
    values.SubSequence(2, INT32_MAX, out);
    EXPECT_EQ(ThrownCode([&] { values.SubSequence(6, 1, out); }), cErrCodeKx::OutOfRange);
    EXPECT_EQ(ThrownCode([&] { values.SubSequence(-1, 1, out); }), cErrCodeKx::OutOfRange);
    EXPECT_THAT(Content(out), ElementsAre(3, 4, 5));
    values.SubSequence(5, 1, out);
    EXPECT_EQ(out.GetCount(), 0);
}

TEST(ValueSequence, HandsOverItsBuffer)
{
    ValueSequence first = Of({1, 2});
    EXPECT_TRUE(first.Detach());
    EXPECT_FALSE(first.Detach());
    const ValueSequence second(DataTypeCode::Long, 2, first.GetData(), true);
    first.Clear();
    EXPECT_THAT(Content(second), ElementsAre(1, 2));
}

TEST(ValueSequence, ReadsConvertNumbersAndNothingElse)
{
    EXPECT_EQ(Of({1.5, -2.9}).GetShort(1), -2);
    EXPECT_EQ(Of({UINT64_MAX}).GetDouble(), 0x1p64);
    EXPECT_EQ(Of<int8_t>({-1}).GetULong(), UINT32_MAX);

    ValueSequence hollow;
    const auto thrownWithoutData = [&](DataTypeCode type, auto read) {
        hollow.Borrow(type, 1, nullptr);
        return ThrownCode([&] { (hollow.*read)(0); });
    };
    EXPECT_EQ(thrownWithoutData(DataTypeCode::Long, &ValueSequence::GetLong), cErrCodeKx::MissingObject);
    EXPECT_EQ(thrownWithoutData(DataTypeCode::Time, &ValueSequence::GetTime), cErrCodeKx::ValueUndefined);
    EXPECT_EQ(thrownWithoutData(DataTypeCode::Blob, &ValueSequence::ElementPointer), cErrCodeKx::WrongDataType);
    EXPECT_EQ(ThrownCode([] { Of({1}).GetLong(1); }), cErrCodeKx::OutOfRange);
    EXPECT_EQ(ThrownCode([] { Of({1}).GetLong(-1); }), cErrCodeKx::OutOfRange);
    EXPECT_EQ(ThrownCode([] { Of({1}).GetString(5); }), cErrCodeKx::WrongValueType);
    EXPECT_EQ(ThrownCode([] { Of<StringBase>({u"1"}).GetLong(); }), cErrCodeKx::WrongValueType);
    EXPECT_EQ(ThrownCode([] { Of<StringBase>({u"1"}).GetString(-1); }), cErrCodeKx::OutOfRange);
}

TEST(ValueSequence, EqualityDependsOnTheType)
{
    EXPECT_EQ(Of({1.0F}), Of({1.0000001F}));
    EXPECT_NE(Of({1.0}), Of({1.0000001}));
    EXPECT_NE(Of({0.0}), Of({-0.0}));
    EXPECT_EQ(Of({std::nan("")}), Of({std::nan("")}));
    EXPECT_NE(Of({1}), Of({1U}));
    EXPECT_NE(Of({1, 2}), Of({1, 3}));
    EXPECT_NE(Of<StringBase>({u"a"}), Of<StringBase>({u"A"}));
}

TEST(ValueSequence, ComparesHandlesByWhatTheyNameAndReleasesThemOnRequest)
{
    Handle handle(1, u"Test"), same(1, u"Test"), otherId(2, u"Test"), otherEntity(1, u"TEST");
    ValueSequence values = Of<IPluginInstanceKx*>({&handle, nullptr});
    EXPECT_EQ(values, Of<IPluginInstanceKx*>({&same, nullptr}));
    EXPECT_NE(values, Of<IPluginInstanceKx*>({&otherId, nullptr}));
    EXPECT_NE(values, Of<IPluginInstanceKx*>({&otherEntity, nullptr}));
    EXPECT_NE(values, Of<IPluginInstanceKx*>({&same, &same}));

    values.ReleaseReferences();
    EXPECT_EQ(handle.references, 0U);
    EXPECT_EQ(same.references, 1U);
    EXPECT_EQ(values.GetCount(), 0);
}

TEST(ValueSequenceBuffer, ReusesItsBufferWhileTypeAndCapacityAllow)
{
    int32_t storage[3] = {};
    ValueSequenceBuffer values(DataTypeCode::Long, 0, 3, storage, true);
    values.SetLong(7);
    EXPECT_EQ(storage[0], 7);
    EXPECT_EQ(values.GetBuffer(DataTypeCode::Long, 3), storage);
    values.ReleaseBuffer(3);
    EXPECT_NE(values.GetBuffer(DataTypeCode::Long, 4), storage);
    values.ReleaseBuffer(4);

    ValueSequence smaller = Of({1});
    values.Swap(smaller);
    EXPECT_EQ(values.GetCapacity(), 1);
}

TEST(ValueSequenceBuffer, OverwritesAndGrows)
{
    ValueSequenceBuffer values;
    values.Overwrite(0, Of({1, 2, 3}));
    values.Overwrite(1, Of({9}));
    ValueSequence alias;
    alias.Borrow(DataTypeCode::Long, 3, values.GetData());
    values.Overwrite(2, alias);
    EXPECT_THAT(Content(values), ElementsAre(1, 9, 1, 9, 3));

    const auto thrown = [&](int32_t start, const ValueSequenceBase& source) {
        return ThrownCode([&] { values.Overwrite(start, source); });
    };
    const ValueSequence one = Of({1});
    EXPECT_EQ(thrown(0, values), cErrCodeKx::Failed);
    EXPECT_EQ(thrown(6, one), cErrCodeKx::OutOfRange);
    EXPECT_EQ(thrown(0, Of({1.0})), cErrCodeKx::WrongValueType);
    alias.Borrow(DataTypeCode::Long, 1, nullptr);
    EXPECT_EQ(thrown(0, alias), cErrCodeKx::MissingObject);
    tavhost::FailAllocation(1);
    EXPECT_EQ(thrown(5, one), cErrCodeKx::OutOfMemory);
    EXPECT_THAT(Content(values), ElementsAre(1, 9, 1, 9, 3));
}

TEST(ValueBufferGuard, KeepsOnlyWhatIsCommitted)
{
    ValueSequence values;
    {
        ValueBufferGuard guard(values, DataTypeCode::Long, 3);
        guard.Buffer<int32_t>()[0] = 4;
        guard.Commit(1);
        EXPECT_EQ(ThrownCode([&] { guard.Commit(1); }), cErrCodeKx::MissingObject);
    }
    tavhost::FailAllocation(1);
    const auto abandon = [&] { const ValueBufferGuard guard(values, DataTypeCode::String, 2); };
    EXPECT_EQ(ThrownCode(abandon), cErrCodeKx::OutOfMemory);
    EXPECT_THAT(Content(values), ElementsAre(4));

    abandon();
    EXPECT_FALSE(values.IsLocked());
    EXPECT_EQ(values.GetData(), nullptr);
}

TEST(ValuesRequest, IsCopiedWithoutAnAttribute)
{
    const ValuesRequest request(nullptr, 7, Of({1, 2}));
    EXPECT_EQ(request.GetCount(), 2);
    EXPECT_EQ(request.GetStartIndex(), 6);
    EXPECT_EQ(ValuesRequest(nullptr, INT32_MIN, 1).GetStartIndex(), 0);

    ValuesRequest copy(nullptr, 1, 0);
    copy = request;
    EXPECT_EQ(copy.GetStart(), 7);
    EXPECT_THAT(Content(copy.Values()), ElementsAre(1, 2));
    EXPECT_EQ(ThrownCode([&] { copy.GetAttribute(); }), cErrCodeKx::MissingObject);

    // A host's list of requests copies them each time it grows.
    std::vector<ValuesRequest> requests;
    for (int32_t start = 1; start <= 40; ++start)
        requests.emplace_back(nullptr, start, Of({start}));
    for (int32_t start = 1; start <= 40; ++start) {
        const ValuesRequest& held = requests[start - 1];
        EXPECT_EQ(held.GetStart(), start);
        EXPECT_THAT(Content(held.Values()), ElementsAre(start));
    }
}

TEST(NamedValues, SwapsNameAndValuesTogether)
{
    NamedValues first(u"first", 1, 2, DataTypeCode::Float);
    NamedValues second;
    second.Values().SetLong(3);
    first.Swap(second);
    EXPECT_EQ(first.Values().GetLong(), 3);
    EXPECT_EQ(second.GetName(), u"first");
    EXPECT_EQ(second.Values().GetType(), DataTypeCode::Float);
}

} // namespace
} // namespace Kestrix
