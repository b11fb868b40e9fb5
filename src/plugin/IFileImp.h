#pragma once

#include "plugin/hosttypes/FileInterface.h"
#include "qkt/RefCounted.h"
#include "util/xml/XercesShare.h"

namespace ATFX {

using ov::StringBase;

/// Made with `new` and one reference. It needs no driver, and works before the library has been initialised.
class IFileImp final : public ov::qkt::RefCounted<Kestrix::plugin::IFile> {
public:
    /// Serves `IFile` alone, not even `IUnknown`.
    Kestrix::QueryResult QueryInterface(const Kestrix::InterfaceId& id, void** object) override;

    void Delete(const StringBase& path) override;
    void Move(const StringBase& source, const StringBase& target) override;
    void Copy(const StringBase& source, const StringBase& target) override;
    void Rename(const StringBase& source, const StringBase& target) override;
    void GetComponentFiles(const StringBase& path, ov::StringBaseVector& files) override;
    bool IsWritable(const StringBase& path) override;

private:
    ~IFileImp() override = default;

    template <class Operation, class... Paths>
    auto Run(Operation operation, const Paths&... paths);

    ov::util::xml::XercesShare xerces_;
};

} // namespace ATFX
