/*
 * Checks how the driver creates, reads, writes, links and deletes instances. The fixture builds a
 * small model, hands it over and keeps the entity and attribute pointers; each test then starts
 * without instances. Where a call should succeed the tests use Call or the typed helpers, and
 * where a refusal is expected they compare the status from Try or the code of the thrown error.
 */
#include "host/Allocator.h"
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;
using Longs = std::vector<int32_t>;

/// A model that the host builds and hands over.
class InstancesTest : public HostTest {
protected:
    void SetUp() override
    {
        IModelKx& model = file->model();
        model.SetBaseModel(u"ASAM", u"29");
        IEnumKx* colour = model.CreateEnum(u"Colour");
        colour->AddItem(u"red");
        colour->AddItem(u"green");
        part = model.CreateEntity(u"Test Part", u"aoany", DeriveMode::FromBaseModel);
        other = model.CreateEntity(u"Other", u"aoany", DeriveMode::FromBaseModel);
        name = part->DeriveAttribute(u"Label", u"name");
        id = part->DeriveAttribute(u"Number", u"id");
        counts = part->CreateAttribute(u"Counts", DataTypeCode::Long, 0, kMany);
        paint = part->CreateEnumAttribute(u"Paint", colour, 0, 1);
        // The links lead back to the same entity, so an instance may point to itself but not to
        // one of Other.
        links = part->CreateReferenceAttributeTo(u"Links", part, 0, kMany, RelationKind::Info);
        // The model is complete before it is handed over; the tests create instances only
        // afterwards.
        file->HandOverModel();
    }

    Instance PartWith(std::initializer_list<int32_t> values)
    {
        // Value positions count from 1, so the request fills the channel from its first value.
        ValuesRequest request(counts, 1, Sequence(values));
        return file->Create(*part, {&request, 1});
    }
    Longs CountsOf(const Instance& instance, int32_t start = 1, int32_t count = 100)
    {
        return Elements<int32_t>(file->Values(instance, *counts, start, count));
    }
    ToIntMsgKx MakeExtern(const Instance& instance, std::vector<ValuesRequest> requests)
    {
        // The requests are a by-value parameter, so they outlive the source that is built on them.
        RequestSource source(requests);
        return file->Try(&Plugin::MakeExtern, instance.get(), &source);
    }
    Instance ByKey(const StringBase& key)
    {
        IPluginInstanceKx* found = nullptr;
        file->Call(&Plugin::GetInstanceByPersistentInstanceKey, key, &found);
        return Instance::Adopt(found);
    }

    // The folder belongs to the base class and so exists before this initializer asks for a path
    // in it.
    std::unique_ptr<DataFile> file = Open("parts.atfx");
    IEntityKx *part{}, *other{};
    IAttributeKx *name{}, *id{}, *counts{}, *paint{}, *links{};
};

TEST_F(InstancesTest, PagesThroughInstances)
{
    // Ids start at 2, so these five instances get 2 to 6.
    for (int i = 0; i < 5; ++i)
        file->Create(*part);
    EXPECT_EQ(file->CountInstances(*part), 5u);
    // Here the start is an offset from 0: skipping three of five leaves two, the first with id 5.
    // A start of 5 gives an empty page, and 6 is an error.
    const auto page = file->Instances(*part, 3, 10);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0]->GetId(), 5);
    EXPECT_EQ(page[0]->GetEntity(), part);
    EXPECT_THAT(file->Instances(*part, 5), IsEmpty());
    EXPECT_EQ(ThrownCode([&] { file->Instances(*part, 6); }), cErrCodeKx::OutOfRange);

    const Instance again = file->Instances(*part, 3, 1)[0];
    // Two handles on one instance stay equal while just one has been tagged. They differ once
    // their tags are 1 and 2, so a tag belongs to the handle, not to the stored instance.
    again->SetTag(1);
    EXPECT_TRUE(again->IsEqual(page[0].get()));
    EXPECT_FALSE(again->IsEqual(page[1].get()));
    page[0]->SetTag(2);
    EXPECT_FALSE(again->IsEqual(page[0].get()));
}

