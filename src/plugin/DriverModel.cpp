// The driver's loading and saving.

#include "platform/FileSystem.h"
#include "plugin/Adjustment.h"
#include "plugin/BaseModel.h"
#include "plugin/Driver.h"
#include "plugin/FilterSchema.h"
#include "plugin/HeaderElements.h"
#include "plugin/ModelFile.h"
#include "plugin/OperationFrame.h"
#include "step/Header.h"

namespace PLUGIN {

void ToDriver::HoldHostModel(IModelKx* model)
{
    if (hostModel_.get() != model)
        header_elements::Forget(this);
    hostModel_ = IntrusivePtr<IModelKx>::Share(&Require(model));
    ids_.Forget();
}

void ToDriver::takeHostModel()
{
    CopyModel(*hostModel_, store_, log_);
    Kestrix::step::ReclaimHeaderEntities(store_, header_elements::Of(*hostModel_));
    adjustModelToBase(store_, options_);
    halfReadFile_ = {};
}

ToIntMsgKx ToDriver::ReadOnce()
{
    if (!std::exchange(modelRead_, true)) {
        try {
            readResult_ = readModelFile(store_, options_, *hostModel_, log_);
        } catch (...) {
            readException_ = std::current_exception();
        }
        if (readException_ || readResult_ != cErrCodeKx::Ok)
            halfReadFile_ = options_.dataFile;
    }
    if (readException_)
        std::rethrow_exception(readException_);
    return readResult_;
}

cErrCodeKx ToDriver::LoadSchemaAlone()
{
    const bool builtIn = options_.expressFile.empty();
    if (builtIn && options_.stepSchema != kFilterSchemaName)
        return cErrCodeKx::FileOperationFailed;
    SetAsamBaseModel(store_);
    const cErrCodeKx code =
        builtIn ? buildFilterSchema(kFilterSchemaName, store_) : store_.ReadExpressFile(options_.expressFile, false);
    if (!builtIn || !Failed(code))
        CopyModel(store_, *hostModel_, log_);
    return code;
}

void ToDriver::LoadModel(IModelKx* model, LoadMode mode, ToIntMsgKx& status)
{
    if (mode != LoadMode::Read)
        return;
    RunOperation(log_, u"ModelLoad", status, [&] {
        HoldHostModel(model);
        if (!options_.modelGiven) {
            status = ReadOnce();
            if (status == cErrCodeKx::Ok) {
                CopyModel(store_, *hostModel_, log_);
                header_elements::Tell(this, *hostModel_, store_);
            }
        } else if (options_.modelSource.empty()) {
            status = LoadSchemaAlone();
        } else {
            hostModel_->SetBaseModel(options_.modelSource, u"");
            takeHostModel();
        }
    });
}

void ToDriver::SaveModel(IModelKx* model, SaveMode mode, ToIntMsgKx& status)
{
    RunOperation(log_, u"ModelSave", status, [&] {
        if (mode == SaveMode::Write) {
            if (ov::platform::IsSameFile(halfReadFile_, options_.dataFile))
                throw ToIntMsgKx(cErrCodeKx::Failed, u"A file that could not be read is not overwritten.");
            // A writer may renumber the instances.
            ids_.Forget();
            RunOperation(log_, u"Commit", status, [&] { status = writeModelFile(store_, options_, log_); });
        } else if (mode == SaveMode::TakeModel) {
            HoldHostModel(model);
            takeHostModel();
        } else {
            throw cErrCodeKx::NotSupported;
        }
    });
}

} // namespace PLUGIN
