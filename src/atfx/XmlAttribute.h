#pragma once

#include "atfx/DomHelper.h"
#include "atfx/ValueTextReader.h"
#include "atfx/ValueTextWriter.h"

#include <functional>
#include <span>

namespace ATFX {

/// Turns the id in a reference list into its value. It throws `InvalidInstance` to have that one left out.
using ReferenceResolver = std::function<void*(uint32_t id)>;

/// Converts between the values of an attribute and the content of its element. Positions count from 0. Failures are
/// thrown as bare `cErrCodeKx`. One thread at a time.
class XmlAttribute {
public:
    /// A count that reaches to the last value.
    static constexpr int32_t kAll = std::numeric_limits<int32_t>::max();

    /// Without a time format, times are "2004-03-05T06:07:08.25". The log must outlive the object.
    explicit XmlAttribute(ILog& log, const StringBase* timeFormat = nullptr);

    // Reading. A null text is that of an element without any. A string is its whole text, blanks and all. Fewer values
    // than asked for are no error, a start beyond them is. References need a resolver.
    int32_t countValues(const char16_t* text, DataTypeCode type) const;
    int32_t countValues(const char16_t* text, IAttributeKx& attribute) const;
    int32_t countElementValues(const DOMElement* element, DataTypeCode type, bool single) const;
    int32_t countElementValues(const DOMElement* element, IAttributeKx& attribute) const;

    // These replace the content of `out`.
    ValueSequence readValues(const char16_t* text, DataTypeCode type, const ReferenceResolver& resolver = {}) const;
    void readAllValues(const DOMElement* element, DataTypeCode type, bool single, ValueSequenceBuffer& out,
                       const ReferenceResolver& resolver = {}) const;

    // These leave `out` as it is for a count of 0.
    void readValueRange(const DOMElement* element, IAttributeKx& attribute, int32_t start, int32_t count,
                        ValueSequenceBuffer& out, const ReferenceResolver& resolver = {}) const;
    void readValuesAt(const char16_t* text, DataTypeCode type, int32_t start, int32_t count, ValueSequenceBuffer& out,
                      const ReferenceResolver& resolver = {}) const;
    /// Not for strings.
    void parseValues(const char16_t* text, DataTypeCode type, int32_t start, int32_t count, ValueSequenceBuffer& out,
                     const ReferenceResolver& resolver = {}) const;
    static void readStrings(const DOMElement* element, bool single, int32_t start, int32_t count,
                            ValueSequenceBuffer& out);

    // Writing. The values replace those from `start` on; a single value ignores it. Without values nothing changes.
    void writeValues(DOMElement* element, const Kestrix::ValuesRequest& request) const;
    void writeValues(DOMElement* element, bool single, int32_t start, const ValueSequenceBase& values) const;

    /// Keeps the first `count` values, at least one.
    void truncateValues(DOMElement* element, IAttributeKx& attribute, int32_t count) const;

    /// A reader at the start of the text. It shares this object's formats, so it costs no allocation.
    ValueTextReader reader(const char16_t* text, DataTypeCode type) const;

private:
    /// Puts the element's values before `start`, and those behind the `count` replaced, around the text.
    void splice(const DOMElement* element, DataTypeCode type, int32_t start, int32_t count, StringBase& text) const;
    static void writeStringText(DOMElement* element, bool single, int32_t start, std::span<const StringBase> strings);
    int32_t readReferences(ValueTextReader& text, const ReferenceResolver& resolver, void** values,
                           int32_t count) const;

    ILog& log_;
    ValueTextWriter writer_;
    ValueTextReader prototype_;
};

} // namespace ATFX
