#include "xml/dom/DomWriter.h"

#include "plugin/hosttypes/Status.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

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

/// Writes the texts that need neither escapes nor transcoding straight to an UTF-8 target, which spares the
/// serializer's character-by-character checks on long lists of numbers. Any other text is left to the serializer.
class PlainTextWriter final : public xercesc::DOMLSSerializerFilter {
public:
    explicit PlainTextWriter(xercesc::XMLFormatTarget& target) : target_(target) {}

    FilterAction acceptNode(const xercesc::DOMNode* node) const override
    {
        const auto& data = static_cast<const xercesc::DOMCharacterData&>(*node);
        const std::u16string_view text(data.getData(), data.getLength());
        if (!isPlain(text))
            return FILTER_ACCEPT;
        std::array<XMLByte, 16384> bytes;
        for (size_t at = 0; at < text.size(); at += bytes.size()) {
            const std::u16string_view part = text.substr(at, bytes.size());
            std::ranges::transform(part, bytes.begin(), [](char16_t character) { return XMLByte(character); });
            target_.writeChars(bytes.data(), part.size(), nullptr);
        }
        return FILTER_REJECT;
    }

    ShowType getWhatToShow() const override { return SHOW_TEXT; }

private:
    /// Printable ASCII, less what a text or an attribute may have to escape.
    static bool isPlain(std::u16string_view text)
    {
        constexpr size_t kBlock = 64;
        for (size_t at = 0; at < text.size(); at += kBlock) {
            bool plain = true;
            for (const char16_t character : text.substr(at, kBlock))
                plain &= character < 0x80 && (kPlain[character >> 6] >> (character & 63) & 1) != 0;
            if (!plain)
                return false;
        }
        return true;
    }

    /// A bit a character below 0x80.
    static constexpr std::array<uint64_t, 2> kPlain = [] {
        std::array<uint64_t, 2> bits{};
        for (char16_t character = u' '; character <= u'~'; ++character) {
            if (std::u16string_view(u"&<>\"'").find(character) == std::u16string_view::npos)
                bits[character >> 6] |= uint64_t{1} << (character & 63);
        }
        return bits;
    }();

    xercesc::XMLFormatTarget& target_;
};

bool IsUtf8(const XMLCh* encoding)
{
    return xercesc::XMLString::compareIString(encoding, u"UTF-8") == 0;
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
    // Pretty printing looks at the texts it writes to place its line ends.
    PlainTextWriter plainTexts(target);
    if (IsUtf8(encoding) && !options.prettyPrint)
        writer->setFilter(&plainTexts);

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
