#pragma once

#include "atfx/Import.h"
#include "atfx/XmlAttribute.h"
#include "qkt/TextCompare.h"

namespace ATFX {

/// What the stages of one read share. The store and the log must outlive it.
struct ReadContext {
    /// Throws a `ToIntMsgKx` when the path cannot be made absolute.
    ReadContext(ToStructureKx& store, ILog& readLog, WideView path, ImportOptions importOptions);

    StringBase unescapeName(WideView name) const;
    /// The name that a child element holds, unescaped.
    StringBase childName(const DOMElement* parent, const XMLCh* childTag) const;
    /// A relative name starts at the folder of the file that the document's name leads to.
    StringBase makeComponentPathAbsolute(WideView fileName) const;

    ToStructureKx& model;
    ILog& log;
    const ImportOptions options;
    const StringBase fullPath;
    const XmlAttribute valueText;

    // From the head of the document.
    bool escapeSpecialChars = false;
    /// The absolute path of each identifier in the `files` section.
    ov::qkt::NoCaseMap<StringBase> componentFiles;
};

/// The start of a failure's message, in the form that hosts know: "Xatf(line): ERROR(code): ".
ToIntMsgKx readFailure(cErrCodeKx code, int32_t line = __builtin_LINE());

} // namespace ATFX
