// A zip archive, or a plain file that may be taken for one. What is read from it must survive being zipped again.

#include "fuzz/support/Target.h"
#include "util/file/ZipStream.h"

#include <cstdlib>

namespace fuzz {
namespace {

using namespace ov::util::file;

constexpr char kEntry[] = "header.xml";

std::string Read(const StringBase& path)
{
    const auto stream = createZipStream(path, kEntry, true, ContainerMode::Detect);
    stream->open(true);
    const auto reader = stream->getReader(0);
    std::string content;
    char piece[1000];
    while (const uint64_t count = reader->read(sizeof piece, piece))
        content.append(piece, count);
    return content;
}

void Write(const StringBase& path, std::string_view content)
{
    const auto stream = createZipStream(path, kEntry, false, ContainerMode::Zip);
    stream->open(false);
    const auto writer = stream->getWriter(0);
    writer->write(content.size(), content.data());
    writer->finish();
}

} // namespace

void Run(std::string_view input)
{
    const Workspace workspace;
    std::string content;
    try {
        content = Read(workspace.Write(u"data.zip", input));
    } catch (const Exception&) {
        return;
    }
    const StringBase copy = workspace.Path(u"copy.zip");
    Write(copy, content);
    if (Read(copy) != content)
        std::abort();
}

} // namespace fuzz
