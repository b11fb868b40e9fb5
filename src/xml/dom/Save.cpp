/*
 * Reads a file through a stream and saves a document over it by way of a temporary file. The
 * stream is opened on first need, or in the constructor when the mode asks for it, and serves both
 * reading and the check for the container. A save drops it, so the next use opens the file anew.
 * The mode changes along the way: it can turn read-only in the constructor, and counts the file as
 * existing after a save.
 */
#include "xml/dom/Save.h"

#include "platform/ReplacementFile.h"
#include "plugin/hosttypes/Status.h"
#include "util/file/FileFunctions.h"
#include "util/file/SystemFailure.h"
#include "xml/dom/FileFormatTarget.h"

#include <xercesc/dom/DOMDocument.hpp>

namespace ov::xml::dom {

using namespace util::file;
using Kestrix::cErrCodeKx;
using Kestrix::ToIntMsgKx;

namespace {

IntrusivePtr<IFileIO_Stream> OpenStream(const StringBase& name, bool readOnly, bool exists, ContainerMode container)
{
    IntrusivePtr<IFileIO_Stream> stream = createZipStream(name, "header.xml", readOnly, container);
    stream->open(exists);
    return stream;
}

ContainerMode ContainerOf(bool compressed)
{
    return compressed ? ContainerMode::Zip : ContainerMode::Plain;
}

void WriteDocument(IFileIO_Stream& stream, const xercesc::DOMDocument& document, const WriteOptions& options)
{
    const IntrusivePtr<IFileIO_Stream_Writer> writer = stream.getWriter(0);
    FileFormatTarget target(*writer);
    writeNode(document, u"UTF-8", target, options);
    writer->finish();
}

} // namespace

Save::Save(StringBase name, SaveMode mode) : name_(std::move(name)), mode_(mode)
{
    try {
        init();
    } catch (const Exception& error) {
        throwFileError(error);
    }
}

void Save::write(const xercesc::DOMDocument& document, const WriteOptions& options)
{
    if (mode_.readOnly)
        throw ToIntMsgKx(cErrCodeKx::ReadOnly, u"'" + name_ + u"' has been opened readonly and cannot be written.");
    try {
        replaceFile(document, options);
    } catch (const Exception& error) {
        throwFileError(error);
    } catch (const platform::SystemError& error) {
        // These two are reported as a failure to open the file; other system errors count as a
        // failed write.
        if (error.IsAccessDenied() || error.IsMissing())
            throwFileError(openFailure(name_, /*readOnly=*/false, error));
        throwFileError({ErrorCode::WriteFailed, u"Writing data to file produced error!"});
    }
}

void Save::init()
{
    if (mode_.exists && isReadOnlyFile(name_))
        mode_.readOnly = true;
    if (!mode_.openNow)
        return;
    try {
        getStream();
    } catch (const Exception& error) {
        // Only an existing file that was denied for writing gets a second try. The failed open
        // left stream_ null, so getStream opens afresh.
        if (error.code() != ErrorCode::AccessDenied || mode_.readOnly || !mode_.exists)
            throw;
        mode_.readOnly = true;
        getStream();
    }
}

IFileIO_Stream& Save::getStream()
{
    if (!stream_) {
        const ContainerMode container = mode_.exists ? ContainerMode::Detect : ContainerOf(mode_.compress);
        stream_ = OpenStream(name_, mode_.readOnly, mode_.exists, container);
    }
    return *stream_;
}

ContainerMode Save::containerMode()
{
    // An existing file keeps the container it has, whatever mode_.compress says; finding out may
    // open the stream.
    return ContainerOf(mode_.exists ? isZipArchive(getStream().getReadHandle(0)) : mode_.compress);
}

void Save::replaceFile(const xercesc::DOMDocument& document, const WriteOptions& options)
{
    // Asked before the stream is dropped, since the answer may be read through it.
    const ContainerMode container = containerMode();
    // Our own lock would refuse the replacement, and the stream would go on reading the old file.
    stream_ = nullptr;

    platform::ReplacementFile replacement(name_);
    const auto stream =
        OpenStream(WideView(replacement.temporaryPath()), /*readOnly=*/false, /*exists=*/true, container);
    WriteDocument(*stream, document, options);
    stream->close();
    replacement.Commit();
    // From now on the container is detected from the file and not taken from mode_.compress.
    mode_.exists = true;
}

StreamInputSource Save::source()
{
    try {
        return StreamInputSource(getStream().getReader(0));
    } catch (const Exception& error) {
        throwFileError(error);
    }
}

} // namespace ov::xml::dom
