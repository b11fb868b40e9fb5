#pragma once

#include "plugin/hosttypes/Interface.h"

namespace Kestrix {
class ToStructureKx;
}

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
/// Does so for tests, measurements, units under test, equipment and sequences.
void LinkTestHierarchy(ToStructureKx& model, ReadLog& log);

} // namespace Kestrix::atf
