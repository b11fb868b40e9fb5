/*
 * Checks how an entity keeps its records through creation, selection, deletion and the pending
 * state, and what becomes of references when their target goes. The tests start from four records
 * of one entity and mostly compare the ids left, in list order, or the text of a reference list.
 * Deleting a record closes up the defined list positions that named it, while an undefined
 * position stays but forgets its target.
 */
#include "instances/Fixture.h"

#include "plugin/hosttypes/ValueSequence.h"

#include <random>

namespace test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Four items, with the ids 2 to 5.
class InstanceListTest : public StoreTest {
protected:
    // The buffer has ten slots, so max must not exceed 10. Count starts at -1, so a call that
    // leaves it unset cannot pass for an empty selection.
    std::vector<int32_t> Ids(SelectionMode mode = SelectionMode::All, int32_t skip = 0, int32_t max = 10)
    {
        ToInstKx* selected[10];
        int32_t count = -1;
        EXPECT_EQ(item.SelectInstances(mode, skip, max, selected, &count), Code::Ok);
        std::vector<int32_t> ids(count);
        std::transform(selected, selected + count, ids.begin(), std::mem_fn(&ToInstKx::GetId));
        return ids;
    }

    // The base class builds its record first, and members follow in declaration order, so a to d
    // get the ids 2 to 5. Reordering them would change the ids expected below.
    ToInstKx* a = &record;
    ToInstKx* b = item.CreateInstance();
    ToInstKx* c = item.CreateInstance();
    ToInstKx* d = item.CreateInstance();
};

TEST_F(InstanceListTest, TheLastRecordTakesTheDeletedOnesPlaceAndIdsAreNotReused)
{
    EXPECT_EQ(item.DeleteInstanceById(3), Code::Ok);
    item.CreateInstance();
    // The list 2 3 4 5 becomes 2 5 4 when 5 moves into the gap, and the new record goes to the end
    // with the id 6.
    EXPECT_THAT(Ids(), ElementsAre(2, 5, 4, 6));
    EXPECT_EQ(item.IndexOfInstance(d), 2);
    EXPECT_EQ(item.FindInstanceById(5), d);
    // Ids up to 1 were never given out here, 3 is deleted and 7 is not reached yet.
    for (const int32_t id : {-1, 0, 1, 3, 7})
        EXPECT_EQ(item.FindInstanceById(id), nullptr) << id;
}

TEST_F(InstanceListTest, RefusedDeletionsDeleteNothing)
{
    // One repeated record refuses the whole call, so b stays too although it is listed once.
    ToInstKx* const twice[] = {a, b, a};
    EXPECT_EQ(store.DeleteRecords(twice), Code::InvalidInstance);
    EXPECT_EQ(item.DeleteInstanceAt(5), Code::OutOfRange);
    EXPECT_EQ(item.DeleteInstanceById(9), Code::InvalidInstance);
    EXPECT_EQ(item.DeleteInstance(NewEntity(u"other").CreateInstance()), Code::InvalidInstance);
    EXPECT_EQ(item.DeleteFlaggedInstance(a), Code::InstanceNotFound);
    // Deletion rejects the mode None, whereas selection accepts it and finds nothing.
    EXPECT_EQ(item.DeleteInstances(SelectionMode::None), Code::BadSelectionMode);
    EXPECT_THAT(Ids(), ElementsAre(2, 3, 4, 5));
}

TEST_F(InstanceListTest, SelectsByModeSkipAndMaximum)
{
    EXPECT_THAT(Ids(SelectionMode::All, 1, 2), ElementsAre(3, 4));
    EXPECT_THAT(Ids(SelectionMode::All, -3, 1), ElementsAre(2));
    EXPECT_THAT(Ids(SelectionMode::All, 9), IsEmpty());
    b->SetSelectionFlag(true);
    // Skip counts matching records, not list positions: 2, 4 and 5 are unflagged, and skipping one
    // leaves 4 and 5.
    EXPECT_THAT(Ids(SelectionMode::Unflagged, 1), ElementsAre(4, 5));
    EXPECT_THAT(Ids(SelectionMode::Flagged), ElementsAre(3));
    EXPECT_THAT(Ids(SelectionMode::Flagged, 2), IsEmpty());
    EXPECT_THAT(Ids(SelectionMode::None), IsEmpty());
    EXPECT_EQ(item.InstanceCount(SelectionMode::Visible), 3);
    EXPECT_EQ(item.DeleteInstances(SelectionMode::Unflagged), Code::Ok);
    EXPECT_THAT(Ids(), ElementsAre(3));
}

