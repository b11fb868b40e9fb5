#pragma once

#include "qkt/TextCompare.h"

#include <string>
#include <vector>

namespace Kestrix {
class ToEntityKx;
class ToInstKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::atf {

/// The names under which a store's entities and attributes are written: their aliases, escaped. One that cannot be
/// spelled throws. The store's name maps must not change while this lives.
class OutputNames {
public:
    explicit OutputNames(const ToStructureKx& model);

    const std::string& AtfOutputEntityName(const ToEntityKx& entity);
    /// One for each attribute, in their order.
    std::vector<std::string> AtfOutputAttributeNames(const ToEntityKx& entity) const;

    /// The entity's first name map, or null.
    ToInstKx* FindNameMapByEntityName(const ToEntityKx& entity) const;
    /// For the name maps of older schemas, which know clones of an application entity. 0 and null without them.
    int32_t GetLevelOfClones(const ToEntityKx& entity) const;
    ToEntityKx* FindNameMapByApplEntityName(const ToEntityKx& entity) const;

private:
    std::vector<ToInstKx*> nameMaps_;
    ov::qkt::NoCaseMap<ToInstKx*> firstMaps_;
    ov::qkt::NoCaseMap<ov::StringBase> entityAliases_;
    std::unordered_map<const ToEntityKx*, std::string> entityNames_;
};

} // namespace Kestrix::atf
