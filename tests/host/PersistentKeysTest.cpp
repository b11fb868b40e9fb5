#include "host/HostTest.h"
#include "qkt/Format.h"

#include <map>

namespace test {
namespace {

using namespace testing;

/// Keys resolved against what the instances hold: the first instance, in the order that the plugin lists them, whose
/// id attribute holds just that one number.
class PersistentKeysTest : public HostTest {
protected:
    void SetUp() override
    {
        IModelKx& model = file->model();
        model.SetBaseModel(u"ASAM", u"29");
        part = model.CreateEntity(u"Part", u"aoany", DeriveMode::FromBaseModel);
        number = part->DeriveAttribute(u"Number", u"id");
        file->HandOverModel();
    }

    /// The store id of the instance that the key names, or nothing when none does.
    std::optional<int64_t> Resolve(int64_t id)
    {
        IPluginInstanceKx* found = nullptr;
        const ToIntMsgKx status =
            file->Try(&Plugin::GetInstanceByPersistentInstanceKey, ov::Format(u"%I64d Part", id), &found);
        const Instance adopted = Instance::Adopt(found);
        if (status == cErrCodeKx::InstanceNotFound)
            return std::nullopt;
        EXPECT_EQ(status, cErrCodeKx::Ok) << Utf8(status.GetMessage());
        return adopted ? std::optional(adopted->GetId()) : std::nullopt;
    }

    std::map<int64_t, int64_t> Expected()
    {
        std::map<int64_t, int64_t> first;
        for (const Instance& instance : file->Instances(*part)) {
            const ValueSequence ids = file->Values(instance, *number);
            if (ids.GetCount() == 1)
                first.try_emplace(ids.GetLongLong(), instance->GetId());
        }
        return first;
    }

    void ExpectKeysAgree(std::string_view step)
    {
        SCOPED_TRACE(step);
        const std::map<int64_t, int64_t> expected = Expected();
        for (int64_t id = -3; id <= 12; ++id) {
            const auto found = expected.find(id);
            EXPECT_EQ(Resolve(id), found != expected.end() ? std::optional(found->second) : std::nullopt)
                << "key " << id;
        }
    }

    Instance& At(size_t position) { return parts.at(position); }
    void SetId(size_t position, std::initializer_list<int64_t> ids)
    {
        file->SetValues(At(position), *number, Sequence(ids));
    }

    std::unique_ptr<DataFile> file = Open("parts.atfx");
    IEntityKx* part{};
    IAttributeKx* number{};
    std::vector<Instance> parts;
};

TEST_F(PersistentKeysTest, FollowCreationDeletionAndChangedIds)
{
    for (int i = 0; i < 6; ++i)
        parts.push_back(file->Create(*part));
    ExpectKeysAgree("created");

    // Every resolve from here on meets an index that the steps before may have left stale.
    const std::vector<std::pair<std::string_view, std::function<void()>>> steps = {
        {"a duplicate of a later id", [&] { SetId(0, {5}); }},
        {"a duplicate of an earlier id", [&] { SetId(4, {3}); }},
        {"a negative id", [&] { SetId(1, {-2}); }},
        {"the first of two deleted, the last moved into its place",
         [&] { file->Call(&Plugin::DeleteInstance, At(0).get()); }},
        {"the id of a deleted instance given to another", [&] { SetId(2, {2}); }},
        {"an id changed back", [&] { SetId(2, {4}); }},
        {"no id", [&] { file->Call(&Plugin::SetChannelLength, At(3).get(), number, 0u); }},
        {"an id again", [&] { SetId(3, {3}); }},
        {"a new instance", [&] { parts.push_back(file->Create(*part)); }},
        {"one more", [&] { parts.push_back(file->Create(*part)); }},
        {"a host's own id on creation",
         [&] {
             ValuesRequest request(number, 1, Sequence<int64_t>({-1}));
             parts.push_back(file->Create(*part, {&request, 1}));
         }},
        {"deleted twice over",
         [&] {
             file->Call(&Plugin::DeleteInstance, At(5).get());
             file->Call(&Plugin::DeleteInstance, At(2).get());
         }},
    };
    for (const auto& [step, change] : steps) {
        change();
        ExpectKeysAgree(step);
    }

    // Saving renumbers the instances, and keys follow.
    SaveAs(*file, "saved.atfx");
    ExpectKeysAgree("saved");
    EXPECT_EQ(Resolve(1), file->Instances(*part).front()->GetId());
}

} // namespace
} // namespace test
