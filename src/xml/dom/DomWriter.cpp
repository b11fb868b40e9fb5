#include "xml/dom/DomWriter.h"

#include "plugin/hosttypes/Status.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>

#include <memory>

namespace ov::xml::dom {
namespace {

using Kestrix::cErrCodeKx;
using Kestrix::ToIntMsgKx;
using xercesc::XMLUni;

constexpr auto release = [](auto* object) { object->release(); };
using AutoDomWriter = std::unique_ptr<xercesc::DOMLSSerializer, decltype(release)>;
using AutoDomOutput = std::unique_ptr<xercesc::DOMLSOutput, decltype(release)>;

xercesc::DOMImplementation& ImplementationOf(const WriteOptions& options)
{
    if (options.implementation)
        return *options.implementation;
    if (auto* registered = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS"))
        return *registered;
    throw ToIntMsgKx(cErrCodeKx::FileOperationFailed, u"Unexpected error: unable to retrieve DOMImplementation.");
}

AutoDomWriter MakeWriter(xercesc::DOMImplementation& implementation, const WriteOptions& options)
{
    AutoDomWriter writer(implementation.createLSSerializer());
    if (!writer)
        throw ToIntMsgKx(cErrCodeKx::FileOperationFailed, u"Unexpected error: unable to create domwriter.");
    writer->setNewLine(u"\n");
    xercesc::DOMConfiguration& configuration = *writer->getDomConfig();
    configuration.setParameter(XMLUni::fgDOMErrorHandler, options.errorHandler);
    if (configuration.canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, options.prettyPrint))
        configuration.setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, options.prettyPrint);
    return writer;
}

} // namespace

void writeNode(const xercesc::DOMNode& node, const XMLCh* encoding, xercesc::XMLFormatTarget& target,
               const WriteOptions& options)
{
    xercesc::DOMImplementation& implementation = ImplementationOf(options);
    const AutoDomWriter writer = MakeWriter(implementation, options);
    const AutoDomOutput output(implementation.createLSOutput());
    output->setEncoding(encoding);
    output->setByteStream(&target);

    bool complete = false;
    try {
        complete = writer->write(&node, output.get());
    } catch (const xercesc::DOMException&) {
        // The serializer answers false for some nodes that XML cannot express, and throws for others.
    }
    if (!complete)
        throw ToIntMsgKx(cErrCodeKx::WriteFailed, u"The document cannot be written as XML.");
    target.flush();
}

StringBase writeToString(const xercesc::DOMNode& node, const WriteOptions& options)
{
    xercesc::MemBufFormatTarget target;
    writeNode(node, u"UTF-16", target, options);
    const WideView text(reinterpret_cast<const char16_t*>(target.getRawBuffer()), target.getLen() / sizeof(char16_t));
    return StringBase(text).ReplaceAll(u"\r", u"&#xD;");
}

} // namespace ov::xml::dom
