#pragma once

#include "atfx/DomHelper.h"
#include "atfx/ValueTextReader.h"
#include "atfx/ValueTextWriter.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>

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
    /// The values of an attribute on their way into the store, read in one pass. Numbers and times lie in room of this
    /// object that the next read reuses, so store them before then. When the time format cannot read some of the
    /// times, one warning names the attribute and the first of them; the values of an instance attribute are read
    /// for the attribute that holds the list, and `ownName` names them. The values of a column go into its sequence,
    /// which keeps them all. A NUL follows `text`.
    ValueSequence readValuesToStore(WideView text, DataTypeCode type, IAttributeKx& attribute,
                                    WideView ownName = {}) const;
    ValueSequence readColumnValuesToStore(WideView text, DataTypeCode type, IAttributeKx& column) const;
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
    /// Numbers and times, the other kinds' values being counted first.
    static bool readsInOnePass(DataTypeCode type);
    /// Borrows this object's room; empty, of no type, without values.
    ValueSequence readInOnePass(WideView text, DataTypeCode type, IAttributeKx* attribute, WideView ownName = {},
                                bool intoSequence = false) const;
    /// Room for at least twice `used` values, keeping those.
    int32_t widenRoom(size_t elementSize, int32_t used) const;
    /// A time that ATF classic and ISO 10303-21 cannot save is named only where the values are kept, so that the
    /// load of a save names the same time.
    void warnOfUnreadTime(const ValueTextReader& values, IAttributeKx* attribute, WideView ownName, bool kept) const;

    struct FreeBlock {
        void operator()(void* block) const { std::free(block); }
    };

    ILog& log_;
    ValueTextWriter writer_;
    ValueTextReader prototype_;
    StringBase timeFormat_;
    // Reused from one read to the next, so that reading many values allocates and touches its memory once.
    mutable std::unique_ptr<void, FreeBlock> room_;
    mutable size_t roomBytes_ = 0;
    /// Times that the format cannot read are told once for each attribute, however many instances hold them.
    mutable std::set<std::pair<const IAttributeKx*, std::u16string>> unreadTimesTold_;
    /// So are times that ATF classic and ISO 10303-21 cannot save.
    mutable std::set<std::pair<const IAttributeKx*, std::u16string>> timesBeyondDateTextsTold_;
};

} // namespace ATFX
