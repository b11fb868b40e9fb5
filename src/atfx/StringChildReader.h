#pragma once

#include "atfx/DomHelper.h"
#include "atfx/Vocabulary.h"

namespace ATFX {

/// Walks the strings of an element: its own text for a single value, otherwise its children named "s".
class StringChildReader {
public:
    StringChildReader(const DOMElement* element, bool single);
    StringChildReader(const DOMElement* element, IAttributeKx& attribute);

    /// Of all values, wherever the reader stands.
    int32_t count() const;
    /// Moves onto the next value; false when there is none.
    bool advance();
    /// Whether all `count` values were there.
    bool skip(int32_t count);
    /// Answers how many were read.
    int32_t read(StringBase* values, int32_t count);
    /// Removes every node behind the next `count` strings. A single value must stay, or `OutOfRange` is thrown.
    void removeAfter(int32_t count);

private:
    const DOMElement* element_;
    bool single_;
    domHelper::ChildElements next_;
    /// Holds the value that `advance` moved onto.
    const DOMElement* current_ = nullptr;
};

} // namespace ATFX
