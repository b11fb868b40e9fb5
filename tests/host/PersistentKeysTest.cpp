#include "host/Dice.h"
#include "host/HostTest.h"
#include "qkt/Format.h"

#include <malloc.h>
#include <map>
#include <regex>
#include <set>

namespace test {
namespace {

using namespace testing;

/// What a host learns of an ATF classic file's element `Note`: its attributes, what its keys give, and the dump.
std::string SeenOfNotes(DataFile& file)
{
    IEntityKx& note = *file.model().GetEntity(u"Note");
    std::string seen = "attributes:";
    for (int32_t position = 0; position < note.GetAttributeCount(); ++position)
        seen += " " + Utf8(note.GetAttribute(position)->GetName());
    for (const char16_t* key : {u"1 Note", u"2 Note", u"3 Note"}) {
        IPluginInstanceKx* found = nullptr;
        const ToIntMsgKx status = file.Try(&Plugin::GetInstanceByPersistentInstanceKey, StringBase(key), &found);
        Instance::Adopt(found);
        seen += "\n" + Utf8(key) + ": " + std::to_string(static_cast<int>(status.GetCode()));
    }
    for (const Instance& instance : file.Instances(note)) {
        StringBase key;
        const ToIntMsgKx status = file.Try(&Plugin::GetPersistentInstanceKey, instance.get(), key);
        seen += "\nkey of " + std::to_string(instance->GetId()) + ": " +
                std::to_string(static_cast<int>(status.GetCode())) + " " + Utf8(key);
    }
    return seen + "\n" + DumpText(file);
}

/// An ATF classic file whose element `Note` has no id attribute; its second instance holds `assignment`.
std::string NotesWithoutId(std::string_view declaration, std::string_view assignment)
{
    return "ATF_FILE V1.4;\n"
           "APPLELEM Note, BASETYPE AoAny\n  APPLATTR Text, DATATYPE DT_STRING;\n  " +
           std::string(declaration) +
           "\nENDAPPLELEM;\n"
           "INSTELEM Note Text = \"a\"; ENDINSTELEM;\n"
           "INSTELEM Note Text = \"b\"; " +
           std::string(assignment) + " ENDINSTELEM;\nATF_END;\n";
}

/// A saved file without the time of its saving; empty when there is none.
std::string WithoutSaveTime(const TempFolder& folder, std::string_view name)
{
    if (!folder.Exists(name))
        return {};
    return std::regex_replace(
        folder.Read(name), std::regex("<export_date_time>[0-9]*</export_date_time>|// Written by .*|FILE_NAME.*"), "");
}

/// Keys resolved against what the instances hold: the first instance, in the order that the plugin lists them, whose
/// id attribute holds just that one number. New instances are numbered by the ids that the instances hold too.
class PersistentKeysTest : public HostTest {
protected:
    void SetUp() override { Start(); }