TEST_F(InstanceListTest, AnAbstractEntityMakesAndShowsNoRecords)
{
    item.SetAbstract(true);
    Code error = Code::Ok;
    int32_t count = -1;
    EXPECT_EQ(item.CreateInstance(&error), nullptr);
    EXPECT_EQ(error, Code::InvalidInstance);
    EXPECT_EQ(item.SelectInstances(SelectionMode::All, 0, 1, &a, &count), Code::InvalidInstance);
    // The refused selection must set count from -1 to 0, and the four records made earlier must no
    // longer be counted.
    EXPECT_EQ(count + item.InstanceCount(SelectionMode::All), 0);
}

TEST_F(InstanceListTest, ANewRecordHoldsTheDefaults)
{
    const int32_t values[] = {1, 2, 3};
    const ValueSequence defaults(Type::Long, 3, values);
    ASSERT_EQ(item.GetAttributeByIndex(Add(u"n", Type::Long))->SetDefaultValue(&defaults), Code::Ok);
    EXPECT_EQ(Show(*item.CreateInstance(), u"n"), "1 2 3");
}

TEST_F(InstanceListTest, NoReferenceOutlivesItsRecord)
{
    ToEntityKx& column = NewEntity(u"column");
    column.SetCategory(EntityCategory::LocalColumn);
    column.AddReferenceAttribute(u"values", &item, kList);
    column.AddReferenceAttribute(u"one", &item, kSingle);
    ToInstKx& listed = *column.CreateInstance();
    ToInstKx& pending = *column.CreateInstance();
    Write<ToInstKx*>(listed, u"values", {b, a, b, nullptr, b, c, b});
    // Position 3 is undefined but still holds b behind the scenes, which the deletion has to clear
    // as well.
    listed.SetUndefined(u"values", 3);
    pending.GetChannel(u"one")->SetValue(1, b);
    column.MakePending(&pending);

    EXPECT_EQ(item.DeleteInstance(b), Code::Ok);
    // Positions 1, 5 and 7 named b and are gone. The undefined one, the null and the references to
    // a and c keep their order.
    EXPECT_EQ(Show(listed, u"values"), "2 - null 4");
    EXPECT_EQ(Show(pending, u"one"), "-");
    listed.SetDefinedFromAt(1, 1);
    EXPECT_EQ(Show(listed, u"values"), "2 null null 4") << "a hidden reference must not come back";

    pending.SetReferenceValue(u"one", a);
    // The pending record is read after this call, so it must survive it, with only its reference
    // undefined.
    EXPECT_EQ(store.DeleteAllInstances(), Code::Ok);
    EXPECT_EQ(Show(pending, u"one"), "-");
    EXPECT_THAT(Ids(), IsEmpty());
}

TEST_F(InstanceListTest, ARecordOutlivesTheEntityThatReferredToIt)
{
    ToEntityKx& holder = NewEntity(u"holder");
    holder.AddReferenceAttribute(u"item", &item, kSingle);
    ASSERT_EQ(holder.CreateInstance()->SetReferenceValue(u"item", a), Code::Ok);
    holder.DeleteInstances(SelectionMode::All);
    ASSERT_EQ(store.RemoveEntity(&holder), Code::Ok);
    // The holder's records and then the holder are gone by now, so deleting their former target
    // must not depend on them.
    EXPECT_EQ(item.DeleteInstance(a), Code::Ok);
}

