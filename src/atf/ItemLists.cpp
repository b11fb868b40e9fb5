#include "atf/ItemLists.h"

#include "atf/Lexemes.h"
#include "atf/TokenValues.h"
#include "model/Structure.h"

#include <algorithm>

namespace Kestrix::atf {
namespace {

/// The pieces between the commas, empty ones included, without any blanks.
std::vector<StringBase> SplitItems(std::string list)
{
    std::erase_if(list, [](char byte) { return byte == ' ' || byte == '\n' || byte == '\t'; });
    std::vector<StringBase> items;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(',', start), list.size());
        items.emplace_back(std::string_view(list).substr(start, end - start));
        start = end + 1;
    }
    return items;
}

bool HasItems(IEnumKx& enumeration, const std::vector<StringBase>& items)
{
    if (enumeration.GetItemCount() != std::ssize(items))
        return false;
    uint32_t position = 0;
    return std::ranges::all_of(items,
                               [&](const StringBase& item) { return item == enumeration.GetItemNameAt(position++); });
}

} // namespace

IEnumKx& BuildEnumFromList(ToStructureKx& model, std::string list)
{
    const std::vector<StringBase> items = SplitItems(std::move(list));
    for (int32_t position = 0; position < model.GetEnumCount(); ++position) {
        if (IEnumKx& known = *model.GetEnumAt(position); HasItems(known, items))
            return known;
    }

    StringBase name = u"E";
    while (model.FindEnum(name))
        name += u'E';
    IEnumKx& enumeration = *model.CreateEnum(name);
    for (const StringBase& item : items) {
        if (!item.empty())
            enumeration.AddItem(item);
    }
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
        if (!item.empty() && !numbers.try_emplace(item, static_cast<int32_t>(numbers.size())).second)
            return std::nullopt;
    }
    return numbers;
}

} // namespace Kestrix::atf
