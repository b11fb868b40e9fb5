/*
 * Puts the schemas held as built-in resources on disk and returns the paths of two of them. A
 * system error while writing one file does not stop the others.
 */
#include "plugin/SchemaFiles.h"

#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"
#include "platform/Temporary.h"
#include "qkt/osdep/Path.h"
#include "resources/Resources.h"

namespace PLUGIN {
namespace {

using ov::StringBase;

StringBase EnsureResourceFile(ov::WideView folder, std::string_view name)
{
    StringBase path = ov::JoinPath(folder, StringBase(name));
    try {
        // Only existence is tested, so a file with different content is kept too.
        if (!ov::platform::Exists(path)) {
            // Another process may be reading the folder, so the file appears whole or not at all.
            ov::platform::ReplacementFile target(path);
            const std::string_view content = resources::Find(name);
            target.file().Write(content.data(), content.size());
            target.Commit();
        }
    } catch (const ov::platform::SystemError&) {
    }
    // The path is returned even when writing failed, so it may name a file that does not exist.
    return path;
}

} // namespace

SchemaPaths ensureSchemaFiles(const std::optional<StringBase>& folder)
{
    try {
        const StringBase target = folder ? *folder : StringBase(ov::platform::PrivateTemporaryFolder(u"tvpAtf"));
        // Its path is not part of the result; the file only has to lie beside the other two.
        EnsureResourceFile(target, "ASAM_HDTypes.xsd");
        return {EnsureResourceFile(target, "Schema12.xsd"), EnsureResourceFile(target, "Schema_Template.xsd")};
    } catch (const ov::platform::SystemError&) {
        // Reached when no private folder can be had, for example; both paths are then empty.
        return {};
    }
}

} // namespace PLUGIN
