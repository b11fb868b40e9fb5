#pragma once

#include "plugin/hosttypes/DataType.h"
#include "step/StepCache.h"
#include "util/parse/ParseLog.h"

#include <optional>
#include <string_view>

namespace Kestrix {
class ToEntityKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

/// The grammar's actions for a physical file: each record becomes an instance, and its parameters the values of the
/// attributes in turn. Arguments are the texts of tokens.
///
/// Nested lists are flattened. A value that its attribute cannot take, or that has no attribute, is dropped.
class RecordReader {
public:
    RecordReader(ToStructureKx& store, ov::util::parse::ParseLog& log) : store_(store), log_(log) {}

    // These throw `ParseStopped` when there can be no such instance.
    void BeginHeaderEntity(std::string_view name);
    void BeginInstance(std::string_view number, std::string_view name);

    void BeginData() { cache_.emplace(); }
    void EndData() { cache_->ResolveStepReferences(store_); }

    void OpenList() { ++listLevel_; }
    void CloseList() { --listLevel_; }
    void NextParameter();

    void Integer(std::string_view text);
    void Real(std::string_view text);
    void String(std::string_view text);
    void Item(std::string_view text);
    void Logical(std::string_view text);
    void Reference(std::string_view text);
    /// A "*" stands for an attribute that the entity declares again; its value comes before those of the own ones.
    void DerivedMark();

private:
    void BeginRecord(ToEntityKx& entity, std::string_view name);
    void NextAttribute();
    void NextPosition();
    void SkipInverseAttributes();
    DataTypeCode type() const;
    template <class T>
    void Store(const T& value);

    ToStructureKx& store_;
    ov::util::parse::ParseLog& log_;
    /// Absent in the header, where nothing can be referred to.
    std::optional<StepCache> cache_;
    ToInstKx* instance_ = nullptr;
    int32_t attribute_ = 0;
    int32_t position_ = 0;
    /// 1 in the record's own list.
    int32_t listLevel_ = 0;
    std::deque<int32_t> derivedMarks_;
    /// Where the parameters go on after the one that a mark has taken; 0 for none.
    int32_t savedAttribute_ = 0;
};

} // namespace Kestrix::step
