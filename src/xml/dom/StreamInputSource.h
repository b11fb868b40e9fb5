/*
 * Connects a file stream's reader to the Xerces parsers: the parser asks the input source for a
 * stream, then pulls bytes from it until a read returns none.
 */
#pragma once

#include "util/file/IFileIO_Stream.h"

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/BinInputStream.hpp>

namespace ov::xml {

using StreamReaderPtr = IntrusivePtr<util::file::IFileIO_Stream_Read>;

/// Feeds a parser from a stream's reader. A failed read leaves the parser as a `Kestrix::ToIntMsgKx`.
class ReadBinInputStream : public xercesc::BinInputStream {
public:
    explicit ReadBinInputStream(StreamReaderPtr reader) : reader_(std::move(reader)) {}

    XMLFilePos curPos() const override { return position_; }
    XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override;
    const XMLCh* getContentType() const override { return nullptr; }

private:
    XMLFilePos position_ = 0;
    StreamReaderPtr reader_;
};

class StreamInputSource : public xercesc::InputSource {
public:
    explicit StreamInputSource(StreamReaderPtr reader)
        : InputSource(u"parse from IFileIO_Stream_Read"), reader_(std::move(reader))
    {}

    // Xerces deletes the stream it gets here. A second stream would share the same reader but
    // count its position from 0 again.
    xercesc::BinInputStream* makeStream() const override { return new ReadBinInputStream(reader_); }

private:
    StreamReaderPtr reader_;
};

} // namespace ov::xml