TEST_F(InstancesTest, ReadsRangesUpToTheLastValue)
{
    const Instance instance = PartWith({1, 2, 3, 4, 5});
    EXPECT_EQ(CountsOf(instance, 2, 2), (Longs{2, 3}));
    // A start of 0 reads like a start of 1.
    EXPECT_EQ(CountsOf(instance, 0, 1), Longs{1});
    // A count beyond the end is cut to what is there, even where start plus count would overflow
    // 32 bits.
    EXPECT_EQ(CountsOf(instance, 4, INT32_MAX), (Longs{4, 5}));
    EXPECT_EQ(CountsOf(instance, 1, 0), Longs{});
    EXPECT_EQ(ThrownCode([&] { CountsOf(instance, 6, 1); }), cErrCodeKx::OutOfRange);
    // An attribute without values gives an empty result at a start where a filled one would report
    // an error.
    EXPECT_EQ(file->Values(instance, *name, 7, 7).GetCount(), 0);

    ValuesRequest bad(counts, 9, 1);
    ValuesRequest good(counts, 5, 1);
    ValuesRequest* const requests[] = {&bad, &good};
    // The call reports the first request's error, yet the second request is still answered.
    EXPECT_EQ(file->Try(&Plugin::MakeIntern, instance.get(), 2, requests), cErrCodeKx::OutOfRange);
    EXPECT_EQ(good.Values().GetLong(), 5);
}

TEST_F(InstancesTest, OnlyMakeExternCutsAndNeverWhatItWrote)
{
    const Instance instance = PartWith({1, 2, 3, 4, 5});
    // Doubles are converted to the attribute's integers. Writing two values over five leaves the
    // last three in place.
    file->SetValues(instance, *counts, Sequence({7.0, 8.0}));
    EXPECT_EQ(CountsOf(instance), (Longs{7, 8, 3, 4, 5}));
    // Writing one value at position 3 ends the channel there, so 4 and 5 go. A request for no
    // values at position 1 empties it.
    EXPECT_EQ(MakeExtern(instance, {{counts, 3, Sequence({9})}}), cErrCodeKx::Ok);
    EXPECT_EQ(CountsOf(instance), (Longs{7, 8, 9}));
    EXPECT_EQ(MakeExtern(instance, {{counts, 1, 0}}), cErrCodeKx::Ok);
    EXPECT_EQ(file->CountValues(instance, *counts), 0u);
}

TEST_F(InstancesTest, ARefusedWriteIsReportedAndChangesNothing)
{
    const Instance instance = PartWith({1, 2, 3});
    // 1e30 does not fit a 32-bit integer. The request that follows must not hide this error.
    EXPECT_EQ(MakeExtern(instance, {{counts, 1, Sequence({1e30})}, {name, 1, 0}}), cErrCodeKx::WrongDataType);
    EXPECT_EQ(MakeExtern(instance, {{counts, 1, Sequence({instance.get()})}}), cErrCodeKx::NotSupported);
    // The second value would land at position 2147483648, one past the largest int32_t.
    EXPECT_EQ(MakeExtern(instance, {{counts, INT32_MAX, Sequence({1, 2})}}), cErrCodeKx::OutOfRange);
    // After three refusals the channel is neither overwritten nor shortened.
    EXPECT_EQ(CountsOf(instance), (Longs{1, 2, 3}));

    file->SetValues(instance, *paint, Sequence<StringBase>({u"green"}));
    EXPECT_NE(MakeExtern(instance, {{paint, 1, Sequence<StringBase>({u"blue"})}}), cErrCodeKx::Ok);
    EXPECT_EQ(Utf8(file->Values(instance, *paint).GetString()), "green");

    EXPECT_EQ(file->Try(&Plugin::GetValues, instance.get(), nullptr), cErrCodeKx::MissingObject);
    EXPECT_EQ(file->Try(&Plugin::DeleteInstance, nullptr), cErrCodeKx::MissingObject);
}

TEST_F(InstancesTest, ChangesTheLengthOfAChannel)
{
    const Instance instance = PartWith({1, 2, 3, 4});
    // The inserted value repeats its neighbour, 2.
    file->Call(&Plugin::InsertInChannel, instance.get(), counts, 2, 1);
    EXPECT_EQ(CountsOf(instance), (Longs{1, 2, 2, 3, 4}));
    // Removing two values from position 1 leaves 2, 3, 4, and the new length of 2 then drops the
    // 4.
    file->Call(&Plugin::DeleteInChannel, instance.get(), counts, 1, 2);
    file->Call(&Plugin::SetChannelLength, instance.get(), counts, 2);
    EXPECT_EQ(CountsOf(instance), (Longs{2, 3}));
    EXPECT_EQ(file->Try(&Plugin::SetChannelLength, instance.get(), counts, ~0u), cErrCodeKx::OutOfRange);
    EXPECT_EQ(file->Try(&Plugin::SetChannelLength, file->Create(*other).get(), counts, 1),
              cErrCodeKx::AttributeNotFound);
}

