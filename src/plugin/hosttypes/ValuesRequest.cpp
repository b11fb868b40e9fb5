#include "plugin/hosttypes/ValuesRequest.h"

#include "plugin/hosttypes/AttributeInterface.h"

namespace Kestrix {

ValuesRequest& ValuesRequest::operator=(const ValuesRequest& other)
{
    if (&other != this) {
        attribute_ = other.attribute_;
        values_ = other.values_;
        start_ = other.start_;
        count_ = other.count_;
    }
    return *this;
}

IAttributeKx& ValuesRequest::GetAttribute() const
{
    if (!attribute_)
        throw cErrCodeKx::MissingObject;
    return *attribute_;
}

StringBase ValuesRequest::GetAttributeName() const
{
    return GetAttribute().GetName();
}

} // namespace Kestrix
