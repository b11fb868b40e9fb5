#include "plugin/Relocation.h"

#include "platform/FileSystem.h"
#include "platform/Temporary.h"
#include "plugin/FileOperationError.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"
#include "qkt/TextTools.h"
#include "qkt/osdep/Path.h"

#include <set>
#include <unordered_set>
#include <variant>

namespace ATFX {
namespace {

namespace platform = ov::platform;
using ov::SplitPath;
using ov::qkt::EqualsNoCase;
using ov::qkt::NoCaseEqual;
using ov::qkt::NoCaseHash;
using ov::qkt::osdep::PathParts;

StringBase NewName(WideView name, const PathParts& source, const PathParts& target)
{
    if (EqualsNoCase(name, source.name))
        return target.name;
    if (!source.name.empty() && name.find(source.name) != WideView::npos)
        return ov::qkt::ReplaceAllCopy(name, source.name, target.name);
    if (platform::IsSameFile(source.folder(), target.folder()))
        FailFileOperation(u"Copying a file to same folder is impossible, because it is not clear how to rename the "
                          u"binary component (qpz) files!");
    return name;
}

NameMap BuildNameMap(const Relocation& plan)
{
    const std::vector<StringBase> components = ReadComponentPaths(plan.sourceName);
    // As the host names them: a link at either name leads to a file of the format that its name chooses.
    if (!EqualsNoCase(SplitPath(plan.sourceName).extension, SplitPath(plan.targetName).extension))
        FailFileOperation(u"You cannot give the copied file a different file extension than the original file.");
    const PathParts source = SplitPath(plan.sourceHeader);
    const PathParts target = SplitPath(plan.targetHeader);

    NameMap names;
    for (const StringBase& component : components) {
        const PathParts parts = SplitPath(component);
        names.emplace(component, StringBase(target.folder()) + NewName(parts.name, source, target) + parts.extension);
    }
    return names;
}

/// Equal for all names of one file, whether or not it exists yet.
using FileKey = std::variant<platform::FileIdentity, std::u16string>;
using FileKeys = std::set<FileKey>;

FileKey KeyOf(WideView path)
{
    if (const auto status = platform::StatusOf(path))
        return status->identity;
    return platform::RealPath(path);
}

bool IsTaken(WideView path)
{
    return platform::StatusOf(path, platform::Links::Keep).has_value();
}

FileKeys SourceFiles(const Relocation& plan)
{
    FileKeys sources{KeyOf(plan.sourceHeader)};
    for (const auto& [from, to] : plan.components)
        sources.insert(KeyOf(from));
    return sources;
}

/// What the operation has a say about: its own files, the target header and the components that the target's
/// present document names. Every other file at a new path belongs to someone else.
FileKeys OwnFiles(const Relocation& plan, FileKeys sources)
{
    sources.insert(KeyOf(plan.targetHeader));
    if (platform::IsRegularFile(plan.targetHeader))
        for (const StringBase& component : ReadComponentPaths(plan.targetHeader))
            sources.insert(KeyOf(component));
    return sources;
}

/// "<name>_2<extension>", "<name>_3<extension>" and so on: the first that no file has and that no other new file
/// takes in any letter case, so that the set stays whole on a system that ignores case.
StringBase FreeName(WideView path, const std::unordered_set<StringBase, NoCaseHash, NoCaseEqual>& planned)
{
    const PathParts parts = SplitPath(path);
    for (uint32_t number = 2;; ++number) {
        StringBase candidate =
            StringBase(parts.folder()) + parts.name + u"_" + ov::qkt::Format(u"%u", number) + parts.extension;
        if (!planned.contains(candidate) && !IsTaken(candidate))
            return candidate;
    }
}

/// A new component that would land on a file of another owner takes a free name instead; the header names it.
void AvoidOtherFiles(Relocation& plan, const FileKeys& own)
{
    std::unordered_set<StringBase, NoCaseHash, NoCaseEqual> planned{plan.targetHeader, plan.temporaryHeader};
    for (const auto& [from, to] : plan.components)
        planned.insert(to);
    for (auto& [from, to] : plan.components)
        if (IsTaken(to) && !own.contains(KeyOf(to))) {
            to = FreeName(to, planned);
            planned.insert(to);
        }
}

/// "<target>~", unless a file has that name already or it is too long for a name.
StringBase TemporaryName(const StringBase& targetHeader)
{
    StringBase name = targetHeader + u"~";
    return platform::FitsInFolder(name) && !IsTaken(name)
               ? name
               : StringBase(WideView(platform::UnusedVariantOf(targetHeader)));
}

void CheckNothingIsOverwritten(const Relocation& plan, const FileKeys& sources)
{
    std::map<FileKey, FileKey> sourceOfTarget;
    const auto check = [&](const FileKey& source, const StringBase& to) {
        const FileKey target = KeyOf(to);
        const bool takenByAnother = sourceOfTarget.emplace(target, source).first->second != source;
        if (takenByAnother || (target != source && sources.contains(target)))
            FailFileOperation(u"Writing '" + to + u"' would overwrite another of the files. Nothing was changed.");
    };
    check(KeyOf(plan.sourceHeader), plan.targetHeader);
    // The temporary header gets new content, so it must not be the source header either.
    check(std::u16string(), plan.temporaryHeader);
    for (const auto& [from, to] : plan.components)
        check(KeyOf(from), to);
}

} // namespace

Relocation PlanRelocation(const DataFile& source, const DataFile& target)
{
    Relocation plan;
    plan.sourceName = source.name;
    plan.sourceHeader = source.header;
    plan.targetName = target.name;
    plan.targetHeader = target.header;
    plan.components = BuildNameMap(plan);
    plan.temporaryHeader = TemporaryName(plan.targetHeader);
    const FileKeys sources = SourceFiles(plan);
    AvoidOtherFiles(plan, OwnFiles(plan, sources));
    CheckNothingIsOverwritten(plan, sources);
    return plan;
}

} // namespace ATFX
