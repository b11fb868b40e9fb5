#pragma once

#include "qkt/StringBase.h"

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

namespace ov::util::xml {

/// A file read through our own layer, so that Xerces-C never takes its path for a URL.
class FileSource : public xercesc::InputSource {
public:
    explicit FileSource(const StringBase& path) : InputSource(path.c_str()), path_(path) {}

    /// Null when the file cannot be opened, which the parser reports.
    xercesc::BinInputStream* makeStream() const override;

private:
    StringBase path_;
};

/// Answers every request for another file. Only a schema that asks for a schema by its bare name gets one, from the
/// folder given here; to everything else the file cannot be opened.
class SchemaFolderResolver : public xercesc::XMLEntityResolver {
public:
    void SetSchemaFolder(WideView folder) { folder_ = folder; }
    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* request) override;

private:
    StringBase folder_;
};

} // namespace ov::util::xml
