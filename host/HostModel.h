/*
 * Extends the model store with one more interface that tells the plugin its own folder. The folder
 * object is a member that passes identity and reference counting on to the model, so the two act
 * as one object.
 */
#pragma once

#include "model/Structure.h"

namespace tavhost {

/// The host's model object: an empty store that also knows the plugin's folder.
class HostModel final : public Kestrix::ToStructureKx {
public:
    // Folder only stores the reference to the model here and must not call it yet.
    explicit HostModel(ov::WideView pluginFolder) : folder_(*this, pluginFolder) {}

    Kestrix::QueryResult QueryInterface(const Kestrix::InterfaceId& id, void** object) override
    {
        if (id != Kestrix::IPluginFolderKx::kId)
            return ToStructureKx::QueryInterface(id, object);
        // The caller receives a counted reference and has to release it.
        AddRef();
        *object = static_cast<Kestrix::IPluginFolderKx*>(&folder_);
        return Kestrix::QueryResult::Ok;
    }

private:
    class Folder final : public Kestrix::IPluginFolderKx {
    public:
        Folder(IUnknown& model, ov::WideView path) : model_(model), path_(path) {}

        Kestrix::QueryResult QueryInterface(const Kestrix::InterfaceId& id, void** object) override
        {
            // Asking the folder for another interface therefore gives the model's answer.
            return model_.QueryInterface(id, object);
        }
        uint32_t AddRef() override { return model_.AddRef(); }
        uint32_t Release() override { return model_.Release(); }
        ov::StringBase GetPluginFolder() override { return path_; }

    private:
        IUnknown& model_;
        ov::StringBase path_;
    };

    Folder folder_;
};

} // namespace tavhost
