#pragma once

#include "platform/File.h"
#include "util/file/Exception.h"

namespace ov::util::file {

/// What random-access files and streams have in common: a named file that opens itself on first use and reports every
/// failure as an `Exception`.
class LazyFile {
public:
    LazyFile(StringBase name, bool readOnly) : name_(std::move(name)), readOnly_(readOnly) {}

    const StringBase& name() const noexcept { return name_; }
    bool readOnly() const noexcept { return readOnly_; }

    void open(bool exists);
    platform::FileHandle handle();
    void close();
    void remove();
    void flush();
    void seek(uint64_t position);
    uint64_t readSome(uint64_t count, void* buffer);
    uint64_t write(uint64_t count, const void* data);
    uint64_t size();
    void resize(uint64_t newSize);

private:
    void openHandle(platform::Creation creation);

    StringBase name_;
    bool readOnly_;
    platform::File file_;
};

} // namespace ov::util::file
