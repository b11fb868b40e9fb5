#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace ov::qkt {

/// Holds one reference on an object that has `AddRef` and `Release`.
template <class T>
class IntrusivePtr {
public:
    IntrusivePtr() noexcept = default;
    IntrusivePtr(std::nullptr_t) noexcept {}

    /// Takes over a reference that the caller holds.
    static IntrusivePtr Adopt(T* object) noexcept
    {
        IntrusivePtr result;
        result.object_ = object;
        return result;
    }

    /// Adds a reference of its own.
    static IntrusivePtr Share(T* object)
    {
        if (object)
            object->AddRef();
        return Adopt(object);
    }

    IntrusivePtr(const IntrusivePtr& other) : IntrusivePtr(Share(other.object_)) {}
    IntrusivePtr(IntrusivePtr&& other) noexcept : object_(other.Detach()) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    IntrusivePtr(IntrusivePtr<U> other) noexcept : object_(other.Detach())
    {}
    IntrusivePtr& operator=(IntrusivePtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~IntrusivePtr()
    {
        if (object_)
            object_->Release();
    }

    T* get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    T& operator*() const noexcept { return *object_; }
    explicit operator bool() const noexcept { return object_ != nullptr; }
    bool operator==(const IntrusivePtr&) const = default;

    /// Hands the reference to the caller.
    [[nodiscard]] T* Detach() noexcept { return std::exchange(object_, nullptr); }

private:
    T* object_ = nullptr;
};

} // namespace ov::qkt

namespace ov {
using qkt::IntrusivePtr;
} // namespace ov
