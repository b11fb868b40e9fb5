#include "atfx/XAtf.h"

#include "atfx/ComponentDeclarations.h"
#include "atfx/ComponentLoader.h"
#include "atfx/InstanceReader.h"
#include "atfx/ModelReader.h"
#include "atfx/Names.h"
#include "atfx/SchemaCreator.h"
#include "model/Structure.h"
#include "platform/FileSystem.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

namespace ATFX {
namespace {

/// The log may be writing to this very file, and would go on with one that has no name.
ILog& withoutOldLog(ILog& log, const StringBase& path)
{
    log.Close();
    ov::platform::TryRemoveFile(path + u".log");
    return log;
}

} // namespace

XAtf::XAtf(ToStructureKx& model, const StringBase& path, const ImportOptions& options, ILog& log)
    : context_(model, withoutOldLog(log, path), path, options)
{
    if (!options.prettyPrint)
        return;
    log.Stream(Kestrix::Logging::kLevelDetail)
        << "----------------- Rewrite the file pretty printed -------------------------\n";
    rewritePrettyPrinted(path, log);
}

bool XAtf::readModel(const StringBase& schemaPath, bool validate)
{
    try {
        const DOMElement* root = parseRoot(schemaPath, validate);
        return root && readApplicationModel(context_, *root);
    } catch (cErrCodeKx code) {
        throw readFailure(code) << "Error(" << static_cast<int32_t>(code) << ") in data section!";
    }
}

void XAtf::createValidationSchema(const StringBase& templatePath, const StringBase& instanceSchemaPath)
{
    const SchemaCreator creator(context_.model, instanceSchemaPath, templatePath, context_.log,
                                context_.escapeSpecialChars);
}

bool XAtf::readInstanceData(const StringBase& instanceSchemaPath, bool validate)
{
    const DOMElement* root = parseRoot(instanceSchemaPath, validate);
    if (!root)
        return false;
    ComponentTable components;
    readInstances(context_, domHelper::childElementByName(root, tag::kInstanceData), components);
    document_.reset();

    if (context_.options.readExternalComponents)
        attachExternalComponents(context_, components);
    loadBinaryComponents(context_.fullPath, components, context_.log);
    return true;
}

const DOMElement* XAtf::parseRoot(const StringBase& schemaPath, bool validate)
{
    if (validate) {
        document_.reset();
        document_ = parseWithSchema(context_.fullPath, schemaPath, context_.log);
    } else if (!document_) {
        document_ = parseDocument(context_.fullPath, context_.log);
    }

    const DOMElement* root = domHelper::childElementByName(document_.get(), tag::kAtfxFile);
    if (!root)
        context_.log.Error() << "No ATF-XML file!\n";
    return root;
}

} // namespace ATFX
