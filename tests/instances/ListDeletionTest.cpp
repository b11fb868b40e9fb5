#include "Fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>

namespace test {
namespace {

/// A list of references to children, as positions of child numbers: `{3, -3}` refers to child 3 twice, and the second
/// position is undefined.
using Layout = std::vector<int>;

/// A record with a list of references to the records of another entity, and what that list should hold.
class Family {
public:
    Family(const Layout& layout, int children)
    {
        item.AddReferenceAttribute(u"links", &child, kList);
        for (int i = 0; i < children; ++i)
            children_.push_back(child.CreateInstance());
        std::vector<ToInstKx*> targets;
        for (const int each : layout)
            targets.push_back(children_[std::abs(each) - 1]);
        EXPECT_EQ(Write(record, u"links", targets), Code::Ok);
        for (size_t position = 1; position <= layout.size(); ++position) {
            if (layout[position - 1] < 0)
                record.SetUndefined(u"links", static_cast<int32_t>(position));
        }
        model_ = layout;
        for (int i = 0; i < children; ++i)
            ids_.push_back(children_[i]->GetId());
    }

    /// Deleting a child takes its defined positions out and makes the undefined ones forget it.
    void Delete(int number)
    {
        EXPECT_EQ(child.DeleteInstance(children_[number - 1]), Code::Ok);
        std::erase(model_, number);
        std::ranges::replace(model_, -number, 0);
    }

    std::string Expected() const
    {
        std::string text;
        for (const int each : model_)
            text += (text.empty() ? "" : " ") + (each > 0 ? std::to_string(ids_[each - 1]) : std::string("-"));
        return text;
    }

    std::string Ids(std::initializer_list<const ToInstKx*> records) const
    {
        std::string text;
        for (const ToInstKx* each : records)
            text += (text.empty() ? "" : " ") + std::to_string(each->GetId());
        return text;
    }

    ToStructureKx store;
    ToEntityKx& item = *store.CreateEntity(u"item", 1);
    ToEntityKx& child = *store.CreateEntity(u"child", 2);
    ToInstKx& record = *item.CreateInstance();
    std::vector<ToInstKx*> children_;

private:
    std::vector<int32_t> ids_;
    Layout model_;
};

TEST(ListDeletion, EveryOrderAndEveryPauseLeavesTheSameList)
{
    constexpr int kChildren = 12;
    Layout layout(kChildren);
    std::iota(layout.begin(), layout.end(), 1);
    // Repeats, and undefined positions that still name a child.
    layout.insert(layout.end(), {3, -5, 7, -7, 12, 1});

    std::vector<int> forward(kChildren);
    std::iota(forward.begin(), forward.end(), 1);
    const std::vector<int> orders[] = {
        forward, {forward.rbegin(), forward.rend()}, {7, 1, 12, 5, 3, 9, 2, 11, 4, 10, 6, 8}};

    for (const std::vector<int>& order : orders) {
        for (const size_t pause : {size_t{1}, size_t{3}, size_t{100}}) {
            SCOPED_TRACE(testing::Message() << "pause " << pause << ", first " << order.front());
            Family test(layout, kChildren);
            for (size_t i = 0; i < order.size(); ++i) {
                test.Delete(order[i]);
                // Looking at the list settles it in between.
                if ((i + 1) % pause == 0) {
                    ASSERT_EQ(Show(test.record, u"links"), test.Expected()) << "after " << i + 1;
                }
            }
            EXPECT_EQ(Show(test.record, u"links"), test.Expected());
            EXPECT_EQ(test.record.GetLength(u"links"), 2);
        }
    }
}

TEST(ListDeletion, AListWrittenBetweenDeletionsKeepsItsNewReferences)
{
    Family family({1, 2, 3, 4}, 4);
    family.Delete(2);
    family.Delete(3);
    // The write comes between the deletions and what they left for later.
    ToInstKx* newcomer = family.child.CreateInstance();
    ASSERT_EQ(family.record.SetValues(u"links", 3, 1, &newcomer, Type::Reference), Code::Ok);
    family.Delete(1);
    EXPECT_EQ(Show(family.record, u"links"), family.Ids({family.children_[3], newcomer}));
}

} // namespace
} // namespace test
