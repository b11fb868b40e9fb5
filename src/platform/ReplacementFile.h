#pragma once

#include "platform/File.h"
#include "platform/FileSystem.h"

#include <list>
#include <string>
#include <vector>

namespace ov::platform {

/// The new content of a file, written beside it. The old file stays untouched until `Commit` succeeds, and a
/// replacement that is not committed leaves nothing behind. Every failure throws `SystemError`.
///
/// The target need not exist. One that does keeps its permissions. A symbolic link at the target's name stays and the
/// file behind it is replaced, unless `links` keeps it: then the link itself is replaced. A link that leads to a file
/// of another extension is refused (see `DocumentPath`), as is any other target that is read-only, no regular file or
/// locked by a writer.
class ReplacementFile {
public:
    explicit ReplacementFile(PathView target, Links links = Links::Follow);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    /// Open for reading and writing, and empty at first.
    FileHandle file() const noexcept { return file_; }
    /// For a writer that opens its file by name. It must write in place, and close before the commit.
    const std::u16string& temporaryPath() const noexcept { return temporary_; }
    /// The name that the commit replaces, links resolved as far as they are followed.
    const std::u16string& targetPath() const noexcept { return target_; }

    /// Syncs, closes and renames over the target. Flush any buffer first. There is only one attempt. Where its
    /// failure cannot be taken back completely, the `SystemError` says where the files are. After a complete
    /// replacement, answers a sentence for permissions that could not be carried over, for a caller with a log.
    std::vector<std::u16string> Commit();

private:
    friend class ReplacementSet;

    void Finish();
    void KeepOldFile();
    void Install();
    void NoteLostPermissions(std::vector<std::u16string>& notices) const;
    void Conclude() noexcept;
    /// Answers what stays where it should not, as sentences for a failure; nothing when all is as before.
    std::string Discard() noexcept;

    std::u16string target_;
    std::u16string temporary_;
    // Native paths, so that undoing needs no memory.
    std::string nativeFolder_;
    std::string nativeTarget_;
    std::string nativeTemporary_;
    std::string nativeBackup_;
    File file_;
    bool targetChanged_ = false;
    bool permissionsKept_ = true;
};

/// A document and its component files, replaced all or not at all: when any step of `Commit` fails, every old file
/// is back and no temporary is left. The old files are kept until every new one is in place, and the save is complete
/// once the first of them is deleted; one that cannot be deleted after that stays as a second name beside its file.
///
/// A save through a link at the document's name writes the file that it leads to, and its components beside that
/// file, so that the document never parts from them; a link there that leads to a file of another extension is
/// refused. A link at a component's name is replaced, never written through: what it leads to may be another
/// document's.
class ReplacementSet {
public:
    /// Add the document first: the first file is the last to be replaced. A component named beside the document, as
    /// the document's name gives it, goes beside the file that this name leads to. The reference lives as long as
    /// the set.
    ReplacementFile& Add(PathView target);
    /// The file that the document's name leads to, once the document is added. Its components are named after it,
    /// so that a save through a link never lands on a component of the document that bears the link's name.
    const std::u16string& documentPath() const { return files_.back().targetPath(); }
    /// Where a failure cannot be taken back completely, the `SystemError` says where the files are. After a complete
    /// save, answers a sentence for each thing that went amiss, for a caller with a log: an old file that could not
    /// be deleted and stays as a second name beside its file, or permissions that could not be carried over.
    std::vector<std::u16string> Commit();

private:
    std::list<ReplacementFile> files_;
    /// The folder of the document as named, and the one that it resolves to; both with a final separator.
    std::u16string namedFolder_;
    std::u16string realFolder_;
};

} // namespace ov::platform