    /// A fresh driver on a model handed over, with no instances; `declare` adds to the model before.
    void Start(const std::function<void(IModelKx&)>& declare = {})
    {
        parts.clear();
        file = Open("parts.atfx");
        IModelKx& model = file->model();
        model.SetBaseModel(u"ASAM", u"29");
        part = model.CreateEntity(u"Part", u"aoany", DeriveMode::FromBaseModel);
        number = part->DeriveAttribute(u"Number", u"id");
        if (declare)
            declare(model);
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

    void ExpectKeyAgrees(int64_t id, const std::map<int64_t, int64_t>& expected)
    {
        const auto found = expected.find(id);
        EXPECT_EQ(Resolve(id), found != expected.end() ? std::optional(found->second) : std::nullopt) << "key " << id;
    }

    void ExpectKeysAgree(std::string_view step)
    {
        SCOPED_TRACE(step);
        const std::map<int64_t, int64_t> expected = Expected();
        for (int64_t id = -3; id <= 12; ++id)
            ExpectKeyAgrees(id, expected);
    }

    /// The first value of each listed instance's id attribute.
    std::set<int64_t> HeldIds()
    {
        std::set<int64_t> held;
        for (const Instance& instance : file->Instances(*part))
            if (const ValueSequence ids = file->Values(instance, *number); ids.GetCount() > 0)
                held.insert(ids.GetLongLong());
        return held;
    }

    /// One host call of a walk; `position` counts in `parts`, which holds the instances not deleted.
    struct Step {
        enum Kind { Create, SetId, Delete, Resolve, Save } kind;
        size_t position = 0;
        int64_t id = 0;
    };

    /// Creating checks the new instance's id against the ids that the listed instances hold just before.
    void Take(const Step& step)
    {
        switch (step.kind) {
        case Step::Create: {
            const std::set<int64_t> held = HeldIds();
            parts.push_back(file->Create(*part));
            EXPECT_EQ(file->Values(parts.back(), *number).GetLongLong(), NewId(parts.back()->GetId(), held));
            break;
        }
        case Step::SetId:
            SetId(step.position, {step.id});
            break;
        case Step::Delete:
            file->Call(&Plugin::DeleteInstance, At(step.position).get());
            parts.erase(parts.begin() + static_cast<ptrdiff_t>(step.position));
            break;
        case Step::Resolve:
            ExpectKeyAgrees(step.id, Expected());
            break;
        case Step::Save:
            SaveAs(*file, "saved.atfx");
            break;
        }
    }

    /// A new instance keeps its own number unless an instance holds it; then it takes one more than the largest id
    /// held, and past the largest id of all the smallest positive one that none holds.
    static int64_t NewId(int64_t own, const std::set<int64_t>& held)
    {
        if (!held.contains(own))
            return own;
        if (*held.rbegin() < std::numeric_limits<int64_t>::max())
            return *held.rbegin() + 1;
        int64_t id = 1;
        while (held.contains(id))
            ++id;
        return id;
    }

    void ExpectAFailedSaveOfPartsChangesNothing(const char* saved, const char16_t* attribute, DataTypeCode type,
                                                const ValueSequence& value)
    {
        IAttributeKx* added = nullptr;
        Start([&](IModelKx&) {
            if (attribute)
                added = part->CreateAttribute(attribute, type, 0, 1);
        });
        parts = {file->Create(*part), file->Create(*part)};
        SetId(0, {50});
        SetId(1, {70});
        if (added)
            file->SetValues(parts[1], *added, value);

        file->SetOptions(OptionText(folder.WidePath(saved)));
        EXPECT_NE(file->Try(&Plugin::SaveModel, &file->model(), nullptr, SaveMode::Write), cErrCodeKx::Ok);
        EXPECT_FALSE(folder.Exists(saved));
        EXPECT_EQ(HeldIds(), (std::set<int64_t>{50, 70}));
        EXPECT_EQ(Resolve(50), parts[0]->GetId());
        EXPECT_EQ(Resolve(70), parts[1]->GetId());
        EXPECT_EQ(Resolve(1), std::nullopt);
        StringBase key;
        file->Call(&Plugin::GetPersistentInstanceKey, parts[1].get(), key);
        EXPECT_EQ(Utf8(key), "70 Part");
    }

    /// `notes` is an ATF classic file whose element `Note` has no id attribute, and whose last instance makes the
    /// save fail.
    void ExpectAFailedSaveOfNotesChangesNothing(const char* saved, std::string_view notes)
    {
        folder.Write("notes.atf", notes);
        const auto untouched = Load("notes.atf");
        const std::string seenBefore = SeenOfNotes(*untouched);
        EXPECT_THAT(seenBefore, HasSubstr("2 Note: 35"));
        const auto failed = Load("notes.atf");
        failed->SetOptions(OptionText(folder.WidePath(saved)));
        EXPECT_NE(failed->Try(&Plugin::SaveModel, &failed->model(), nullptr, SaveMode::Write), cErrCodeKx::Ok);
        EXPECT_FALSE(folder.Exists(saved));
        EXPECT_EQ(SeenOfNotes(*failed), seenBefore);

        // Then saves without the instance that made the failure do what they do without the failure before.
        for (DataFile* each : {untouched.get(), failed.get()})
            each->Call(&Plugin::DeleteInstance, each->Instances(*each->model().GetEntity(u"Note")).back().get());
        for (const std::string later : {"later.atf", "later.atfx", "later.stp"}) {
            SCOPED_TRACE(later);
            const auto save = [&](DataFile& file, const std::string& name) {
                file.SetOptions(OptionText(folder.WidePath(name)));
                return file.Try(&Plugin::SaveModel, &file.model(), nullptr, SaveMode::Write).GetCode();
            };
            EXPECT_EQ(save(*failed, "after_" + later), save(*untouched, "untouched_" + later));
            EXPECT_EQ(WithoutSaveTime(folder, "after_" + later), WithoutSaveTime(folder, "untouched_" + later));
            EXPECT_EQ(SeenOfNotes(*failed), SeenOfNotes(*untouched));
        }
    }

    Instance& At(size_t position) { return parts.at(position); }
    void SetId(size_t position, std::initializer_list<int64_t> ids)
    {
        file->SetValues(At(position), *number, Sequence(ids));
    }

    std::unique_ptr<DataFile> file;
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

TEST_F(PersistentKeysTest, AFailedSaveLeavesIdsAndKeysAsTheyWere)
{
    ToTimeKx beyond;
    beyond.SetDateTime(10'000, 1, 1, 0, 0, 0, 0.0);
    const struct {
        std::string_view failure;
        const char* saved;
        const char16_t* attribute;
        DataTypeCode type;
        ValueSequence value;
        /// The same failure in an ATF classic file whose element has no id attribute, which a save gives it.
        std::string_view atfDeclaration;
        std::string_view atfValue;
        bool byHostToo = true;
    } cases[] = {
        {"a time beyond the year 9999", "saved.atfx", u"When", DataTypeCode::Time, Sequence({beyond}),
         "APPLATTR When, DATATYPE DT_DATE;", "When = \"99991232\";"},
        {"a name that no tag can hold", "saved.atfx", u"To→", DataTypeCode::Double, Sequence({1.5}),
         "APPLATTR To\x95, DATATYPE DT_DOUBLE;", "To\x95 = 1.5;"},
        {"a folder that does not exist", "nosuch/saved.atfx", nullptr, DataTypeCode::Double, {}, "", ""},
        {"a time beyond the year 9999 while an element further down holds an attribute named id",
         "saved.atfx",
         nullptr,
         DataTypeCode::Double,
         {},
         "APPLATTR When, DATATYPE DT_DATE;\nENDAPPLELEM;\n"
         "APPLELEM Kid, BASETYPE Note\n  APPLATTR id, DATATYPE DT_STRING;",
         "When = \"99991232\";",
         false},
        {"a time beyond the year 9999 in ISO 10303-21", "saved.stp", u"When", DataTypeCode::Time, Sequence({beyond}),
         "APPLATTR When, DATATYPE DT_DATE;", "When = \"99991232\";"},
        {"a time beyond the year 9999 in ATF classic", "saved.atf", u"When", DataTypeCode::Time, Sequence({beyond}),
         "APPLATTR When, DATATYPE DT_DATE;", "When = \"99991232\";"},
    };
    for (const auto& [failure, saved, attribute, type, value, atfDeclaration, atfValue, byHostToo] : cases) {
        SCOPED_TRACE(failure);
        if (byHostToo)
            ExpectAFailedSaveOfPartsChangesNothing(saved, attribute, type, value);
        ExpectAFailedSaveOfNotesChangesNothing(saved, NotesWithoutId(atfDeclaration, atfValue));
    }
}

TEST_F(PersistentKeysTest, NewInstancesPassOverOnlyTheIdsThatInstancesHold)
{
    using enum Step::Kind;
    const struct {
        std::string_view walk;
        std::vector<Step> steps;
        int64_t id; // of the instance created last
    } walks[] = {
        {"a key resolved after a save, an id changed away and back",
         {{Create}, {Save}, {Resolve, 0, 1}, {SetId, 0, 3}, {SetId, 0, 1}, {Create}},
         3},
        {"a key resolved after a save, then its instance deleted",
         {{Create}, {Save}, {SetId, 0, 3}, {Resolve, 0, 3}, {Delete, 0}, {Create}},
         3},
        {"an id changed away before any key", {{Create}, {SetId, 0, 3}, {SetId, 0, 2}, {Create}}, 3},
        {"the largest id changed away", {{Create}, {Create}, {SetId, 1, 9}, {SetId, 0, 4}, {SetId, 1, 5}, {Create}}, 6},
        {"the instance with the largest id deleted",
         {{Create}, {Create}, {SetId, 1, 9}, {SetId, 0, 4}, {Delete, 1}, {Create}},
         5},
    };
    for (const auto& [walk, steps, id] : walks) {
        SCOPED_TRACE(walk);
        Start();
        for (const Step& step : steps)
            Take(step);
        StringBase key;
        file->Call(&Plugin::GetPersistentInstanceKey, parts.back().get(), key);
        EXPECT_EQ(Utf8(key), std::to_string(id) + " Part");
    }
}

TEST_F(PersistentKeysTest, ANewIdIsOneThatTheAttributeHoldsAsItIs)
{
    // Past 2^24 a float, and past 2^53 a double, holds the largest id + 1 as the largest id.
    const struct {
        DataTypeCode type;
        double largest;
        /// The smallest positive id that none holds, or the largest + 1.
        double given;
    } cases[] = {
        {DataTypeCode::Float, 16'777'216.0, 1.0},
        {DataTypeCode::Double, 9'007'199'254'740'992.0, 1.0},
        {DataTypeCode::Float, 16'777'214.0, 16'777'215.0},
        // No 64-bit integer, so no id.
        {DataTypeCode::Float, 3.4e38, 5.0},
    };
    for (const auto& [type, largest, given] : cases) {
        SCOPED_TRACE(largest);
        IEntityKx* odd = nullptr;
        IAttributeKx* id = nullptr;
        Start([&](IModelKx& model) {
            odd = model.CreateEntity(u"Odd", u"aoany", DeriveMode::FromBaseModel);
            id = odd->CreateAttribute(u"id", type, 0, 1);
        });
        const Instance a = file->Create(*odd);
        const Instance b = file->Create(*odd);
        file->SetValues(a, *id, Sequence({largest}));
        file->SetValues(b, *id, Sequence({4.0}));
        const Instance c = file->Create(*odd);
        EXPECT_EQ(file->Values(c, *id).GetDouble(), given);
        IPluginInstanceKx* found = nullptr;
        StringBase key;
        file->Call(&Plugin::GetPersistentInstanceKey, c.get(), key);
        file->Call(&Plugin::GetInstanceByPersistentInstanceKey, key, &found);
        EXPECT_EQ(Instance::Adopt(found)->GetId(), c->GetId()) << Utf8(key);
    }
}

TEST_F(PersistentKeysTest, RandomWalksNumberAndResolveByTheIdsThatInstancesHold)
{
    constexpr int64_t kIds[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2147483647, std::numeric_limits<int64_t>::max()};
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Start();
        Dice dice(seed);
        for (int i = 0; i < 60; ++i) {
            const size_t roll = dice.Below(20);
            const size_t position = parts.empty() ? 0 : dice.Below(parts.size());
            const int64_t id = dice.Pick(kIds);
            using enum Step::Kind;
            Take(roll < 6 || parts.empty() ? Step{Create}
                 : roll < 12               ? Step{SetId, position, id}
                 : roll < 15               ? Step{Delete, position}
                 : roll < 19               ? Step{Resolve, 0, id}
                                           : Step{Save});
        }
    }
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

/// The bytes that the process's allocator has handed out and not yet taken back.
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator keeps its own books, and leaves those of the C library empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(PersistentKeysTest, IdsWrittenOverAndOverTakeNoMoreMemory)
{
    parts = {file->Create(*part), file->Create(*part)};
    ASSERT_TRUE(Resolve(2));
    const size_t before = heapInUse();
    for (int64_t write = 0; write < 20'000; ++write) {
        SetId(0, {write % 100});
        SetId(1, {write % 100});
    }
    EXPECT_LT(heapInUse(), before + 100'000);
}

} // namespace
} // namespace test
