#pragma once

#include "plugin/hosttypes/ValueSequence.h"

namespace Kestrix {

class IAttributeKx;

/// A range of one attribute's values, to be read or written. The attribute must outlive the request.
/// Without an attribute, asking for it throws `MissingObject`; a copy never throws a code, so a host may keep requests
/// in a container that copies them as it grows.
class ValuesRequest {
public:
    ValuesRequest() = default;
    ValuesRequest(IAttributeKx* attribute, int32_t start, int32_t count)
        : start_(start), count_(count), attribute_(attribute)
    {}
    ValuesRequest(IAttributeKx* attribute, int32_t start, ValueSequence values)
        : values_(std::move(values)), start_(start), count_(values_.GetCount()), attribute_(attribute)
    {}
    ValuesRequest(const ValuesRequest& other) { *this = other; }
    ValuesRequest& operator=(const ValuesRequest& other);

    IAttributeKx& GetAttribute() const;
    StringBase GetAttributeName() const;
    /// Counts from 1, as the host gave it.
    int32_t GetStart() const { return start_; }
    /// Counts from 0, and is never negative.
    int32_t GetStartIndex() const { return start_ > 0 ? start_ - 1 : 0; }
    int32_t GetCount() const { return count_; }
    ValueSequence& Values() { return values_; }
    const ValueSequence& Values() const { return values_; }

private:
    ValueSequence values_;
    int32_t start_ = 1;
    int32_t count_ = 0;
    IAttributeKx* attribute_ = nullptr;
};

/// The host's list of requests for one instance.
class IValuesRequestSource {
public:
    /// Null after the last. The request stays the host's.
    virtual ValuesRequest* Next() = 0;

protected:
    ~IValuesRequestSource() = default;
};

} // namespace Kestrix
