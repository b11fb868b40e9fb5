/*
 * Steps through the text values of one element, which is either the only value itself or the
 * parent of several. `skip`, `read` and `removeAfter` all move by `advance`, so they share one
 * position and go on where the last call stopped.
 */
#include "atfx/StringChildReader.h"

#include "atfx/DomBuilder.h"
#include "atfx/Names.h"
#include "plugin/hosttypes/AttributeInterface.h"

namespace ATFX {

StringChildReader::StringChildReader(const DOMElement* element, bool single)
    : element_(element), single_(single), next_(element, tag::kString)
{}

StringChildReader::StringChildReader(const DOMElement* element, IAttributeKx& attribute)
    : StringChildReader(element, attribute.IsSingleValued())
{}

int32_t StringChildReader::count() const
{
    return single_ ? 1 : static_cast<int32_t>(domHelper::countChildElements(element_, tag::kString));
}

bool StringChildReader::advance()
{
    // The first call finds null and answers true. Later calls find the element already there and
    // answer false.
    if (single_)
        return std::exchange(current_, element_) == nullptr;
    if (!*next_)
        return false;
    current_ = *next_;
    ++next_;
    return true;
}

bool StringChildReader::skip(int32_t count)
{
    while (count > 0 && advance())
        --count;
    return count <= 0;
}

int32_t StringChildReader::read(StringBase* values, int32_t count)
{
    int32_t done = 0;
    while (done < count && advance())
        values[done++] = domHelper::elementTextString(current_);
    return done;
}

void StringChildReader::removeAfter(int32_t count)
{
    if (single_) {
        if (count != 1)
            throw cErrCodeKx::OutOfRange;
        return;
    }
    skip(count);
    // Nodes go from the end until the last string passed is reached. If none was passed,
    // `current_` is null and the element is emptied.
    while (element_->getLastChild() != current_)
        domHelper::removeNode(element_->getLastChild());
    // The next child may just have been removed, so the walk is set to its end.
    next_ = domHelper::ChildElements(nullptr);
}

} // namespace ATFX
