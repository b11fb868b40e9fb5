#pragma once

#include "atf/Assignment.h"
#include "atf/ComponentTable.h"
#include "atf/ElementReader.h"
#include "atf/ReadLog.h"
#include "atf/Scanner.h"

namespace Kestrix::atf {

inline constexpr std::string_view kFileError = "\nError found on ATF-File.\n";

/// The sections that a file has; `Everything` includes `FILES`.
enum class Content { Model, ModelAndInstances, Everything };

/// Everything that one read knows. The grammar's actions work on it.
struct AtfReadState {
    AtfReadState(ToStructureKx& store, WideView path) : model(store), components(path) {}

    /// Parses the whole file; once only.
    ov::util::parse::ParseResult AtfParser(WideView path);

    void BeginFile(std::string_view version);
    void BeginInstance(const StringBase& element);
    /// `name` is the token, which outlives the read.
    void BeginAssignment(std::string_view name);
    /// A placeholder when there is no such element; the end of the file removes it again.
    ToEntityKx& NamedEntity(const StringBase& element);
    /// Adds a real number, and when `readOn`, the real numbers that follow it in the list, each after a separator.
    void AddReals(std::string_view first, bool readOn);
    /// Of the `layout` that was just read.
    void AddComponent(const StringBase& name, std::string_view typeName, int64_t count);
    void EndBody(Content content);
    void EndFile();
    void ReportOutcome();

    ToStructureKx& model;
    ReadLog log;
    ComponentTable components;
    AtfScanner scanner{components, log};
    ElementReader elements{model, log};
    std::optional<Assignment> assignment;
    Component layout;

private:
    using AttributesByToken = std::unordered_map<std::string_view, AssignedAttribute>;

    AssignedAttribute DescribeAttribute(const StringBase& written) const;

    Assignment::Dialect dialect_ = Assignment::Dialect::V14;
    ReferenceTable references_{elements.baseEntities(), log};
    /// Null until the model is complete.
    ToInstKx* instance_ = nullptr;
    /// The name of the assignment under way, as written.
    std::string_view assigned_;
    PlaceholderUses placeholderUses_;
    std::unordered_map<const ToEntityKx*, AttributesByToken> attributes_;
};

} // namespace Kestrix::atf
