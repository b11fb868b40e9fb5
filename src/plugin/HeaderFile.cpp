#include "plugin/HeaderFile.h"

#include "platform/FileSystem.h"
#include "plugin/FileOperationError.h"
#include "qkt/TextCompare.h"
#include "qkt/osdep/Path.h"
#include "util/xml/Elements.h"
#include "util/xml/XercesDOMFileParser.h"
#include "xml/dom/Save.h"

#include <xercesc/dom/DOMException.hpp>
#include <xercesc/sax/SAXException.hpp>

#include <algorithm>
#include <set>

namespace ATFX {
namespace {

using namespace ov::util::xml;
using xercesc::DOMElement;

struct Messages {
    WideView noRoot;
    WideView wrongRoot;
    WideView xercesError;
};

constexpr Messages kReading{u"The XML file is missing a root element.  This is not a QPL file.",
                            u"The XML file contents are not in the QPL format.",
                            u"An unknown error occurred during file parsing: "};
constexpr Messages kRewriting{u"Rewriting failed. The file is missing a root element.  This is not a QPL file.",
                              u"Rewriting failed. The XML file contents are not in the QPL format.",
                              u"An unknown error occurred during file rewriting: "};

template <class Work>
void ReportingXercesErrors(const Messages& messages, Work work)
{
    const StringBase prefix = messages.xercesError;
    try {
        work();
    } catch (const xercesc::XMLException&) {
        FailFileOperation(prefix + u"XMLException");
    } catch (const xercesc::DOMException&) {
        FailFileOperation(prefix + u"DOMException");
    } catch (const xercesc::SAXException&) {
        FailFileOperation(prefix + u"SAXException");
    }
}

/// A `filename` element and the absolute path that it names.
struct Reference {
    DOMElement* element;
    StringBase path;
};

void AddReference(std::vector<Reference>& references, DOMElement* element, WideView document)
{
    // All of the text, as the reader takes it: a name may stand in CDATA or behind a comment.
    const StringBase name = element ? element->getTextContent() : nullptr;
    if (!name.empty())
        references.push_back({element, ComponentPath(name, document)});
}

StringBase TextOf(const xercesc::DOMNode* parent, const XMLCh* name)
{
    const DOMElement* element = FindChildElement(parent, name);
    return element ? element->getTextContent() : nullptr;
}

/// The first child element of the name in any case, as the reader finds an instance's values.
DOMElement* FindChildNoCase(const xercesc::DOMNode* parent, WideView name)
{
    for (auto child = ElementIterator::FirstChild(parent, nullptr); child.get(); child.Next())
        if (ov::qkt::EqualsNoCase(child.get()->getNodeName(), name))
            return static_cast<DOMElement*>(child.get());
    return nullptr;
}

/// Where instances of an application element name a file of their own.
struct FileAttributes {
    StringBase element;
    std::vector<StringBase> attributes;
};

/// The application elements of external components, with the attributes that name their files.
std::vector<FileAttributes> ExternalComponentFiles(const DOMElement* root)
{
    std::vector<FileAttributes> found;
    auto element = ElementIterator::FirstChild(FindChildElement(root, u"application_model"), u"application_element");
    for (; element.get(); element.Next()) {
        if (!ov::qkt::EqualsNoCase(TextOf(element.get(), u"basetype"), u"AoExternalComponent"))
            continue;
        FileAttributes files{TextOf(element.get(), u"name"), {}};
        auto attribute = ElementIterator::FirstChild(element.get(), u"application_attribute");
        for (; attribute.get(); attribute.Next()) {
            const StringBase base = TextOf(attribute.get(), u"base_attribute");
            if (ov::qkt::EqualsNoCase(base, u"filename_url") || ov::qkt::EqualsNoCase(base, u"flags_filename_url"))
                files.attributes.push_back(TextOf(attribute.get(), u"name"));
        }
        if (!files.element.empty() && !files.attributes.empty())
            found.push_back(std::move(files));
    }
    return found;
}

/// The files of the `files` section, then those that external components name.
std::vector<Reference> FindReferences(const XercesDOMParserHelper& parsed, WideView document, const Messages& messages)
{
    const DOMElement* root = GetDocumentElement(parsed);
    if (!root)
        FailFileOperation(messages.noRoot);
    if (WideView(root->getNodeName()) != u"atfx_file")
        FailFileOperation(messages.wrongRoot);

    std::vector<Reference> references;
    auto component = ElementIterator::FirstChild(FindChildElement(root, u"files"), u"component");
    for (; component.get(); component.Next())
        AddReference(references, FindChildElement(component.get(), u"filename"), document);
    const std::vector<FileAttributes> external = ExternalComponentFiles(root);
    if (external.empty())
        return references;
    auto instance = ElementIterator::FirstChild(FindChildElement(root, u"instance_data"), nullptr);
    for (; instance.get(); instance.Next()) {
        const auto named = std::ranges::find_if(external, [&](const FileAttributes& files) {
            return ov::qkt::EqualsNoCase(instance.get()->getNodeName(), files.element);
        });
        if (named != external.end())
            for (const StringBase& attribute : named->attributes)
                AddReference(references, FindChildNoCase(instance.get(), attribute), document);
    }
    return references;
}

/// A write-protected header stays so, and every header keeps every bit of its mode.
void SaveHeader(const xercesc::DOMDocument& document, const StringBase& header)
{
    const std::optional<ov::platform::FileStatus> status = ov::platform::StatusOf(header);
    const auto restore = [&] {
        try {
            if (status)
                ov::platform::SetPermissions(header, status->permissions);
        } catch (const ov::platform::SystemError& error) {
            FailFileOperation(u"Unable to give '" + header + u"' its permissions back (" +
                              StringBase(ov::WideView(error.text())) + u").");
        }
    };
    if (status && status->readOnly)
        ov::platform::SetReadOnly(header, false);
    try {
        ov::xml::dom::Save(header, {.exists = true}).write(document);
    } catch (const Kestrix::ToIntMsgKx& error) {
        restore();
        FailFileOperation(error.GetMessage());
    }
    restore();
}

} // namespace

bool PathOrder::operator()(WideView left, WideView right) const
{
    const int order = ov::qkt::CompareNoCase(left, right);
    return order != 0 ? order < 0 : left < right;
}

std::vector<StringBase> ReadComponentPaths(const StringBase& document)
{
    // The parser would only say that it failed.
    if (!ov::platform::Exists(document))
        FailFileOperation(u"There is no file '" + document + u"'.");
    if (!ov::platform::IsRegularFile(document))
        FailFileOperation(u"'" + document + u"' is a folder or a device, not a data file.");
    std::set<StringBase, PathOrder> paths;
    ReportingXercesErrors(kReading, [&] {
        for (Reference& reference : FindReferences(XercesDOMFileParser(document), document, kReading))
            paths.insert(std::move(reference.path));
    });
    return {paths.begin(), paths.end()};
}

void RewriteHeader(const StringBase& sourceDocument, const NameMap& names, const StringBase& headerCopy)
{
    if (names.empty())
        return;
    ReportingXercesErrors(kRewriting, [&] {
        const XercesDOMFileParser parsed(headerCopy);
        bool changed = false;
        for (const Reference& reference : FindReferences(parsed, sourceDocument, kRewriting)) {
            const auto entry = names.find(reference.path);
            if (entry == names.end())
                FailFileOperation(
                    u"Unexpected error: One of the renamed files is not referenced by the QPL header file.");
            const WideView name = ov::SplitPath(entry->second).fileName();
            if (WideView(reference.element->getTextContent()) != name) {
                reference.element->setTextContent(StringBase(name).c_str());
                changed = true;
            }
        }
        if (changed)
            SaveHeader(*parsed.getDocument(), headerCopy);
    });
}

StringBase ComponentPath(WideView name, WideView document)
{
    if (ov::platform::IsAbsolute(name))
        return name;
    return WideView(ov::platform::CompanionPath(document, name));
}

StringBase ResolvePath(WideView path)
{
    return WideView(ov::platform::FullPath(path));
}

} // namespace ATFX
