#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"

#include <cstdio>

namespace ov::util::parse {
class ParseLog;
}

namespace Kestrix {

class ToStructureKx;

/// How a store reaches the EXPRESS and ISO 10303-21 readers and writers, which live above it.
/// With `log`, a read reports to the store's reader log.
class IStepFormat {
public:
    virtual cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, bool log) const = 0;
    /// The same, reporting to a log of the caller's, if any, and to no file of its own.
    virtual cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, ov::util::parse::ParseLog* log) const = 0;
    virtual cErrCodeKx ReadStepFile(ToStructureKx& store, std::FILE* stream, bool log) const = 0;
    virtual cErrCodeKx WriteExpressSchema(ToStructureKx& store, WideView path, uint32_t flags) const = 0;
    virtual cErrCodeKx WriteStepFile(ToStructureKx& store, WideView path, uint32_t flags) const = 0;

protected:
    ~IStepFormat() = default;
};

} // namespace Kestrix
