#pragma once

#include "atf/AtfWriter.h"
#include "atf/OutputNames.h"

#include <optional>
#include <unordered_set>

namespace Kestrix {
class IModelNamespaceKx;
class ToAttributeKx;
} // namespace Kestrix

/// What is decided once for each entity, so that its declaration and its instances agree.
namespace Kestrix::atf {

enum class FieldRole { Plain, Id, ColumnValues, InstanceAttributes };

/// An attribute as it is written.
struct Field {
    const ToAttributeKx* attribute = nullptr;
    int32_t index = 0;
    std::string name;
    /// The name by which an instance assigns it values.
    std::string assigned;
    FieldRole role = FieldRole::Plain;
    bool isDeclared = true;
    /// A copy of the parent element's attribute, which a reader gives the element again.
    bool isInherited = false;
    /// A relation whose references a reader would all fail to find: it is written as one that holds none.
    bool isUnwritten = false;
    /// An enumeration's items in their brackets; empty when the declaration lists none.
    std::string itemList;
    /// When items are written as numbers: those under which a reader finds the same item. The others go by name.
    std::optional<std::unordered_set<int32_t>> itemNumbers;
};

struct Element {
    ToEntityKx* entity = nullptr;
    /// The base model's own elements are not, though they may have instances.
    bool isDeclared = true;
    std::vector<Field> fields;
    /// Whether the element holds an id that the file declares or passes down to it. The others may be given one.
    bool hasId = false;
    /// Whether the file declares an id for it and gives each of its instances a number there.
    bool givesId = false;
    /// The place among the fields before which the given id is written.
    size_t givenIdAt = 0;
    /// The name of the given id: that of an id of its own below, where one is, as a reader takes both for one.
    std::string givenIdName = "id";
    /// Derived from the top level of tests after another element is: a reader takes it for a level below, and so it is
    /// written as one.
    bool isLowerTestLevel = false;
};

/// The relations of which a save writes no reference.
using Unwritten = std::unordered_set<const ToAttributeKx*>;

/// The entities that the file declares or holds instances of, in the store's order.
std::vector<Element> PlanElements(const ToStructureKx& model, const IModelNamespaceKx& baseNamespace,
                                  const OutputNames& names, const WriteOptions& options,
                                  const Unwritten& unwritten = {});

/// The declared ones, each after its base: a reader looks up base attributes as it meets them.
std::vector<const Element*> DeclarationOrder(const std::vector<Element>& elements);

} // namespace Kestrix::atf
