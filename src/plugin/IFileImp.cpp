#include "plugin/IFileImp.h"

#include "platform/SystemError.h"
#include "plugin/FileOperationError.h"
#include "plugin/FileOperations.h"

#include <exception>
#include <utility>

namespace ATFX {

using Kestrix::QueryResult;

/// The host catches `ToIntMsgKx` and nothing else.
template <class Operation, class... Paths>
auto IFileImp::Run(Operation operation, const Paths&... paths)
{
    if (!xerces_.Acquire())
        FailFileOperation(u"The XML library cannot be initialised.");
    try {
        return operation(paths...);
    } catch (const Kestrix::ToIntMsgKx&) {
        throw;
    } catch (const ov::platform::SystemError& error) {
        // A question about a file that has no answer ends the operation: the file may well be there.
        if (!error.path().empty())
            FailFileOperation(u"Unable to look at '" + StringBase(ov::WideView(error.path())) + u"' (" +
                              StringBase(ov::WideView(error.text())) + u").");
        FailFileOperation(ov::WideView(error.text()));
    } catch (const std::exception& error) {
        FailFileOperation(StringBase(error.what()));
    } catch (...) {
        FailFileOperation(u"Unhandled exception occured!");
    }
}

QueryResult IFileImp::QueryInterface(const Kestrix::InterfaceId& id, void** object)
{
    if (id != IFile::kId) {
        *object = nullptr;
        return QueryResult::NoInterface;
    }
    AddRef();
    *object = static_cast<IFile*>(this);
    return QueryResult::Ok;
}

void IFileImp::Delete(const StringBase& path)
{
    Run(DeleteDataFile, path);
}

void IFileImp::Move(const StringBase& source, const StringBase& target)
{
    Rename(source, target);
}

void IFileImp::Copy(const StringBase& source, const StringBase& target)
{
    // An empty path would resolve to the working folder.
    if (target.empty())
        FailFileOperation(u"The target has no name. The copy was not performed.");
    Run(CopyDataFile, source, target);
}

void IFileImp::Rename(const StringBase& source, const StringBase& target)
{
    if (target.empty())
        FailFileOperation(u"The target has no name. The rename was not performed.");
    Run(RenameDataFile, source, target);
}

void IFileImp::GetComponentFiles(const StringBase& path, ov::StringBaseVector& files)
{
    // Kept until the end, since the path may be one of its elements.
    const ov::StringBaseVector previous = std::exchange(files, {});
    files = Run(ListDataFile, path);
}

bool IFileImp::IsWritable(const StringBase& path)
{
    return Run(IsDataFileWritable, path);
}

} // namespace ATFX
