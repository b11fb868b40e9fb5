#pragma once

#include "qkt/StringBase.h"
#include "util/xml/Owned.h"

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/sax/ErrorHandler.hpp>

/// The way into every XML file. The caller holds a `XercesShare`.
///
/// A path is a file name, never a URL, and the file is all that is read: an external DTD is passed over, a reference to
/// an external entity is a fatal error, and so is going beyond the bounds of util/xml/Limits.h. Internal entities are
/// expanded in place, so a tree holds no entity reference nodes.
///
/// Every problem, a file that cannot be opened included, is reported to `errors`, with the path as its system
/// identifier; what `errors` throws reaches the caller. The first fatal error ends the parse. The document is then
/// null or incomplete, so ask `errors` before using it.
namespace ov::util::xml {

using DocumentPtr = Owned<xercesc::DOMDocument>;

/// Checks only that the file is well-formed. Namespaces are not processed: names keep their prefixes.
DocumentPtr ParseFile(const StringBase& path, xercesc::ErrorHandler& errors);

/// Processes namespaces and validates against the XML Schema in `schemaPath` (a plain path as well), reporting every
/// validity error. That schema may import or include files of its own folder by their bare names; schema locations in
/// the document are ignored. A schema that cannot be loaded gives a report and no document.
DocumentPtr ParseFileWithSchema(const StringBase& path, const StringBase& schemaPath, xercesc::ErrorHandler& errors);

} // namespace ov::util::xml
