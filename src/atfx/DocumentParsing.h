#pragma once

#include "atfx/Vocabulary.h"
#include "util/xml/Parse.h"

/// From a file to its tree. Whatever the parser reports is logged, and makes the parse fail with a `ToIntMsgKx`.
namespace ATFX {

using ov::util::xml::DocumentPtr;

/// Never null.
DocumentPtr parseDocument(const StringBase& path, ILog& log);
/// A document that is not valid only gets a warning, and is parsed again without the schema. Never null.
DocumentPtr parseWithSchema(const StringBase& path, const StringBase& schemaPath, ILog& log);

/// Replaces the file by its indented form. Any failure leaves it as it was, and is not passed on.
void rewritePrettyPrinted(const StringBase& path, ILog& log) noexcept;

} // namespace ATFX
