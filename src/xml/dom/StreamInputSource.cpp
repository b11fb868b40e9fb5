/*
 * Hands a parser's requests for bytes to the stream's reader and advances the position by what
 * each read returned.
 */
#include "xml/dom/StreamInputSource.h"

namespace ov::xml {

XMLSize_t ReadBinInputStream::readBytes(XMLByte* toFill, XMLSize_t maxToRead)
{
    try {
        const uint64_t got = reader_->read(static_cast<uint32_t>(maxToRead), toFill);
        position_ += got;
        return got;
    } catch (const util::file::Exception& error) {
        throwFileError(error);
    }
}

} // namespace ov::xml
