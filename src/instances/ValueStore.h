#pragma once

#include "instances/ValueSlots.h"

#include <vector>

namespace Kestrix {

class ToAttributeKx;
class ToEntityKx;

/// The index of each attribute of an entity by its address, for all the records of the entity at once. It reads the
/// entity when it is first asked.
class AttributePlaces {
public:
    explicit AttributePlaces(const ToEntityKx& entity) : entity_(entity) {}
    /// 0 for an attribute that the entity no longer has.
    int32_t IndexOf(const ToAttributeKx* attribute);

private:
    const ToEntityKx& entity_;
    std::vector<std::pair<const ToAttributeKx*, int32_t>> places_;
    bool read_ = false;
};

/// The channels of one record, by attribute index. It converts values on their way in and out, and checks the
/// targets of references. The caller has checked the index against the entity.
class ToInstInKx {
public:
    ToInstInKx(ToEntityKx& entity, int32_t recordId) : entity_(entity), recordId_(recordId) {}

    ToEntityKx& entity() const { return entity_; }
    int32_t recordId() const { return recordId_; }

    /// Null while the attribute has no channel; any index will do.
    const ToChaHandleKx* FindChannel(int32_t index) const;
    ToChaHandleKx* FindChannel(int32_t index);
    /// Makes the channel on first use; null without memory.
    ToChaHandleKx* GetChannel(int32_t index);
    /// Also for an attribute that has no channel yet, and would start with its lower bound.
    int32_t GetLength(int32_t index) const;

    cErrCodeKx GetValues(int32_t index, int32_t start, int32_t count, void* buffer, DataTypeCode type) const;
    cErrCodeKx SetValues(int32_t index, int32_t start, int32_t count, const void* buffer, DataTypeCode type);

    /// The least and greatest of the values at `first` to `last`; times count as calendar seconds, texts by length.
    /// An empty range changes neither.
    cErrCodeKx ScanMinMax(int32_t index, int32_t first, int32_t last, double* min, double* max) const;

    bool IsModified(int32_t index) const;
    void SetModified(int32_t index, bool modified);

    /// Takes the records, sorted by address, out of every list of references.
    void RemoveReferencesTo(std::span<ToInstKx* const> sorted);
    /// Puts each channel at the present index of its attribute, and converts those whose attribute was redefined.
    void FollowAttributes(AttributePlaces& places);

private:
    /// Makes room for the entity's attributes when the index lies beyond those there are.
    ToChaHandleKx& HandleAt(int32_t index);
    cErrCodeKx Read(const ToChaHandleKx& handle, int32_t start, int32_t count, void* buffer, DataTypeCode type) const;
    cErrCodeKx Write(int32_t index, ToChaHandleKx& handle, int32_t start, int32_t count, const void* buffer,
                     DataTypeCode type);
    bool AcceptsTargets(int32_t index, std::span<ToInstKx* const> references) const;
    void Reshape(ToChaHandleKx& handle);

    ToEntityKx& entity_;
    ValueSlots slots_;
    int32_t recordId_;
};

} // namespace Kestrix
