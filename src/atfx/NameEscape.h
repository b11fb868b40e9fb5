#pragma once

#include "qkt/StringBase.h"

/// Names of a model become XML tags, so a character that a tag cannot hold is written as "_" and two hexadecimal
/// digits. Escaping is on or off for a whole document, which says so in `escape_special_chars`.
namespace ATFX {

/// Whether this name forces its document to escape.
bool needsEscaping(ov::WideView name);

/// The name as a document spells it. Control characters other than the tab are dropped either way. In a document that
/// escapes, an underscore that would read as an escape is escaped itself: "Speed_10" becomes "Speed_5F10".
ov::StringBase escapeName(ov::WideView name, bool documentEscapes);

/// An underscore that is not followed by two hexadecimal digits stands for itself.
ov::StringBase unescapeName(ov::WideView name, bool documentEscapes);

} // namespace ATFX
