#include "plugin/Relocation.h"

#include "platform/FileSystem.h"
#include "plugin/FileOperationError.h"
#include "qkt/TextCompare.h"
#include "qkt/TextTools.h"
#include "qkt/osdep/Path.h"

#include <set>
#include <variant>

namespace ATFX {
namespace {

namespace platform = ov::platform;
using ov::SplitPath;
using ov::qkt::EqualsNoCase;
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

NameMap BuildNameMap(const StringBase& sourceHeader, const StringBase& targetHeader)
{
    const std::vector<StringBase> components = ReadComponentPaths(sourceHeader);
    const PathParts source = SplitPath(sourceHeader);
    const PathParts target = SplitPath(targetHeader);
    if (!EqualsNoCase(source.extension, target.extension))
        FailFileOperation(u"You cannot give the copied file a different file extension than the original file.");

    NameMap names;
    for (const StringBase& component : components) {
        const PathParts parts = SplitPath(component);
        names.emplace(component, StringBase(target.folder()) + NewName(parts.name, source, target) + parts.extension);
    }
    return names;
}

/// Equal for all names of one file, whether or not it exists yet.
using FileKey = std::variant<platform::FileIdentity, std::u16string>;

FileKey KeyOf(WideView path)
{
    if (const auto status = platform::StatusOf(path))
        return status->identity;
    return platform::RealPath(path);
}

void CheckNothingIsOverwritten(const Relocation& plan)
{
    std::set<FileKey> sources{KeyOf(plan.sourceHeader)};
    for (const auto& [from, to] : plan.components)
        sources.insert(KeyOf(from));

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

Relocation PlanRelocation(const StringBase& source, const StringBase& target)
{
    Relocation plan;
    plan.sourceHeader = ResolveRelativeTo(source);
    plan.targetHeader = ResolveRelativeTo(target);
    plan.temporaryHeader = plan.targetHeader + u"~";
    plan.components = BuildNameMap(plan.sourceHeader, plan.targetHeader);
    CheckNothingIsOverwritten(plan);
    return plan;
}

} // namespace ATFX
