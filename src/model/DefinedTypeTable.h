#pragma once

#include "plugin/hosttypes/Interface.h"
#include "qkt/TextCompare.h"

#include <vector>

namespace Kestrix {

enum class DefinedTypeKind : uint32_t { None = 0, Enumeration = 1, Select = 2, Alias = 3 };

/// The named types of an EXPRESS schema. An entry is a list of words: the type's name, then its members.
/// Entries and words count from 1; outside them a query answers 0 or "" and a change does nothing.
class DefinedTypeTable {
public:
    /// Answers the new entry.
    int32_t AddDefinedType(DefinedTypeKind kind);
    /// Answers the new word's position.
    int32_t AddDefinedTypeMember(int32_t entry, WideView word);
    StringBase GetDefinedTypeMember(int32_t entry, int32_t position) const;
    /// Answers the number of words that remain.
    int32_t RemoveDefinedTypeMember(int32_t entry, int32_t position);
    DefinedTypeKind GetDefinedTypeKind(int32_t entry) const;
    void SetDefinedTypeKind(int32_t entry, DefinedTypeKind kind);
    /// The number of entries, and on request the number of words of one.
    int32_t DefinedTypeCount(int32_t entry = 0, int32_t* words = nullptr) const;
    /// The first entry of that name, in any case.
    int32_t FindDefinedType(WideView name) const;

protected:
    void ClearDefinedTypes();
    /// Keeps the first `count` entries.
    void KeepDefinedTypes(int32_t count);

private:
    struct Entry {
        DefinedTypeKind kind;
        std::vector<StringBase> words;
    };

    bool HasEntry(int32_t entry) const { return entry >= 1 && entry <= static_cast<int32_t>(entries_.size()); }
    int32_t WordCount(int32_t entry) const;
    void IndexName(int32_t entry);

    std::vector<Entry> entries_;
    ov::qkt::NoCaseMap<int32_t> firstByName_;
};

} // namespace Kestrix
