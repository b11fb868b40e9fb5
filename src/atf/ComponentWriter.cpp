/*
 * Moves column values out of the text into raw files and writes references to them in their place.
 * `WriteAtfFilesSection` has to run first: it picks the sequences, writes one file for each number
 * type and records in `places_` where each sequence begins. `WriteComponentReference` then looks a
 * sequence up there and uses its entry up. A sequence without an entry is left for the caller to
 * write as text.
 */
#include "atf/ComponentWriter.h"

#include "atf/Columns.h"
#include "atf/Spelling.h"
#include "atf/TokenValues.h"
#include "atf/TypeNames.h"
#include "instances/Instance.h"
#include "model/BaseNames.h"
#include "model/Structure.h"
#include "qkt/Format.h"
#include "qkt/osdep/Path.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace Kestrix::atf {

using namespace ov::platform;

// The extension ends the file name and also names the component: R32 gives a file ending in ".R32"
// that is declared as CO_R32.
struct ComponentKind {
    std::string_view extension;
    DataTypeCode type;
};

namespace {

constexpr ComponentKind kKinds[] = {
    {"R32", DataTypeCode::Float},
    {"R64", DataTypeCode::Double},
    {"I32", DataTypeCode::Long},
    {"I16", DataTypeCode::Short},
};

constexpr int32_t kValuesPerWrite = 1 << 15;

/// In the order in which the text names them, so that a file saved again lays its values out alike.
using Sequences = std::vector<const ToInstKx*>;

Sequences SequencesWithoutGaps(const ToStructureKx& model)
{
    Sequences sequences;
    std::unordered_set<const ToInstKx*> seen;
    for (const ToInstKx* column : AllColumns(model)) {
        const ToInstKx* sequence = SequenceToWrite(*column);
        const int32_t count = sequence ? sequence->GetValueCount(names::kValues) : 0;
        // Raw values have no mark for an undefined position, so all must be defined. A column
        // without a sequence has count 0 and stops at the first test, before the pointer is used.
        // A sequence shared by several columns is taken once.
        if (count > 0 && sequence->GetDefinedCount(names::kValues) == count && seen.insert(sequence).second)
            sequences.push_back(sequence);
    }
    return sequences;
}

Sequences OfKind(const ComponentKind& kind, const ToStructureKx& model, const Sequences& wanted)
{
    const ToEntityKx* entity = model.FindEntityByName(SequenceNameFromType(kind.type));
    Sequences sequences;
    std::ranges::copy_if(wanted, std::back_inserter(sequences),
                         [&](const ToInstKx* sequence) { return entity && sequence->IsOfEntity(entity); });
    return sequences;
}

} // namespace

std::optional<FileHandle> TryToAdd(ReplacementSet& files, PathView path)
{
    try {
        return files.Add(path).file();
    } catch (const SystemError& error) {
        // Going on as text would cost digits and hide the fault.
        if (error.IsDeviceFault())
            throw;
        return std::nullopt;
    }
}

void ComponentWriter::WriteAtfFilesSection(BufferedWriter& out, const ToStructureKx& model, PathView path,
                                           ReplacementSet& files)
{
    const Sequences wanted = SequencesWithoutGaps(model);
    const auto parts = ov::SplitPath(path);
    std::string declarations;
    for (const ComponentKind& kind : kKinds) {
        const Sequences sequences = OfKind(kind, model, wanted);
        const StringBase name = StringBase::Concat(parts.name, u".") + kind.extension;
        const std::string quoted = '"' + EscapeAtfString(name) + '"';
        // The name must come back unchanged when its quoted form is read, or the declaration would
        // lead to another file. This is tested before the file is added, so a name that fails
        // leaves no file behind and its sequences stay in the text.
        if (sequences.empty() || StringBase(StringValue(quoted)).view() != name.view())
            continue;
        if (const std::optional<FileHandle> file = TryToAdd(files, StringBase::Concat(parts.folder(), name))) {
            WriteComponentFile(*file, kind, sequences);
            ov::AppendFormat(declarations, " COMPONENT CO_%s = %s;\n", kind.extension, quoted);
        }
    }
    // The declarations are gathered first, because a file that cannot be created must not be
    // declared, and without any the section is left out.
    if (!declarations.empty())
        out.WriteText("\nFILES\n" + declarations + "ENDFILES;\n\n");
}

void ComponentWriter::WriteComponentFile(FileHandle file, const ComponentKind& kind,
                                         const std::vector<const ToInstKx*>& sequences)
{
    const size_t valueSize = DataTypeElementSize(kind.type);
    std::vector<std::byte> block(kValuesPerWrite * valueSize);
    BufferedWriter out(file);
    for (const ToInstKx* sequence : sequences) {
        const int32_t count = sequence->GetValueCount(names::kValues);
        // The size before the values are written is the byte at which this sequence begins: 0 for
        // the first, and 8000 after one of 1000 doubles. The pointer to the kind stays valid
        // because the kinds come from the static table `kKinds`.
        places_.emplace(sequence, Place{&kind, count, out.size()});
        for (int32_t done = 0; done < count;) {
            // The block buffer bounds the memory used: 70000 values go out as 32768, 32768 and
            // 4464.
            const int32_t part = std::min(count - done, kValuesPerWrite);
            ThrowIfFailed(sequence->GetValues(names::kValues, done + 1, part, block.data(), kind.type));
            out.Write(block.data(), part * valueSize);
            done += part;
        }
    }
    out.Flush();
}

bool ComponentWriter::WriteComponentReference(BufferedWriter& out, const ToInstKx& sequence)
{
    // Taking the entry out, rather than just finding it, is what makes a second request for the
    // same sequence answer false.
    const auto entry = places_.extract(&sequence);
    if (!entry)
        return false;
    const auto [kind, count, offset] = entry.mapped();
    // The values lie back to back, so each is a block of its own, as long as one value. For
    // doubles that begin at 8000, `BLOCKSIZE` is 8 and the third value lies at 8000 + 2 * 8 =
    // 8016.
    out.WriteText(ov::Format("COMPONENT CO_%s\n  ,%s %d\n  ,INIOFFSET %I64d\n  ,BLOCKSIZE %d\n  ,VALPERBLOCK 1\n"
                             "  ,VALOFFSETS 0\n ENDCOMPONENT",
                             kind->extension, ComponentTypeName(kind->type), count, offset,
                             DataTypeElementSize(kind->type))
                      .view());
    return true;
}

} // namespace Kestrix::atf
