#pragma once

#include "atfx/XAtf.h"

#include <memory>

namespace ATFX {

/// Reads one file, step by step, into a store of its own. The log must outlive it.
class XAtfLib {
public:
    /// The options about validation play no part: each step is told its schema.
    XAtfLib(const StringBase& fileName, const ImportOptions& options, ILog& log);
    ~XAtfLib();

    bool readModel(const StringBase& schemaPath, bool validate);
    /// Works once, after `readModel`. A failure is logged and not thrown.
    bool readInstanceData(const StringBase& instanceSchemaPath, bool validate);

    const StringBase& fileName() const { return fileName_; }
    const StringBase& timeFormat() const { return reader_.options().timeFormat; }
    ToStructureKx& kernel() const { return *kernel_; }

private:
    StringBase fileName_;
    ILog& log_;
    std::unique_ptr<ToStructureKx> kernel_;
    XAtf reader_;
    bool modelRead_ = false;
    bool instanceDataRead_ = false;
};

/// With a final separator.
StringBase tempFolder();
inline DOMElement* firstElementChildOf(const DOMDocument* document)
{
    return domHelper::documentElement(document);
}

} // namespace ATFX