TEST_F(InstanceListTest, RandomlyLinkedRecordsLoseExactlyTheDeletedOnes)
{
    item.AddReferenceAttribute(u"links", &item, kList);
    while (item.instances().size() < 60)
        item.CreateInstance();
    // The fixed seed makes each run repeat the same links and deletions.
    std::mt19937 random(1);
    std::vector<ToInstKx*> alive = item.GetInstances();
    std::map<ToInstKx*, std::vector<ToInstKx*>> links;
    for (int i = 0; i < 6000; ++i) {
        ToInstKx* from = alive[random() % alive.size()];
        // The new element of the model is passed straight on to the record, so both lists get the
        // same target in the same order, repeats included.
        from->AddReferenceValue(u"links", links[from].emplace_back(alive[random() % alive.size()]));
    }
    while (alive.size() > 3) {
        std::ranges::shuffle(alive, random);
        // One to three records are taken from the shuffled end. The loop runs only with at least
        // four alive, so one or more remain.
        const std::vector<ToInstKx*> doomed(alive.end() - 1 - random() % 3, alive.end());
        alive.resize(alive.size() - doomed.size());
        ASSERT_EQ(store.DeleteRecords(doomed), Code::Ok);
        for (ToInstKx* from : alive) {
            for (ToInstKx* gone : doomed)
                std::erase(links[from], gone);
            std::vector<ToInstKx*> stored(from->GetLength(u"links"));
            from->GetReferenceValues(u"links", stored.data(), 1, from->GetValueCount(u"links"));
            // Comparing whole vectors checks order and repeats, not just which targets are left.
            ASSERT_EQ(stored, links[from]);
        }
    }
}

TEST_F(InstanceListTest, ReferenceListsCloseUp)
{
    item.AddReferenceAttribute(u"links", &item, kList);
    Write<ToInstKx*>(record, u"links", {b, nullptr, c, b, d, a, nullptr}, 2);
    // Both references to b go, at positions 2 and 5, which moves d to position 4, where the next
    // line makes it undefined.
    EXPECT_EQ(record.RemoveReference(b, 1), Code::Ok);
    record.SetUndefined(u"links", 4);
    EXPECT_EQ(Show(record, u"links"), "- null 4 - 2 null");
    // Undefined positions are removed along with the null ones.
    EXPECT_EQ(store.RemoveNullReferences(), Code::Ok);
    EXPECT_EQ(Show(record, u"links"), "4 2");
}

TEST_F(InstanceListTest, PendingRecordsAreCommittedOrDiscardedWithAnEventEach)
{
    using Events = std::vector<std::pair<int32_t, InstanceEvent>>;
    Events events;
    store.SetInstanceCallback(
        [](ToInstKx* subject, InstanceEvent event, void* context) {
            // The id is read inside the callback, so the record must still be alive when its event
            // is raised, even for a deletion.
            static_cast<Events*>(context)->emplace_back(subject->GetId(), event);
        },
        &events);
    item.AddReferenceAttribute(u"links", &item, kList);
    Write<ToInstKx*>(record, u"links", {b, c, d});
    for (ToInstKx* waiting : {b, c, d})
        item.MakePending(waiting);
    c->SetSelectionFlag(true);

    EXPECT_EQ(item.CommitPendingInstance(a), Code::InvalidInstance);
    EXPECT_EQ(item.CommitPendingInstance(b), Code::Ok);
    // A flagged record is discarded only when the second argument is true. The refusal raises no
    // event.
    EXPECT_EQ(item.DiscardPendingInstance(c, false), Code::InstanceFlagged);
    EXPECT_EQ(item.DiscardPendingInstance(c, true), Code::Ok);
    EXPECT_EQ(item.DiscardPendingInstances(), Code::Ok);
    EXPECT_THAT(Ids(), ElementsAre(2, 3));
    // The reference to b lasted through its pending time, while those to the discarded c and d are
    // gone.
    EXPECT_EQ(Show(record, u"links"), "3");
    item.DeleteInstance(b);
    using enum InstanceEvent;
    EXPECT_EQ(events, (Events{{3, Committed}, {4, Discarded}, {5, Discarded}, {3, Deleting}}));
    // The store outlives the local events vector, so the callback must not keep its address.
    store.SetInstanceCallback(nullptr, nullptr);
}

} // namespace
} // namespace test
