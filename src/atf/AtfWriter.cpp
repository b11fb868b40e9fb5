#include "atf/AtfWriter.h"

#include "atf/Columns.h"
#include "atf/ComponentWriter.h"
#include "atf/ElementWriter.h"
#include "atf/Hierarchy.h"
#include "atf/InstanceWriter.h"
#include "atf/ReadLog.h"
#include "model/Structure.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "plugin/hosttypes/Status.h"
#include "qkt/Format.h"

#include <algorithm>
#include <optional>

namespace Kestrix::atf {
namespace {

using ov::platform::BufferedWriter;
using ov::platform::ReplacementSet;

constexpr std::string_view kExporter = "Orvane ATF";

void WriteSignature(BufferedWriter& out)
{
    const std::string now = ov::platform::LocalTimeText(ov::platform::CurrentTime());
    out.WriteText(ov::Format("// Written by %s  on %s \n", kExporter, now).view());
}

void WriteAtfHeader(BufferedWriter& out)
{
    out.WriteText("ATF_FILE V1.4;\n");
    WriteSignature(out);
}

void WriteAtfFooter(BufferedWriter& out)
{
    WriteSignature(out);
    out.WriteText("ATF_END;\n");
}

const IModelNamespaceKx& BaseNamespace(const ToStructureKx& model)
{
    const ToEntityKx* any = model.FindEntityByName(u"aoany");
    if (!any || !any->space())
        throw ToIntMsgKx(cErrCodeKx::ModelChangeRefused, u"aoany entity does not live in base model namespace!");
    return *any->space();
}

/// Answers what the file leaves out, a sentence for each matter.
std::vector<std::u16string> WriteBody(BufferedWriter& out, ToStructureKx& model, const IModelNamespaceKx& baseNamespace,
                                      WideView path, const WriteOptions& options, ReplacementSet& files)
{
    const bool withInstances = options.componentMode != ComponentMode::ModelOnly;
    if (withInstances) {
        // A file names only the parent of a child, so a load lists the child there whatever the file says. What a
        // host left unlisted is listed before the save, so that the file loads as it is written.
        ReadLog unwritten;
        LinkTestHierarchy(model, unwritten);
    }
    OutputNames names(model);
    std::vector<Element> elements = PlanElements(model, baseNamespace, names, options);
    // Such a file would not load.
    if (std::ranges::none_of(elements, &Element::isDeclared))
        throw ToIntMsgKx(cErrCodeKx::WriteFailed, u"No element derives from the ASAM ODS base model.");
    if (withInstances)
        NormalizeColumns(model);

    ComponentWriter components;
    std::optional<FileIds> ids;
    if (withInstances) {
        ids.emplace(elements);
        // A relation into the base model is declared where it holds values. Where the file would hold none of them,
        // it is planned as one without, as the file read again plans it.
        const Unwritten unwritten = InstanceWriter(out, model, names, *ids, components).ReferencesNotWritten(elements);
        if (!unwritten.empty()) {
            elements = PlanElements(model, baseNamespace, names, options, unwritten);
            ids.emplace(elements);
        }
    }
    if (options.componentMode == ComponentMode::Components)
        components.WriteAtfFilesSection(out, model, path, files);
    for (const Element* element : DeclarationOrder(elements))
        WriteApplElem(out, *element, names);
    if (!withInstances)
        return {};

    InstanceWriter instances(out, model, names, *ids, components);
    for (const Element& element : elements)
        instances.WriteInstElem(element);
    return instances.Notices();
}

/// A path that its links lead nowhere, as one that goes on past a link to nothing, names no file to write; one in a
/// folder that does not exist names a file that cannot be created.
std::optional<StringBase> WhyItLeadsNowhere(WideView path)
{
    try {
        ov::platform::RealPath(path);
        return std::nullopt;
    } catch (const ov::platform::SystemError& error) {
        return ov::Format(u"Unable to write '%s': %s", path, StringBase(error.text()));
    }
}

} // namespace

cErrCodeKx WriteAtfFile(ToStructureKx& model, WideView path, const WriteOptions& options, StringBase* reason,
                        std::vector<std::u16string>* notices)
{
    const IModelNamespaceKx& baseNamespace = BaseNamespace(model);
    if (const std::optional<StringBase> nowhere = WhyItLeadsNowhere(path)) {
        if (reason)
            *reason = *nowhere;
        return cErrCodeKx::Failed;
    }
    ReplacementSet files;
    try {
        std::optional<ov::platform::FileHandle> document;
        try {
            document = files.Add(path).file();
        } catch (const ov::platform::SystemError& error) {
            if (error.IsDeviceFault())
                throw;
            if (reason)
                *reason = ov::Format(u"The file cannot be created: %s (%s)", path, StringBase(error.text()));
            return cErrCodeKx::FileOperationFailed;
        }
        BufferedWriter out(*document);
        WriteAtfHeader(out);
        std::vector<std::u16string> leftOut =
            WriteBody(out, model, baseNamespace, files.documentPath(), options, files);
        WriteAtfFooter(out);
        out.Flush();
        std::vector<std::u16string> left = files.Commit();
        if (notices) {
            notices->insert(notices->end(), leftOut.begin(), leftOut.end());
            notices->insert(notices->end(), left.begin(), left.end());
        }
        return cErrCodeKx::Ok;
    } catch (const ToIntMsgKx& status) {
        if (reason)
            *reason = status.GetMessage();
    } catch (const ov::platform::SystemError& error) {
        if (reason)
            *reason = StringBase(error.text());
    } catch (cErrCodeKx code) {
        if (reason)
            *reason = ov::Format(u"The store answered %d while the file was written.", static_cast<int32_t>(code));
    } catch (const std::bad_alloc&) {
        if (reason)
            *reason = u"There is not enough memory to write the file.";
    } catch (...) {
        if (reason)
            *reason = u"The file could not be written.";
    }
    return cErrCodeKx::CannotOpenFile;
}

} // namespace Kestrix::atf
