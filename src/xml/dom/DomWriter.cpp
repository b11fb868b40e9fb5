#include "xml/dom/DomWriter.h"

#include "platform/Utf8.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"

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

/// In an XML 1.1 document, the characters that only a reference can carry: the restricted ones, and the line ends
/// that a parse would read as a line feed. A carriage return is always written as a reference.
constexpr bool NeedsReferenceInXml11(char16_t character)
{
    return (character < u' ' && character != u'\t' && character != u'\n') || (character >= 0x7F && character <= 0x9F) ||
           character == 0x2028;
}

/// Holds no character that XML cannot carry at all, not even as a reference.
bool IsXmlText(std::u16string_view text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit == 0 || unit == 0xFFFE || unit == 0xFFFF || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF && (++at == text.size() || text[at] < 0xDC00 || text[at] > 0xDFFF))
            return false;
    }
    return true;
}

enum class Place { Text, Attribute };

/// UTF-8 with the escapes of the serializer, and a reference for each character of `NeedsReferenceInXml11`. An
/// attribute keeps its tabs and line feeds as references too, as the serializer writes them, since a parse would read
/// them as blanks. Call `flush` at the end.
class EscapingWriter {
public:
    explicit EscapingWriter(xercesc::XMLFormatTarget& target) : target_(target) {}

    void raw(std::string_view bytes)
    {
        bytes_ += bytes;
        if (bytes_.size() >= kBlock)
            flush();
    }

    void escaped(std::u16string_view text, Place place)
    {
        size_t plain = 0;
        for (size_t at = 0; at < text.size(); ++at) {
            const std::string escape = EscapeOf(text[at], place);
            if (escape.empty())
                continue;
            raw(platform::ToUtf8(text.substr(plain, at - plain)));
            raw(escape);
            plain = at + 1;
        }
        raw(platform::ToUtf8(text.substr(plain)));
    }

    void flush()
    {
        target_.writeChars(reinterpret_cast<const XMLByte*>(bytes_.data()), bytes_.size(), nullptr);
        bytes_.clear();
    }

private:
    static constexpr size_t kBlock = 16384;

    /// Empty where the character stands for itself.
    static std::string EscapeOf(char16_t character, Place place)
    {
        switch (character) {
        case u'&':
            return "&amp;";
        case u'<':
            return "&lt;";
        case u'>':
            return place == Place::Text ? "&gt;" : "";
        case u'"':
            return place == Place::Attribute ? "&quot;" : "";
        case u'\t':
        case u'\n':
            return place == Place::Attribute ? Reference(character) : "";
        default:
            return NeedsReferenceInXml11(character) ? Reference(character) : "";
        }
    }

    /// As the serializer spells it: "&#xD;".
    static std::string Reference(char16_t character)
    {
        return std::string(ov::Format("&#x%X;", static_cast<uint32_t>(character)).view());
    }

    xercesc::XMLFormatTarget& target_;
    std::string bytes_;
};

bool IsXml11(const xercesc::DOMNode& node)
{
    const xercesc::DOMDocument* document = node.getNodeType() == xercesc::DOMNode::DOCUMENT_NODE
                                               ? static_cast<const xercesc::DOMDocument*>(&node)
                                               : node.getOwnerDocument();
    return document && document->getXmlVersion() && std::u16string_view(document->getXmlVersion()) == u"1.1";
}

/// Writes some nodes straight to an UTF-8 target, past the serializer, and leaves every other node to it:
/// - texts that need neither escapes nor transcoding, which spares the serializer's character-by-character checks on
///   long lists of numbers;
/// - in an XML 1.1 document, texts and attributes that hold characters which only a reference can carry there. The
///   serializer refuses most of them, and writes the line ends as they are, which the next parse reads as line feeds.
class DirectWriter final : public xercesc::DOMLSSerializerFilter {
public:
    DirectWriter(xercesc::XMLFormatTarget& target, bool xml11) : target_(target), xml11_(xml11) {}

    FilterAction acceptNode(const xercesc::DOMNode* node) const override
    {
        if (node->getNodeType() == xercesc::DOMNode::ATTRIBUTE_NODE) {
            const auto& attribute = static_cast<const xercesc::DOMAttr&>(*node);
            const std::u16string_view value = attribute.getValue();
            if (!needsReferences(value))
                return FILTER_ACCEPT;
            EscapingWriter writer(target_);
            writer.raw(" " + platform::ToUtf8(attribute.getName()) + "=\"");
            writer.escaped(value, Place::Attribute);
            writer.raw("\"");
            writer.flush();
            return FILTER_REJECT;
        }

        const auto& data = static_cast<const xercesc::DOMCharacterData&>(*node);
        const std::u16string_view text(data.getData(), data.getLength());
        if (isPlain(text)) {
            writePlain(text);
            return FILTER_REJECT;
        }
        if (!needsReferences(text))
            return FILTER_ACCEPT;
        EscapingWriter writer(target_);
        writer.escaped(text, Place::Text);
        writer.flush();
        return FILTER_REJECT;
    }

    ShowType getWhatToShow() const override { return xml11_ ? SHOW_TEXT | SHOW_ATTRIBUTE : SHOW_TEXT; }

private:
    bool needsReferences(std::u16string_view text) const
    {
        return xml11_ && std::ranges::any_of(text, NeedsReferenceInXml11) && IsXmlText(text);
    }

    void writePlain(std::u16string_view text) const
    {
        std::array<XMLByte, 16384> bytes;
        for (size_t at = 0; at < text.size(); at += bytes.size()) {
            const std::u16string_view part = text.substr(at, bytes.size());
            std::ranges::transform(part, bytes.begin(), [](char16_t character) { return XMLByte(character); });
            target_.writeChars(bytes.data(), part.size(), nullptr);
        }
    }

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
    bool xml11_;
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
    DirectWriter direct(target, IsXml11(node));
    if (IsUtf8(encoding) && !options.prettyPrint)
        writer->setFilter(&direct);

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
