#pragma once

#include <cstdint>

namespace ov::qkt {

/// Gives an interface its `AddRef` and `Release`. The count starts at 1, and the last `Release` deletes the object.
template <class Interface>
class RefCounted : public Interface {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        const uint32_t left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    uint32_t references_ = 1;
};

} // namespace ov::qkt
