#pragma once

#include "model/Structure.h"
#include "plugin/DriverOptions.h"
#include "plugin/Vocabulary.h"

/// A host's own model may lack what ASAM ODS readers expect of a file. These add it.
namespace PLUGIN {

/// For ATFX and ATF files: gives every application element an id and, if the options ask for it, adds the missing
/// elements for the environment, units and quantities, which turns `adjustData` on.
void adjustModelToBase(ToStructureKx& store, DriverOptions& options);

/// With `adjustData`: makes the environment instance, and completes the local columns.
void writeAdjustData(ToStructureKx& store, const DriverOptions& options);

/// The first entity derived from the base element, or null.
ToEntityKx* FindFirstSubtype(ToStructureKx& store, const StringBase& baseName);

} // namespace PLUGIN
