/*
 * Joins small writes in a fixed buffer and passes them on in order.
 */
#include "xml/dom/FileFormatTarget.h"

#include <algorithm>

namespace ov::xml::dom {

void FileFormatTarget::writeChars(const XMLByte* data, XMLSize_t count, xercesc::XMLFormatter*)
{
    // With 4000 bytes held, 200 more would exceed 4096, so the 4000 go out first; this also keeps
    // the order when a large piece bypasses the buffer.
    if (cached_ + count > cache_.size())
        flush();
    if (count > cache_.size()) {
        writer_.write(count, data);
        return;
    }
    std::copy_n(data, count, cache_.data() + cached_);
    cached_ += count;
}

void FileFormatTarget::flush()
{
    if (cached_ > 0)
        writer_.write(std::exchange(cached_, 0), cache_.data());
}

} // namespace ov::xml::dom
