#pragma once

#include "util/file/IFileIO_Stream.h"

#include <xercesc/framework/XMLFormatter.hpp>

#include <array>

namespace ov::xml::dom {

/// Gathers a serializer's many small pieces for a stream's writer. What is not flushed is not written.
class FileFormatTarget : public xercesc::XMLFormatTarget {
public:
    explicit FileFormatTarget(util::file::IFileIO_Stream_Writer& writer) : writer_(writer) {}

    void writeChars(const XMLByte* data, XMLSize_t count, xercesc::XMLFormatter* formatter) override;
    void flush() override;

private:
    util::file::IFileIO_Stream_Writer& writer_;
    std::array<XMLByte, 4096> cache_;
    size_t cached_ = 0;
};

} // namespace ov::xml::dom
