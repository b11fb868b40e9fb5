#pragma once

#include "model/Structure.h"
#include "plugin/DriverOptions.h"
#include "plugin/Vocabulary.h"

/// A host's own model may lack what ASAM ODS readers expect of a file. These add it.
namespace PLUGIN {

/// For ATFX and ATF files: gives every application element an id and, if the options ask for it, adds the missing
/// elements for the environment, units and quantities, which turns `adjustData` on.
void adjustModelToBase(ToStructureKx& store, DriverOptions& options);

/// With `adjustData`: makes the environment instance, and completes the local columns. Answers the environment instance
/// it made, or null, for `withdrawAdjustData`.
ToInstKx* writeAdjustData(ToStructureKx& store, const DriverOptions& options);

/// After a save that failed: deletes the environment instance that `writeAdjustData` made, with the tests' references
/// to it, so that a later save makes it anew for every test there is then.
void withdrawAdjustData(ToInstKx* environment);

/// The first entity derived from the base element, or null.
ToEntityKx* FindFirstSubtype(ToStructureKx& store, const StringBase& baseName);

} // namespace PLUGIN
