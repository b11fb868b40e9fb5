#pragma once

#include "qkt/StringBase.h"

#include <functional>
#include <vector>

namespace ATFX {

using ov::StringBase;

/// The old content of `path`, kept at `aside` until the commit.
struct SetAsideFile {
    StringBase path;
    StringBase aside;
};

/// The file steps of one copy or rename, taken back in reverse order unless the whole operation is committed, so that
/// a failure leaves every file as it was. A file that a step replaces or removes is set aside under a free name
/// beside it until the commit removes it. (A `platform::ReplacementSet` writes new content; this moves and copies
/// files that exist.)
///
/// The steps throw `platform::SystemError`. Taking them back is done as far as it can be, and throws nothing.
class FileTransaction {
public:
    FileTransaction() = default;
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;
    ~FileTransaction();

    /// Copies `from` to `to`, or beside `to` while that name is taken. Answers where the copy lies; a copy that does
    /// not lie at `to` yet gets there by `Move`.
    StringBase Copy(const StringBase& from, const StringBase& to);
    /// Renames `from` to `to`, setting aside what `to` holds.
    void Move(const StringBase& from, const StringBase& to);
    /// Takes the file away at once; it is deleted by the commit.
    void Remove(const StringBase& path);

    /// Keeps every step and deletes what was set aside, the latest first. When the first of these cannot be deleted,
    /// nothing is kept: it throws a `platform::SystemError` that names the path of that file, and every step is
    /// taken back. Else it answers what could not be deleted, which stays where it was set aside.
    std::vector<SetAsideFile> Commit();

private:
    /// Keeps the file under a second name beside it, where the system has them; answers whether it did.
    bool KeepByLink(const StringBase& path);
    void SetAside(const StringBase& path);
    void Take(const std::function<void()>& step, std::function<void()> undo);

    std::vector<std::function<void()>> undo_;
    std::vector<SetAsideFile> setAside_;
};

} // namespace ATFX
