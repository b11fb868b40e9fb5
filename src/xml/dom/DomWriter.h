#pragma once

#include "qkt/StringBase.h"

#include <xercesc/dom/DOMErrorHandler.hpp>
#include <xercesc/dom/DOMImplementation.hpp>
#include <xercesc/dom/DOMNode.hpp>
#include <xercesc/framework/XMLFormatter.hpp>

namespace ov::xml::dom {

struct WriteOptions {
    bool prettyPrint = false;
    /// Null for the registry's.
    xercesc::DOMImplementation* implementation = nullptr;
    /// Hears why a node cannot be written. May be null.
    xercesc::DOMErrorHandler* errorHandler = nullptr;
};

/// Serialises a node with line feeds as line ends, and flushes the target. A carriage return in a text or an
/// attribute becomes "&#xD;", so that it survives the next parse. Throws `Kestrix::ToIntMsgKx` unless all of the node
/// was written; what the target throws passes through.
void writeNode(const xercesc::DOMNode& node, const XMLCh* encoding, xercesc::XMLFormatTarget& target,
               const WriteOptions& options);

StringBase writeToString(const xercesc::DOMNode& node, const WriteOptions& options = {});

} // namespace ov::xml::dom
