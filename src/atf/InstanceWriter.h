#pragma once

#include "atf/ComponentWriter.h"
#include "atf/FileIds.h"
#include "instances/UnwritableTime.h"

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace Kestrix::atf {

/// Writes instances and their values. A value that cannot be read or written throws, a time that would read back as
/// another a `ToIntMsgKx` that names the instance and the attribute.
/// Everything that it is given must outlive it.
class InstanceWriter {
public:
    InstanceWriter(ov::platform::BufferedWriter& out, const ToStructureKx& model, OutputNames& names,
                   const FileIds& ids, ComponentWriter& components)
        : out_(out), model_(model), names_(names), ids_(ids), components_(components)
    {}

    /// One block for each instance of the element.
    void WriteInstElem(const Element& element);

    /// A sentence for each attribute whose references were not all written, as a reader would not find them.
    std::vector<std::u16string> Notices() const;

    /// The relations of which a save writes no reference, though instances hold some, as a reader would find none.
    std::unordered_set<const ToAttributeKx*> ReferencesNotWritten(const std::vector<Element>& elements) const;

private:
    void WriteGivenId(const ToInstKx& instance, const Element& element);
    void WriteField(const ToInstKx& instance, const Field& field);
    void WriteInstanceAttributes(const ToInstKx& instance, int32_t list);
    /// Whether a value sequence or an instance attribute has values that a reader takes back.
    bool HasValues(const ToInstKx& carrier) const;
    /// The values of a value sequence or an instance attribute, after their type.
    void WriteCarried(const ToInstKx* carrier);
    struct ReferenceList {
        std::vector<const ToInstKx*> targets;
        /// Whether the list is written by names rather than by ids.
        bool byName = false;
    };
    ReferenceList ListOf(const ToInstKx& instance, int32_t index) const;
    bool IsWritten(const ToInstKx& instance, int32_t index, const ToInstKx* target, bool byName) const;
    bool WritesNone(const Element& element, const Field& field) const;
    /// A reference that a reader would not find is left out of a list; an attribute left without one holds none.
    void WriteReferences(const ToInstKx& instance, int32_t index);
    /// Whether the targets from `end` on are the children that a reader enters into the parent's list by itself, in
    /// its order, after those written before `end`.
    bool EndsInChildrenNamingIt(const ToInstKx& parent, int32_t index, const std::vector<const ToInstKx*>& targets,
                                std::vector<const ToInstKx*>::const_iterator end) const;
    void NoteUnsaved(const ToInstKx& instance, int32_t index, std::ptrdiff_t count);
    /// The name by which the instance refers to the target in the attribute, where a reader finds the target by it.
    std::optional<std::string_view> NameOf(const ToInstKx& instance, const ToInstKx& target, int32_t index) const;
    void Flush();

    // InstanceWriterValues.cpp
    /// How many of the values a reader takes back. It reads an UNDEFINED in a list of other than reals as no value,
    /// so the list ends at its last value that is written as one.
    int32_t CountToWrite(const ToInstKx& instance, int32_t index) const;
    /// Writes the first `count`.
    void WriteValues(const ToInstKx& instance, int32_t index, int32_t count, const Field* field);
    /// Calls `append` with each defined value and its position.
    template <class T, class Append>
    void WriteEach(const ToInstKx& instance, int32_t index, int32_t count, Append append);
    template <class T>
    void WriteIntegers(const ToInstKx& instance, int32_t index, int32_t count, std::optional<T> undefined);
    /// A whole number in an id is written as one.
    void AppendReal(double value, bool isUndefined, int32_t digits, const Field* field);
    /// Throws `UnwritableTime`, which `WriteField` and `WriteInstanceAttributes` turn into the failure of the save.
    /// `alone` when it is the attribute's only value.
    void AppendTime(const ToTimeKx& time, int32_t position, bool alone);
    void AppendString(const ov::StringBase& text, const Field* field);

    static constexpr std::string_view kUndefined = "UNDEFINED";

    ov::platform::BufferedWriter& out_;
    const ToStructureKx& model_;
    OutputNames& names_;
    const FileIds& ids_;
    ComponentWriter& components_;
    /// What is not yet handed to `out_`.
    std::string text_;

    /// The references that were not written, for each attribute in the order met.
    struct Unsaved {
        ov::StringBase element;
        ov::StringBase attribute;
        std::ptrdiff_t count;
    };
    std::vector<Unsaved> unsaved_;
    std::map<std::pair<const ToEntityKx*, int32_t>, size_t> unsavedAt_;
};

} // namespace Kestrix::atf
