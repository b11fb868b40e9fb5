#pragma once

#include "plugin/hosttypes/Interface.h"

namespace Kestrix {

class IEntityKx;

/// The host's handle on an instance. It names the instance by entity and id, so it may outlive it.
class IPluginInstanceKx : public IUnknown {
public:
    static constexpr InterfaceId kId{0xBAC3C832, 0xD227, 0x4055, {0x81, 0x0B, 0x0A, 0xF6, 0xB9, 0xD9, 0x39, 0x33}};

    virtual StringBase GetName() const = 0;
    virtual int64_t GetId() const = 0;
    virtual StringBase GetEntityName() const = 0;
    /// The entity in the host's model; no reference is added.
    virtual IEntityKx* GetEntity() const = 0;
    /// Holds a place in the interface; answers 0.
    virtual int64_t Reserved() const = 0;
    /// A number for the host's own use, 0 at first.
    virtual int64_t GetTag() const = 0;
    virtual void SetTag(int64_t tag) = 0;
    /// The same entity and id, and the same tag if both have one.
    virtual bool IsEqual(const IPluginInstanceKx* other) const = 0;

protected:
    ~IPluginInstanceKx() = default;
};

} // namespace Kestrix
