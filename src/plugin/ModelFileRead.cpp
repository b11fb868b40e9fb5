#include "plugin/ModelFile.h"

#include "atf/AtfReader.h"
#include "atfx/Import.h"
#include "model/StepFileSniffer.h"
#include "model/Structure.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "plugin/BaseModel.h"
#include "plugin/FilterSchema.h"
#include "plugin/SchemaFiles.h"
#include "qkt/osdep/Path.h"
#include "util/xml/FileReader.h"

namespace PLUGIN {
namespace {

void ReadAtfx(ToStructureKx& store, const DriverOptions& options, IModelKx& hostModel, Logging::ILog& log)
{
    ATFX::ImportOptions import;
    import.validate = import.validateDocument = options.validate;
    import.timeFormat = options.timeFormat;
    import.readExternalComponents = options.readExternalComponents;
    if (options.validate && Query<IPluginFolderKx>(hostModel)) {
        const SchemaPaths paths = ensureSchemaFiles(options.xsdFolder);
        import.schemaPath = paths.fileSchema;
        import.templatePath = paths.schemaTemplate;
    }
    // The reader deletes the data file's log, which is usually ours too.
    log.Close();
    ATFX::importAtfxFile(store, options.dataFile, import, log);
    log.Flush();
}

cErrCodeKx ReadAtf(ToStructureKx& store, const DriverOptions& options)
{
    using Kestrix::atf::ReadMode;
    const StringBase readerLog = ReaderLogPath(options);
    const ReadMode mode = readerLog.empty() ? ReadMode::LinkHierarchy : ReadMode::LogAndLinkHierarchy;
    const cErrCodeKx code = Kestrix::atf::ReadAtfFile(store, options.dataFile, mode, readerLog);
    if (!Failed(code))
        Kestrix::atf::CompactReferenceLists(store);
    return code;
}

/// The readers would take a file that may not be opened for a damaged or a missing one, and the ATFX reader would
/// write a log about a file that is not there. `mustExist` where the reader would not say that there is none.
std::optional<ToIntMsgKx> WhyItCannotBeRead(const StringBase& path, bool mustExist)
{
    try {
        // The readers take `..` after the name before it, whatever that names.
        const std::u16string full = ov::platform::FullPath(path);
        const std::optional<ov::platform::FileStatus> status = ov::platform::StatusOf(full);
        if (!status && mustExist)
            return ToIntMsgKx(cErrCodeKx::Failed, u"There is no file '" + path + u"'.");
        if (status && status->kind == ov::platform::FileKind::Regular) {
            const ov::platform::File probe(full);
        }
    } catch (const ov::platform::SystemError& error) {
        if (error.IsAccessDenied())
            return ToIntMsgKx(cErrCodeKx::ReadOnly,
                              u"Unable to read '" + path + u"' (" + StringBase(WideView(error.text())) + u").");
    }
    return std::nullopt;
}

cErrCodeKx ReadSchemaFile(ToStructureKx& store, const StringBase& path)
{
    if (std::optional<ToIntMsgKx> failure = WhyItCannotBeRead(path, false))
        throw *std::move(failure);
    return store.ReadExpressFile(path, false);
}

cErrCodeKx ReadSchemaOfStepFile(ToStructureKx& store, const DriverOptions& options, const StringBase& schemaName)
{
    SetAsamBaseModel(store);
    if (!options.expressFile.empty())
        return ReadSchemaFile(store, options.expressFile);
    if (schemaName == kFilterSchemaName) {
        buildFilterSchema(schemaName, store);
        return cErrCodeKx::Ok;
    }
    const auto parts = ov::SplitPath(options.dataFile);
    return ReadSchemaFile(store, StringBase::Concat(parts.folder(), parts.name) + u".exp");
}

ToIntMsgKx ReadStep(ToStructureKx& store, const DriverOptions& options)
{
    StringBase schemaName;
    cErrCodeKx code = GetStepSchemaName(options.dataFile, schemaName);
    if (!Failed(code))
        code = ReadSchemaOfStepFile(store, options, schemaName);
    if (Failed(code))
        return ToIntMsgKx(code);
    if (store.GetSchemaName() != schemaName)
        return ToIntMsgKx(cErrCodeKx::Mismatch, u"Schema of stp file does not match the exp model!");
    const StringBase readerLog = ReaderLogPath(options);
    return ToIntMsgKx(store.ReadExpressFileWithLog(options.dataFile, !readerLog.empty(), readerLog));
}

} // namespace

ToIntMsgKx readModelFile(ToStructureKx& store, const DriverOptions& options, IModelKx& hostModel, Logging::ILog& log)
{
    const bool readAsAtfx = options.format == FileFormat::Atfx || options.format == FileFormat::Unknown;
    if (std::optional<ToIntMsgKx> failure = WhyItCannotBeRead(options.dataFile, readAsAtfx))
        return *std::move(failure);
    if (options.format == FileFormat::Step)
        return ReadStep(store, options);
    if (options.format == FileFormat::Express) {
        SetAsamBaseModel(store);
        return ToIntMsgKx(store.ReadExpressFile(options.dataFile, false));
    }
    if (options.format == FileFormat::Atf && ov::util::xml::ProbeRootElement(options.dataFile).view() != u"atfx_file")
        return ToIntMsgKx(ReadAtf(store, options));
    ReadAtfx(store, options, hostModel, log);
    return {};
}

} // namespace PLUGIN
