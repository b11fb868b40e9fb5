#pragma once

#include "atfx/Vocabulary.h"
#include "instances/Instance.h"

#include <vector>

/// Putting instances and values into the store. What the store refuses is answered, to be logged. A lack of memory is
/// thrown instead: a read that went on would report success for a file of which a part is missing.
namespace ATFX {

/// Null for an abstract entity.
ToInstKx* createRecord(ToEntityKx& entity);

/// Sets values from the first position on; false when they are refused.
bool storeAll(ToInstKx& instance, int32_t index, const void* values, size_t count, DataTypeCode type);
bool storeAll(ToInstKx& instance, int32_t index, const ValueSequenceBase& values);
template <class T>
bool storeAll(ToInstKx& instance, int32_t index, const std::vector<T>& values)
{
    return storeAll(instance, index, values.data(), values.size(), Kestrix::kDataTypeOf<T>);
}

/// The record that is to hold a local column's values of that type. Null after an error line that begins with `source`.
ToInstKx* createValueSequence(ToStructureKx& model, DataTypeCode type, WideView source, ILog& log);
/// Makes it the column's "values"; false when the column has no such attribute.
bool linkValueSequence(ToInstKx& column, ToInstKx& sequence);

} // namespace ATFX
