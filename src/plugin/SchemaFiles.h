#pragma once

#include "qkt/StringBase.h"

#include <optional>

namespace PLUGIN {

struct SchemaPaths {
    ov::StringBase fileSchema;
    ov::StringBase schemaTemplate;
};

/// Writes the library's three XML schemas into the folder, or without one into a private folder of the user. Files
/// that are there already stay. One that cannot be written is left out, for validation to report.
SchemaPaths ensureSchemaFiles(const std::optional<ov::StringBase>& folder);

} // namespace PLUGIN
