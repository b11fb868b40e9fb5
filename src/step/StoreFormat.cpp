/*
 * Adapts the free functions that read and write schemas and physical files to the virtual
 * interface a store is given, and hands their error codes back unchanged.
 */
#include "step/StoreFormat.h"

#include "step/Reader.h"
#include "step/Writer.h"

namespace Kestrix::step {
namespace {

class StepFormat final : public IStepFormat {
public:
    cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, bool log) const override
    {
        // The qualifier is needed: without it the name would find the members of this class, not
        // the free function.
        return step::ReadExpressFile(store, path, log);
    }
    cErrCodeKx ReadExpressFile(ToStructureKx& store, WideView path, ov::util::parse::ParseLog* log) const override
    {
        return step::ReadExpressFile(store, path, log);
    }
    cErrCodeKx ReadStepFile(ToStructureKx& store, std::FILE* stream, bool log) const override
    {
        return step::ReadStepFile(&store, stream, log);
    }
    cErrCodeKx WriteExpressSchema(ToStructureKx& store, WideView path, uint32_t) const override
    {
        return step::WriteExpressSchema(store, path);
    }
    cErrCodeKx WriteStepFile(ToStructureKx& store, WideView path, uint32_t) const override
    {
        return step::WriteStepFile(store, path, {});
    }
};

} // namespace

const IStepFormat& StoreFormat()
{
    // A constant without state, so one object can serve all stores.
    static constexpr StepFormat format;
    return format;
}

} // namespace Kestrix::step
