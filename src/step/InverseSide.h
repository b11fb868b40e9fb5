#pragma once

namespace Kestrix {
class ToAttributeKx;
}

namespace Kestrix::step {

/// Whether the attribute is the side of a relation that a physical file leaves out. In models from other formats both
/// sides may call themselves inverse; then only one of them is, and by preference the one that holds many.
bool IsInverseSide(const ToAttributeKx& attribute);

} // namespace Kestrix::step
