#include "model/DefinedTypeTable.h"

#include <algorithm>

namespace Kestrix {

int32_t DefinedTypeTable::AddDefinedType(DefinedTypeKind kind)
{
    entries_.push_back({kind, {}});
    return DefinedTypeCount();
}

int32_t DefinedTypeTable::AddDefinedTypeMember(int32_t entry, WideView word)
{
    if (!HasEntry(entry))
        return 0;
    entries_[entry - 1].words.emplace_back(word);
    if (WordCount(entry) == 1)
        IndexName(entry);
    return WordCount(entry);
}

StringBase DefinedTypeTable::GetDefinedTypeMember(int32_t entry, int32_t position) const
{
    return position >= 1 && position <= WordCount(entry) ? entries_[entry - 1].words[position - 1] : StringBase();
}

int32_t DefinedTypeTable::RemoveDefinedTypeMember(int32_t entry, int32_t position)
{
    if (position < 1 || position > WordCount(entry))
        return WordCount(entry);

    std::vector<StringBase>& words = entries_[entry - 1].words;
    words.erase(words.begin() + (position - 1));
    if (position == 1) {
        firstByName_.clear();
        for (int32_t each = 1; HasEntry(each); ++each)
            IndexName(each);
    }
    return WordCount(entry);
}

DefinedTypeKind DefinedTypeTable::GetDefinedTypeKind(int32_t entry) const
{
    return HasEntry(entry) ? entries_[entry - 1].kind : DefinedTypeKind::None;
}

void DefinedTypeTable::SetDefinedTypeKind(int32_t entry, DefinedTypeKind kind)
{
    if (HasEntry(entry))
        entries_[entry - 1].kind = kind;
}

int32_t DefinedTypeTable::DefinedTypeCount(int32_t entry, int32_t* words) const
{
    if (words)
        *words = WordCount(entry);
    return static_cast<int32_t>(entries_.size());
}

int32_t DefinedTypeTable::FindDefinedType(WideView name) const
{
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? 0 : found->second;
}

void DefinedTypeTable::ClearDefinedTypes()
{
    entries_.clear();
    firstByName_.clear();
}

void DefinedTypeTable::KeepDefinedTypes(int32_t count)
{
    if (count >= DefinedTypeCount())
        return;
    entries_.resize(std::max(count, 0));
    std::erase_if(firstByName_, [&](const auto& named) { return !HasEntry(named.second); });
}

int32_t DefinedTypeTable::WordCount(int32_t entry) const
{
    return HasEntry(entry) ? static_cast<int32_t>(entries_[entry - 1].words.size()) : 0;
}

void DefinedTypeTable::IndexName(int32_t entry)
{
    if (WordCount(entry) == 0)
        return;
    int32_t& first = firstByName_.try_emplace(entries_[entry - 1].words.front(), entry).first->second;
    first = std::min(first, entry);
}

} // namespace Kestrix
