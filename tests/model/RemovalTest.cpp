/*
 * Removes attributes and entities, singly and in groups, and checks what is left behind: gap
 * counts, index lookups, record values, links from other entities and positions. Attributes and
 * entities are both counted from 1. Removal of a group is held against removal one by one, or
 * against results worked out by hand.
 */
#include "Store.h"
#include "qkt/Format.h"

#include <string>

namespace test {
namespace {

using Removal = EmptyStore;

/// What removal leaves of an entity: each attribute's name and gap count, where the index finds it, and the value that
/// a record keeps for it.
std::vector<std::string> Remains(const ToEntityKx& entity, const ToInstKx& record)
{
    // An entry such as "a+4@1=-1" reads: attribute a, 4 followers removed after it, found at index
    // 1, no value in the record. As -1 stands for a missing value, no test may store it.
    std::vector<std::string> remains;
    for (int32_t index = 1; index <= entity.AttributeCount(); ++index) {
        const StringBase name = entity.GetAttributeName(index);
        remains.emplace_back(ov::Format("%s+%u@%d=%d", Utf8(name),
                                        entity.GetAttributeProperty(index, AttributeProperty::RemovedFollowers),
                                        entity.FindAttributeIndex(name), record.Value<int32_t>(name).value_or(-1))
                                 .view());
    }
    return remains;
}

TEST_F(Removal, ManyAttributesAtOnceEndAsOneByOne)
{
    // Covers nothing, single attributes, neighbours, alternating ones, both ends and the whole
    // list.
    const std::string_view sets[] = {"", "b", "bc", "a", "ab", "ace", "bd", "abcde", "e", "cde"};
    for (const std::string_view erased : sets) {
        SCOPED_TRACE(erased);
        std::vector<std::vector<std::string>> results;
        for (const bool atOnce : {false, true}) {
            ToStructureKx own;
            ToEntityKx& entity = *own.CreateEntity(u"e", 0);
            ToInstKx& record = *entity.CreateInstance();
            for (const char16_t name : std::u16string_view(u"abcde")) {
                entity.AddAttributeOfType(std::u16string(1, name), DataTypeCode::Long, kOne);
                // Stores 1 for a up to 5 for e, so a value that ends up under another attribute
                // shows in the result.
                record.SetLongValue(std::u16string(1, name), name - u'a' + 1);
            }
            // Gaps that a reader recorded before.
            entity.SetAttributePropertyAt(2, AttributeProperty::RemovedFollowers, 3);
            entity.SetAttributePropertyAt(4, AttributeProperty::RemovedFollowers, 1);

            const auto isErased = [&](WideView name) {
                return erased.find(static_cast<char>(name.front())) != erased.npos;
            };
            if (atOnce) {
                EXPECT_EQ(entity.EraseAttributesIf([&](const ToAttributeKx& a) { return isErased(a.name()); }),
                          std::ssize(erased));
            } else {
                // Runs from the back because each removal moves the later attributes down; the
                // indexes still to be visited stay valid.
                for (int32_t index = entity.AttributeCount(); index >= 1; --index) {
                    if (isErased(entity.GetAttributeName(index))) {
                        ASSERT_EQ(entity.EraseAttribute(entity.GetAttributeName(index)), Code::Ok);
                    }
                }
            }
            results.push_back(Remains(entity, record));
        }
        // Entry 0 comes from the removal one by one and serves as the measure for entry 1.
        EXPECT_EQ(results[1], results[0]);
    }
}

TEST_F(Removal, GapsAddUpOnTheAttributeInFrontOfThem)
{
    ToEntityKx& entity = Entity(u"e", {u"a", u"b", u"c", u"d", u"e"});
    ToInstKx& record = *entity.CreateInstance();
    record.SetLongValue(u"d", 4);
    entity.SetAttributePropertyAt(3, AttributeProperty::RemovedFollowers, 2);
    // The attribute a takes over both removed attributes and the 2 gaps already noted on c: 1 + 1
    // + 2 = 4. Then d moves from index 4 to 2 and keeps its value 4.
    entity.EraseAttributesIf([](const ToAttributeKx& a) { return a.name() == u"b" || a.name() == u"c"; });
    EXPECT_THAT(Remains(entity, record), ElementsAre("a+4@1=-1", "d+0@2=4", "e+0@3=-1"));
}

TEST_F(Removal, ManyEntitiesAtOnceLeaveNothingPointingToThem)
{
    ToEntityKx& top = Entity(u"top");
    ToEntityKx& middle = *store.CreateSubEntity(u"middle", top, 0);
    ToEntityKx& bottom = *store.CreateSubEntity(u"bottom", middle, 0);
    ToEntityKx& kept = Entity(u"kept");
    ToEntityKx& busy = Entity(u"busy");
    // An instance keeps busy from being removed, even though it is in the list below.
    busy.CreateInstance();
    kept.CreateMultiTargetReferenceAttribute(u"any", std::array{&middle, &busy, &top}, kOne);
    ToStructureKx other;
    // Has the same name as top but belongs to another structure, so entities must be matched by
    // identity and not by name.
    ToEntityKx* stranger = other.CreateEntity(u"top", 0);

    ToEntityKx* const removed[] = {&middle, stranger, &busy, &top, &middle, nullptr};
    // Only middle and top count. The second mention of middle, the null pointer, the foreign
    // entity and busy are passed over without failing the call.
    EXPECT_EQ(store.RemoveEntities(removed), 2);
    EXPECT_THAT(InternalNames(store.entities()), ElementsAre("bottom", "kept", "busy"));
    // A subtype is not removed along with its supertype; it just loses the link.
    EXPECT_THAT(bottom.supertypes(), IsEmpty());
    // Of the three targets only busy is left, as it was not removed.
    EXPECT_THAT(kept.GetReferenceTargets(1), ElementsAre(&busy));
    EXPECT_FALSE(store.HasEntity(u"middle"));
    EXPECT_EQ(other.EntityCount(), 1);
}

TEST_F(Removal, AnEntityKeepsItsIndexThroughEveryChangeOfTheOrder)
{
    store.AddDefinedType(DefinedTypeKind::Select);
    ToEntityKx& c = Entity(u"c");
    ToEntityKx& b = Entity(u"b");
    ToEntityKx& a = Entity(u"a");
    EXPECT_EQ(store.IndexOfEntity(&a), 3);
    // Sorting turns c, b, a into a, b, c without changing the count.
    store.SortEntities(EntityOrder::ByName);
    EXPECT_EQ(store.IndexOfEntity(&a), 1);
    EXPECT_EQ(store.IndexOfEntity(&c), 3);
    // Each change is followed by a creation, which leaves the count as it was before the change.
    ASSERT_EQ(store.RemoveEntity(&b), Code::Ok);
    // The store holds three entities again, as before b was removed. Positions remembered until
    // the count changes would be out of date here: c has moved from 3 to 2 and d is now 3.
    ToEntityKx& d = Entity(u"d");
    EXPECT_EQ(store.IndexOfEntity(&c), 2);
    EXPECT_EQ(store.IndexOfEntity(&d), 3);

    const ToStructureKx::ModelMark mark = store.Mark();
    store.CreateEntity(u"e", 0);
    // Takes back e, which had position 4, so that f gets the same position.
    store.RollBack(mark);
    ToEntityKx& f = Entity(u"f");
    EXPECT_EQ(store.IndexOfEntity(&f), 4);
    EXPECT_EQ(store.IndexOfEntity(&d), 3);

    ToEntityKx* const all[] = {&c, &a, &d, &f};
    EXPECT_EQ(store.RemoveEntities(all), 4);
    // The defined type added at the start is gone once the last entity is removed.
    EXPECT_EQ(store.DefinedTypeCount(), 0);
    // An entity that is not in the store has index 0, which no stored entity can have.
    EXPECT_EQ(store.IndexOfEntity(&c), 0);
    ToEntityKx& again = Entity(u"again");
    EXPECT_EQ(store.IndexOfEntity(&again), 1);
}

} // namespace
} // namespace test
