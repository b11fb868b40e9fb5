/*
 * Picks the kind of channel that suits an attribute's type and shape, and binds it to the handle.
 * Creating a channel again drops the old one with its values.
 */
#include "instances/ChannelHandle.h"

#include "instances/OutOfMemory.h"
#include "instances/SequenceChannel.h"
#include "instances/SingleChannel.h"
#include "model/Attribute.h"

namespace Kestrix {
namespace {

template <class T>
std::unique_ptr<ToChaBaseKx> MakeChannel([[maybe_unused]] AttributeShape shape)
{
    if constexpr (IsStoredType(kStoredTypeOf<T>)) {
        if (!shape.aggregate)
            return std::make_unique<ToChaOneKx<T>>();
        // A negative maximum means that there is no upper bound, and a negative minimum counts as
        // 0.
        if (shape.max < 0)
            return std::make_unique<ToChaBlockKx<T>>(std::max(shape.min, 0));
        return std::make_unique<ToChaVecKx<T>>(std::max(shape.min, 0));
    }
    return nullptr;
}

} // namespace

cErrCodeKx ToChaHandleKx::CreateChannel(ToAttributeKx& attribute, int32_t recordId)
{
    ReleaseChannel();
    attribute_ = &attribute;
    // The attribute stays bound when its type gets no channel, and also when memory runs out
    // below.
    if (!IsStoredType(attribute.type()))
        return cErrCodeKx::Ok;
    return OrOutOfMemory([&] {
        channel_ = VisitDataType<ToInstKx*>(
            attribute.type(), [&]<class T>(std::type_identity<T>) { return MakeChannel<T>(attribute.shape()); });
        if (channel_)
            channel_->recordId_ = recordId;
        return cErrCodeKx::Ok;
    });
}

} // namespace Kestrix
