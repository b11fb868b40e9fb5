/*
 * Reads a document in two stages, first its model and then its instances, through one `XAtf` that
 * carries the state between them. A schema for the instances can be made only in between, because
 * it describes the model that was just read.
 */
#include "atfx/Import.h"

#include "atfx/XAtf.h"
#include "platform/FileSystem.h"
#include "plugin/hosttypes/Status.h"
#include "plugin/logging/Log.h"

namespace ATFX {
namespace {

void announce(ILog& log, const char* stage)
{
    log.Stream(Kestrix::Logging::kLevelDetail) << "----------------- " << stage << " -------------------------\n";
}

/// The path of the schema; empty when it could not be made, as in a folder that cannot be written.
StringBase generateInstanceSchema(XAtf& reader, const StringBase& path, ILog& log)
{
    announce(log, "Validate the file using the schema");
    StringBase schemaPath = path + u".xsd";
    try {
        reader.createValidationSchema(reader.options().templatePath, schemaPath);
        return schemaPath;
    } catch (const ToIntMsgKx& failure) {
        // A schema that fails with a status does not end the import: the empty path tells the
        // caller that there is none, and the instances are still read.
        log.Error() << "Errors occurred during validation: " << failure.GetMessage() << "\n";
        return {};
    }
}

} // namespace

void importAtfxFile(ToStructureKx& model, const StringBase& path, const ImportOptions& options, ILog& log)
{
    XAtf reader(model, path, options, log);

    announce(log, "Read the Model");
    if (!reader.readModel(options.schemaPath, options.validateDocument))
        throw readFailure(cErrCodeKx::Failed) << "No ATF-XML file!";

    const StringBase instanceSchemaPath = options.validate ? generateInstanceSchema(reader, path, log) : StringBase();

    announce(log, "Read Instance Data");
    reader.readInstanceData(instanceSchemaPath, options.validate && options.validateDocument);

    // The path is also empty when `validate` is off, so only a schema made by this call is
    // removed.
    if (options.deleteSchema && !instanceSchemaPath.empty())
        ov::platform::TryRemoveFile(instanceSchemaPath);
}

} // namespace ATFX
