/*
 * Fills the store with the base model that `space` selects: a built-in one, whose version is
 * either given or fixed, or one read from an EXPRESS file.
 */
#include "model/BaseModelBuilder.h"
#include "model/NameMapCache.h"
#include "model/Structure.h"
#include "plugin/hosttypes/DataModelUri.h"
#include "qkt/LeadingInteger.h"

namespace Kestrix {

constexpr int32_t kHostDataModelVersion = 26;

void ToIModelImpKx::SetBaseModel(const StringBase& space, const StringBase& version)
{
    CheckWritable();
    ToStructureKx& store = GetStructure();
    if (space == u"ASAM") {
        ToBaseModelBuilderKx(ov::qkt::Atoi(version.view())).BuildAsamBaseModel(&store);
    } else if (space == kHostDataModelUri) {
        ToBaseModelBuilderKx(kHostDataModelVersion).BuildAsamBaseModel(&store);
    } else if (space == u"EXP") {
        // The result is held back so that the cache is cleared before a failure throws; even a
        // failed read may have changed the store.
        const cErrCodeKx result = store.ReadExpressFileWithLog(version, false, u"");
        GetNameMapCache().ClearNameMapCache();
        ThrowIfFailed(result);
    } else {
        throw cErrCodeKx::UnknownBaseModel;
    }
}

} // namespace Kestrix
