#pragma once

#include "instances/ChannelHandle.h"

#include <span>

namespace Kestrix {

/// The channel handles of one record's attributes, each with its modified flag, in a single block: a store holds one
/// for every attribute of every record, so they stay small. Offsets count from 0.
class ValueSlots {
public:
    ValueSlots() = default;
    /// Empty handles with clear flags.
    explicit ValueSlots(int32_t count);
    ValueSlots(ValueSlots&& other) noexcept;
    ValueSlots& operator=(ValueSlots&& other) noexcept;
    ~ValueSlots();

    int32_t size() const { return count_; }
    std::span<ToChaHandleKx> handles() const { return {handles_, static_cast<size_t>(count_)}; }
    ToChaHandleKx& handle(int32_t offset) const { return handles_[offset]; }
    bool IsModified(int32_t offset) const { return flags()[offset]; }
    void SetModified(int32_t offset, bool modified) { flags()[offset] = modified; }

    /// Keeps the handles and flags there are, and adds empty ones up to `count`.
    void Grow(int32_t count);

private:
    /// The flags lie behind the handles.
    bool* flags() const;

    ToChaHandleKx* handles_ = nullptr;
    int32_t count_ = 0;
};

} // namespace Kestrix
