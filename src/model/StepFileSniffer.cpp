/*
 * Reads a file in blocks, joins them into lines and looks for three marks in order: the opening,
 * the schema name and the closing. `awaited_` holds the mark to come, and the file is valid once
 * none is left.
 */
#include "model/StepFileSniffer.h"

#include "platform/File.h"

#include <string>

namespace Kestrix {
namespace {

/// A longer line is examined in pieces.
constexpr size_t kMaxLineLength = 1023;
constexpr size_t kBlockSize = 64 * size_t{1024};
constexpr size_t kAbsent = std::string_view::npos;

} // namespace

StepFileSniffer::StepFileSniffer(WideView path)
{
    try {
        ReadLines(path);
    } catch (const ov::platform::SystemError&) {
        // An error may strike after some marks were found; going back to the start makes the file
        // invalid.
        awaited_ = Mark::Start;
    }
}

void StepFileSniffer::ReadLines(WideView path)
{
    const ov::platform::File file(path);
    std::string block(kBlockSize, '\0');
    std::string line;
    for (size_t count = 0; !IsValid() && (count = file.Read(block.data(), block.size())) != 0;) {
        for (std::string_view rest(block.data(), count); !rest.empty();) {
            // Takes no more than the line has room for: 1000 characters leave 23. A full line is
            // cleared at once, so there is always room and `rest` shrinks.
            std::string_view piece = rest.substr(0, kMaxLineLength - line.size());
            if (const size_t end = piece.find('\n'); end != kAbsent)
                piece = piece.substr(0, end + 1);
            line += piece;
            rest.remove_prefix(piece.size());
            if (line.back() == '\n' || line.size() == kMaxLineLength) {
                Examine(line);
                line.clear();
            }
        }
    }
    // The last line may lack a line break.
    Examine(line);
}

void StepFileSniffer::Examine(std::string_view line)
{
    // One line advances by one mark at most.
    if (awaited_ == Mark::Start && line.find("ISO-10303-21") != kAbsent) {
        awaited_ = Mark::Schema;
    } else if (awaited_ == Mark::Schema) {
        // Without `FILE_SCHEMA` the inner search gives `npos`, from which the outer one finds
        // nothing. In `FILE_SCHEMA(('ABC'))` the quotes are at 13 and 17, which leaves 3
        // characters.
        const size_t open = line.find('\'', line.find("FILE_SCHEMA"));
        const size_t close = open == kAbsent ? kAbsent : line.find('\'', open + 1);
        if (close == kAbsent)
            return;
        schemaName_ = StringBase(line.substr(open + 1, close - open - 1));
        awaited_ = Mark::End;
    } else if (awaited_ == Mark::End && line.find("END-ISO-10303-21") != kAbsent) {
        awaited_ = Mark::None;
    }
}

cErrCodeKx GetStepSchemaName(WideView path, StringBase& schema)
{
    const StepFileSniffer sniffer(path);
    // On failure `schema` keeps its old value.
    if (!sniffer.IsValid())
        return cErrCodeKx::FileOperationFailed;
    schema = sniffer.GetSchemaName();
    return cErrCodeKx::Ok;
}

} // namespace Kestrix
