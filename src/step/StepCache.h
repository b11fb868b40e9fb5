#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>

namespace Kestrix {
class ToInstKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::step {

/// The numbers of a DATA section's instances and its references, which may point forward and so wait for its end.
class StepCache {
public:
    struct Reference {
        ToInstKx* holder;
        int32_t attribute;
        int32_t position;
        uint64_t number;
    };

    /// Of two instances with one number, the first is the one referred to.
    void AddInstance(uint64_t number, ToInstKx& instance) { instances_.emplace(number, &instance); }
    /// The number 0 means no instance.
    void AddReference(const Reference& reference);

    /// Sets the references, and answers how many stay unset. An inverse list takes its instances in the order that
    /// the store keeps them, which is the order a save writes them in, so that it reads back alike.
    size_t ResolveStepReferences(const ToStructureKx& store) const;

private:
    std::unordered_map<uint64_t, ToInstKx*> instances_;
    std::deque<Reference> references_;
};

} // namespace Kestrix::step
