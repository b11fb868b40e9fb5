#pragma once

#include "qkt/StringBase.h"

#include <xercesc/sax/HandlerBase.hpp>

namespace ov::util::xml {

/// A SAX document handler that notes the name of the element last started.
class FileReader : public xercesc::HandlerBase {
public:
    void startElement(const XMLCh* name, xercesc::AttributeList& attributes) override;

    bool found() const { return found_; }
    const StringBase& name() const { return name_; }

private:
    bool found_ = false;
    StringBase name_;
};

/// The name of the file's first element, read no further than needed; empty when the file is missing or is not XML.
StringBase ProbeRootElement(const StringBase& path);

} // namespace ov::util::xml
