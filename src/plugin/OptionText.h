#pragma once

#include "qkt/StringBase.h"

#include <map>

/// Reading and writing the pieces of an option text.
namespace PLUGIN {

using ov::StringBase;
using ov::WideView;

/// Names ignore case, and the last value of a name wins. Quotes are optional and removed; nothing is un-escaped.
std::map<StringBase, StringBase> ParseAttributes(WideView attributeText);

/// Writes `&`, `<` and `>` as entities.
StringBase EscapeOptionText(WideView text);
/// Reads the five predefined entities of XML.
StringBase XmlUnescape(WideView text);

/// The content is not escaped.
StringBase MakeElement(WideView name, WideView content);

struct FilenameOption {
    StringBase path;
    bool readOnly = false;
};

/// An empty path when the text has no `filename` element.
FilenameOption ReadFilenameElement(WideView text);
StringBase MakeFilenameElement(WideView path, bool readOnly);

/// A text without any element is a bare file name and becomes a `filename` element; any other stays as it is.
StringBase WrapBareFileName(WideView text);

} // namespace PLUGIN
