#pragma once

#include <memory>

namespace ov::util::xml {

struct Releaser {
    template <class T>
    void operator()(T* object) const noexcept
    {
        try {
            object->release();
        } catch (...) {
            // Nothing can be done about an object that refuses to go, and a destructor must not throw.
        }
    }
};

/// Owns a Xerces-C object that is given back with `release()`: a document, a serializer, an output.
template <class T>
using Owned = std::unique_ptr<T, Releaser>;

} // namespace ov::util::xml
