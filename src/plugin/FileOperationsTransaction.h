#pragma once

#include "qkt/StringBase.h"

#include <functional>
#include <map>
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
/// No step, forward or back, replaces or deletes the only name of any content. Where the system refuses a step of the
/// way back, the steps that would land on a name still taken are refused too, and `Rollback` says where the files
/// are. The steps throw `platform::SystemError`.
class FileTransaction {
public:
    FileTransaction() = default;
    FileTransaction(const FileTransaction&) = delete;
    FileTransaction& operator=(const FileTransaction&) = delete;
    /// Rolls back what is neither committed nor rolled back.
    ~FileTransaction();

    /// Copies `from` to `to`, or beside `to` while that name is taken. Answers where the copy lies; a copy that does
    /// not lie at `to` yet gets there by `Move`.
    StringBase Copy(const StringBase& from, const StringBase& to);
    /// Renames `from` to `to`, setting aside what `to` holds.
    void Move(const StringBase& from, const StringBase& to);
    /// Takes the file away at once; it is deleted by the commit.
    void Remove(const StringBase& path);

    /// Keeps every step and deletes what was set aside, the latest first. When the first of these cannot be deleted,
    /// nothing is kept: it throws a `platform::SystemError` that names the path of that file, and the steps are left
    /// for `Rollback`. Else it answers what could not be deleted, which stays where it was set aside.
    std::vector<SetAsideFile> Commit();
    /// Takes back every step, the latest first, and throws nothing. Answers one line for each file that is not back
    /// where it was ("'<where>' holds …"), or nothing when all of them are.
    StringBase Rollback() noexcept;
    /// A sentence for each file that could not be given the permissions of its original; it is complete all the same.
    const std::vector<StringBase>& notices() const noexcept { return notices_; }

private:
    /// The step that takes one back, and what is where when it fails.
    struct Undo {
        std::function<void()> step;
        StringBase place;
        StringBase content;
    };

    /// Keeps the file under a second name beside it, where the system has them; answers whether it did.
    bool KeepByLink(const StringBase& path);
    void SetAside(const StringBase& path);
    void Take(const std::function<void()>& step, Undo undo);
    void KeepPermissions(bool kept, const StringBase& from, const StringBase& to);
    /// The file whose content `path` holds: the original of a copy, else `path` itself.
    StringBase ContentOrigin(const StringBase& path) const;
    /// What a file that this transaction may have made holds, for a message.
    StringBase ContentOf(const StringBase& path) const;

    std::vector<Undo> undo_;
    std::vector<SetAsideFile> setAside_;
    /// From each copy to its original.
    std::map<StringBase, StringBase> copies_;
    std::vector<StringBase> notices_;
};

} // namespace ATFX
