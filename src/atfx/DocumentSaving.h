#pragma once

#include "atfx/DomHelper.h"
#include "platform/File.h"

namespace ATFX {

/// Indents the document, which changes it, and writes it in UTF-8 with CR LF. Texts stay exactly as they are, blank
/// ones too, which Xerces-C's own pretty printer would drop. Throws `SystemError` or `ToIntMsgKx`.
void writeDocument(DOMDocument& document, ov::platform::FileHandle file);

/// The same, in place of the file at `path`, which any failure leaves as it was.
void saveDocument(DOMDocument& document, ov::WideView path);

} // namespace ATFX