TEST_F(InstancesTest, ReferencesCloseUpAndGoWithTheirTarget)
{
    const Instance a = file->Create(*part);
    const Instance b = file->Create(*part);
    // The null entry takes no place: the dump below lists ids 3 and 2 side by side. It also shows
    // that the refused write left the links alone.
    file->SetValues(a, *links, Sequence<IPluginInstanceKx*>({b.get(), nullptr, a.get()}));
    EXPECT_EQ(MakeExtern(a, {{links, 1, Sequence({file->Create(*other).get()})}}), cErrCodeKx::InvalidObject);
    EXPECT_THAT(DumpText(*file), HasSubstr(R"({"entity":"Test Part","id":2,"values":{"Number":[2],"Links":)"
                                           R"([{"entity":"Test Part","id":3},{"entity":"Test Part","id":2}]}})"
                                           "\n"));

    // The failure must surface as an error code and leave the links readable, as the later read
    // shows.
    FailAllocation(1);
    EXPECT_EQ(ThrownCode([&] { file->References(a, *links); }), cErrCodeKx::OutOfMemory);

    file->Call(&Plugin::DeleteInstance, b.get());
    // The handle to the deleted instance can still be passed in, and the driver answers with an
    // error.
    EXPECT_EQ(file->Try(&Plugin::IsInstanceIdValid, a.get()), cErrCodeKx::Ok);
    EXPECT_EQ(file->Try(&Plugin::IsInstanceIdValid, b.get()), cErrCodeKx::InvalidInstance);
    EXPECT_EQ(file->Try(&Plugin::DeleteInstance, b.get()), cErrCodeKx::InstanceNotFound);
    const auto left = file->References(a, *links);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0]->IsEqual(a.get()));
}

TEST_F(InstancesTest, ANewInstanceNeverTakesAnIdInUse)
{
    file->SetValues(file->Create(*part), *id, Sequence({4}));
    file->SetValues(file->Create(*part), *id, Sequence({70}));
    // The first two instances took 2 and 3 before they were renumbered. The next number, 4, is now
    // in use, so the third gets 71, one above the highest id. The fourth gets 5, which is free.
    EXPECT_EQ(file->Values(file->Create(*part), *id).GetLong(), 71);
    EXPECT_EQ(file->Values(file->Create(*part), *id).GetLong(), 5);
}

TEST_F(InstancesTest, KeysFindTheirInstance)
{
    const Instance instance = file->Create(*part);
    file->SetValues(instance, *id, Sequence({12}));
    StringBase key;
    file->Call(&Plugin::GetPersistentInstanceKey, instance.get(), key);
    // The key uses the current id, not the 2 given at creation.
    EXPECT_EQ(Utf8(key), "12 Test Part");
    EXPECT_TRUE(ByKey(key)->IsEqual(instance.get()));
    const Instance lone = file->Create(*other);
    // A key may also put the name before the id.
    EXPECT_TRUE(ByKey(u"Other 2")->IsEqual(lone.get()));

    for (const auto& [bad, message] :
         {std::pair{u"12", "Not a valid instance key!"},
          {u"12 Nothing", "Not a valid instance key! Unknown entity found!"},
          {u"13 Test Part", "ToDriver(800): ERROR(16): No instance that matches \"13 Test Part\" this key!"}}) {
        IPluginInstanceKx* found = nullptr;
        const ToIntMsgKx status = file->Try(&Plugin::GetInstanceByPersistentInstanceKey, bad, &found);
        EXPECT_EQ(status, cErrCodeKx::InstanceNotFound);
        EXPECT_EQ(Utf8(status.GetMessage()), message);
    }

    // Ids may be duplicated. The key then still finds the earlier instance, and the log receives a
    // warning.
    file->SetValues(file->Create(*part), *id, Sequence({12}));
    EXPECT_TRUE(ByKey(key)->IsEqual(instance.get()));
    EXPECT_EQ(file->Instances(*part).size(), 2u);
    file->SetOptions(u"<logfile></logfile>");
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), HasSubstr("Warning: Key \"12 Test Part is not resolved uniquely!"));
}

TEST_F(InstancesTest, DumpQuotesWhatJsonCannotHold)
{
    // The lone surrogate D800 has no UTF-8 form and is escaped like the control character, while
    // the letter and the emoji, a full surrogate pair in UTF-16, are written as they are.
    file->SetValues(file->Create(*part), *name, Sequence<StringBase>({u"a\"\\\n\x01\xD800ä\U0001F600"}));
    EXPECT_THAT(DumpText(*file), HasSubstr(R"("Label":["a\"\\\n\u0001\ud800ä😀"])"));
}

} // namespace
} // namespace test
