#pragma once

#include "qkt/TextCompare.h"

namespace ov::util::xml {

/// Measures entities as they are declared. Xerces-C only counts expansions, whatever their size, and does not count
/// those inside the DTD at all.
class EntityLengths {
public:
    /// False when the entity is longer than `kMaxEntityLength`, or cannot be measured because it refers to one that is
    /// not declared yet.
    [[nodiscard]] bool Declare(WideView name, WideView value, bool parameterEntity);

private:
    qkt::OrdinalMap<size_t> general_{{u"amp", 1}, {u"apos", 1}, {u"gt", 1}, {u"lt", 1}, {u"quot", 1}};
    qkt::OrdinalMap<size_t> parameter_;
};

} // namespace ov::util::xml
