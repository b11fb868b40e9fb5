#pragma once

#include "atfx/DocumentParsing.h"
#include "atfx/ReadContext.h"

namespace ATFX {

/// The stages of reading one file, to be called in this order. The store and the log must outlive it.
class XAtf {
public:
    /// Deletes the file's old log, and pretty-prints the file if the options ask for that.
    XAtf(ToStructureKx& model, const StringBase& path, const ImportOptions& options, ILog& log);

    const StringBase& fileName() const { return context_.fullPath; }
    const ImportOptions& options() const { return context_.options; }

    /// False, after an error line, for XML that is no ATFX document.
    bool readModel(const StringBase& schemaPath, bool validate);
    /// Writes the schema of the model just read. Throws `ToIntMsgKx`.
    void createValidationSchema(const StringBase& templatePath, const StringBase& instanceSchemaPath);
    /// Also loads the component files. False, after an error line, without an `atfx_file` root.
    bool readInstanceData(const StringBase& instanceSchemaPath, bool validate);

private:
    const DOMElement* parseRoot(const StringBase& schemaPath, bool validate);

    ReadContext context_;
    /// Kept from stage to stage; only validation needs another parse.
    DocumentPtr document_;
};

} // namespace ATFX
