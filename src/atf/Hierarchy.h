#pragma once

#include "plugin/hosttypes/Interface.h"

#include <vector>

namespace Kestrix {
class ToEntityKx;
class ToInstKx;
class ToStructureKx;
} // namespace Kestrix

/// A file need name only the parent of an instance; the parent's list of children follows from that.
namespace Kestrix::atf {

class ReadLog;

struct HierarchyLevel {
    WideView parentBase;
    WideView list;
    WideView childBase;
    WideView parent;
};

/// Appends each child to its parent's list. Answers how many were missing, or -1 without the parents' base entity.
/// A list keeps the target that the file gave it; children that it cannot hold stay out, and the log names them.
int32_t LinkHierarchyLevel(ToStructureKx& model, const HierarchyLevel& level, ReadLog& log);
/// The model's entities, the children of each level of the hierarchy before those of the next, and the others last,
/// each group in the model's order but for an element derived from another, which comes after it. Where children of
/// two levels could be listed by one parent, the first level's are, whichever the file declares first.
std::vector<ToEntityKx*> InHierarchyOrder(const ToStructureKx& model);
/// Does so for tests, measurements, units under test, equipment and sequences.
void LinkTestHierarchy(ToStructureKx& model, ReadLog& log);
struct NamingChild {
    const ToInstKx* child;
    /// Where it names the parent.
    int32_t attribute;
};
/// The children that name `parent` as theirs, in the order in which `LinkTestHierarchy` would append them to its
/// list `list`; none where that is no list of the hierarchy.
std::vector<NamingChild> ChildrenNaming(const ToInstKx& parent, WideView list);

} // namespace Kestrix::atf
