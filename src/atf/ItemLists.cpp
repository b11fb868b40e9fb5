/*
 * Turns the comma-separated item lists of ATF into enumerations of the model, and enumerations
 * back into list text. Lists and enumerations are reduced to the same form of key, so one map
 * lookup matches a list to an enumeration. The first list triggers an index of the whole model,
 * and an enumeration created for a later list joins that index. Reading back a list splits it the
 * same way, but numbers the items and leaves the model alone.
 */
#include "atf/ItemLists.h"

#include "atf/Lexemes.h"
#include "atf/TokenValues.h"
#include "model/Structure.h"
#include "qkt/NumberText.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

/// The pieces between the commas, empty ones included, without any blanks.
std::vector<StringBase> SplitItems(std::string list)
{
    // Blanks inside an item go too: "light red" becomes "lightred".
    std::erase_if(list, [](char byte) { return byte == ' ' || byte == '\n' || byte == '\t'; });
    std::vector<StringBase> items;
    // The bound is inclusive so that a trailing comma yields a last empty item: "a," gives "a" and
    // "".
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        items.emplace_back(std::string_view(list).substr(start, end - start));
        start = end + 1;
    }
    return items;
}

/// Equal, without regard to case, exactly when the items are, in the same order.
template <class NameAt>
StringBase ItemsKey(int32_t count, NameAt nameAt)
{
    StringBase key;
    for (int32_t position = 0; position < count; ++position) {
        const StringBase name = nameAt(position);
        // The length in front keeps the borders between items clear, whatever characters they
        // hold: red and green give "3:red5:green".
        key.Append(ov::qkt::NumberText(name.size()).view()).Append(u":").Append(name.view());
    }
    return key;
}

StringBase ItemsKey(IEnumKx& enumeration)
{
    return ItemsKey(enumeration.GetItemCount(),
                    [&](int32_t position) { return enumeration.GetItemNameAt(static_cast<uint32_t>(position)); });
}

StringBase ItemsKey(const std::vector<StringBase>& items)
{
    return ItemsKey(static_cast<int32_t>(items.size()),
                    [&](int32_t position) { return items[static_cast<size_t>(position)]; });
}

/// The length of a name that is a run of "E", or 0. Names are unique by ordinal compare, so "ee" leaves "EE" free.
size_t RunLength(const StringBase& name)
{
    const bool isRun = !name.empty() && std::ranges::all_of(name, [](char16_t c) { return c == u'E'; });
    return isRun ? name.size() : 0;
}

} // namespace

void ListEnumerations::IndexModel()
{
    isIndexed_ = true;
    for (int32_t position = 0; position < model_.GetEnumCount(); ++position) {
        IEnumKx& enumeration = *model_.GetEnumAt(position);
        Index(enumeration, RunLength(enumeration.GetName()));
    }
}

void ListEnumerations::Index(IEnumKx& enumeration, size_t run)
{
    const auto [place, isNew] = byItems_.try_emplace(ItemsKey(enumeration), &enumeration);
    // An equal key keeps its first entry, so a name that sorts earlier has to replace it here.
    if (!isNew && ov::qkt::CompareOrdinal(enumeration.GetName().view(), place->second->GetName().view()) < 0)
        place->second = &enumeration;
    if (run != 0)
        takenRuns_.insert(run);
}

IEnumKx& ListEnumerations::BuildEnumFromList(std::string list)
{
    if (!isIndexed_)
        IndexModel();
    const std::vector<StringBase> items = SplitItems(std::move(list));
    if (const auto known = byItems_.find(ItemsKey(items)); known != byItems_.end())
        return *known->second;

    // With "E" and "EEE" taken, the first new name is "EE" and the next one "EEEE".
    while (takenRuns_.contains(nextRun_))
        ++nextRun_;
    IEnumKx& enumeration = *model_.CreateEnum(StringBase(static_cast<uint32_t>(nextRun_), u'E'));
    for (const StringBase& item : items) {
        if (!item.empty())
            enumeration.AddItem(item);
    }
    // Must follow the loop, because the key is read from the items that the enumeration now holds.
    Index(enumeration, nextRun_);
    return enumeration;
}

std::string ItemList(IEnumKx& enumeration)
{
    StringBase items;
    for (int32_t position = 0; position < enumeration.GetItemCount(); ++position)
        items.Append(position > 0 ? u"," : u"").Append(enumeration.GetItemNameAt(position));
    return std::string("[").append(NarrowStringBase(items.view()).view()).append("]");
}

std::optional<ov::qkt::NoCaseMap<int32_t>> ReadBackItems(std::string_view list)
{
    if (MatchList(list) != list.size())
        return std::nullopt;
    ov::qkt::NoCaseMap<int32_t> numbers;
    for (const StringBase& item : SplitItems(AtfBracketBody(list))) {
        // Numbers count from 0 and skip empty items: "[a,,b]" gives a 0 and b 1. A repeat in
        // another case, as in "[a,A]", refuses the list.
        if (!item.empty() && !numbers.try_emplace(item, static_cast<int32_t>(numbers.size())).second)
            return std::nullopt;
    }
    return numbers;
}

} // namespace Kestrix::atf
