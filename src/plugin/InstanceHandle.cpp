#include "plugin/InstanceHandle.h"

#include "plugin/hosttypes/EntityInterface.h"
#include "qkt/RefCounted.h"

#include <new>

namespace PLUGIN {
namespace {

class ToIPluginInstanceImp1 final : public ov::qkt::RefCounted<IPluginInstanceKx> {
public:
    ToIPluginInstanceImp1(int64_t id, IEntityKx* entity) : entity_(IntrusivePtr<IEntityKx>::Share(entity)), id_(id) {}

    QueryResult QueryInterface(const InterfaceId& id, void** object) override
    {
        *object = nullptr;
        if (id != kId && id != IUnknown::kId)
            return QueryResult::NoInterface;
        AddRef();
        *object = static_cast<IPluginInstanceKx*>(this);
        return QueryResult::Ok;
    }

    StringBase GetName() const override { return {}; }
    int64_t GetId() const override { return id_; }
    StringBase GetEntityName() const override { return entity_->GetName(); }
    IEntityKx* GetEntity() const override { return entity_.get(); }
    int64_t Reserved() const override { return 0; }
    int64_t GetTag() const override { return tag_; }
    void SetTag(int64_t tag) override { tag_ = tag; }

    bool IsEqual(const IPluginInstanceKx* other) const override
    {
        return other && other->GetId() == id_ && other->GetEntity() == entity_.get() &&
               (tag_ == 0 || other->GetTag() == 0 || other->GetTag() == tag_);
    }

private:
    IntrusivePtr<IEntityKx> entity_;
    int64_t id_;
    int64_t tag_ = 0;
};

} // namespace

IntrusivePtr<IPluginInstanceKx> CreatePluginInstance(int64_t id, IEntityKx* hostEntity)
{
    if (!hostEntity)
        throw cErrCodeKx::InvalidObject;
    auto handle = IntrusivePtr<IPluginInstanceKx>::Adopt(new (std::nothrow) ToIPluginInstanceImp1(id, hostEntity));
    if (!handle)
        throw cErrCodeKx::OutOfMemory;
    return handle;
}

} // namespace PLUGIN
