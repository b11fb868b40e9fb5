#pragma once

#include "qkt/TextCompare.h"

namespace Kestrix::atf {

/// The files that a `FILES` section declares. A name may be declared more than once.
class ComponentTable {
public:
    /// File names follow the folder of the file that the ATF file's name leads to.
    explicit ComponentTable(ov::WideView atfPath);

    void Declare(const ov::StringBase& name, ov::WideView fileName);
    /// Ends the section; nothing can be included before.
    void Close() { closed_ = true; }

    /// The path of the first declaration of this name, in any case, whose file exists; or null.
    const ov::StringBase* FindComponent(ov::WideView name) const;
    /// The path of the first declaration of exactly this name; or null.
    const ov::StringBase* FindInclude(ov::WideView name) const;

private:
    ov::StringBase PathOf(ov::WideView fileName) const;

    ov::StringBase atfPath_;
    ov::qkt::NoCaseMap<ov::StringBase> components_;
    ov::qkt::OrdinalMap<ov::StringBase> includes_;
    bool closed_ = false;
};

/// Whether the path names a regular file that we may read.
bool CanBeRead(ov::WideView path);

} // namespace Kestrix::atf
