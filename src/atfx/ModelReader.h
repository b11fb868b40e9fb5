#pragma once

#include "atfx/ReadContext.h"

namespace ATFX {

/// Reads the head of the document into the context, and the base model and the application model into its store. False
/// without an `application_model`. A declaration that makes no sense is logged and skipped or given a default; one that
/// the store refuses is thrown as a bare `cErrCodeKx`.
bool readApplicationModel(ReadContext& context, const DOMElement& root);

} // namespace ATFX
