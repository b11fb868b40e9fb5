// An ATFX document with its component files, which the file operations then move and delete.

#include "fuzz/support/Target.h"

namespace fuzz {
namespace {

using Kestrix::plugin::IFile;

ov::IntrusivePtr<IFile> FileOperations()
{
    void* object = nullptr;
    LinkedPlugin().QueryInterface(nullptr, IFile::kId, &object, nullptr);
    return ov::IntrusivePtr<IFile>::Adopt(static_cast<IFile*>(object));
}

} // namespace

void Run(std::string_view input)
{
    const Workspace workspace;
    const StringBase path = workspace.Unpack(u"data.atfx", input);
    LoadReadAndSave(workspace, path, input.size());

    const StringBase renamed = workspace.Path(u"renamed.atfx");
    const bool moved = Attempt([&] { FileOperations()->Rename(path, renamed); });
    Attempt([&] { FileOperations()->Delete(moved ? renamed : path); });
}

} // namespace fuzz
