/*
 * A thin view that holds a model, a prefix and a URI, and turns calls on the namespace into calls
 * on the model. Names of entities and enumerations pass through `Qualified` on the way, while
 * creation also hands over `this`, by which the members are later picked out. Neither prefix nor
 * URI changes after construction.
 */
#pragma once

#include "model/ModelImp.h"
#include "qkt/RefCounted.h"

namespace Kestrix {

/// A store seen through one of its namespaces. The store makes it and must outlive it.
class ToIModelNamespaceImpKx final : public ov::qkt::RefCounted<IModelNamespaceKx> {
public:
    // Taking a reference rules out a null model, which is why `model_` is used everywhere without
    // a test.
    ToIModelNamespaceImpKx(ToIModelImpKx& model, WideView prefix, WideView uri)
        : model_(IntrusivePtr<ToIModelImpKx>::Share(&model)), prefix_(prefix), uri_(uri)
    {}

    QueryResult QueryInterface(const InterfaceId& id, void** object) override;
    StringBase GetPrefix() override { return prefix_; }
    StringBase GetUri() override { return uri_; }
    IModelKx* GetModel() override { return model_.get(); }

    // Only what was made through this view counts.
    int32_t GetEntityCount() override;
    // Counts from 0 among the members of this namespace, not among those of the model; any other
    // position throws `OutOfRange`.
    IEntityKx* GetEntityAt(int32_t position) override;
    int32_t GetEnumCount() override;
    IEnumKx* GetEnumAt(int32_t position) override;

    // The names of entities and enumerations gain the prefix; those of bases and attributes do not.
    IEntityKx* GetEntity(const StringBase& name) override { return model_->GetEntity(Qualified(name)); }
    // Goes by the qualified text alone, whereas the counts above go by the namespace object.
    IEntityKx* FindEntity(const StringBase& name) override { return model_->FindEntity(Qualified(name)); }
    IEntityKx* CreateEntity(const StringBase& name, const StringBase& baseName, DeriveMode mode) override;
    // Answers null for a null base.
    IEntityKx* CreateEntityFromBase(const StringBase& name, IEntityKx* base, DeriveMode mode) override;
    void DeleteEntity(const StringBase& name) override { model_->DeleteEntity(Qualified(name)); }
    IEnumKx* GetEnum(const StringBase& name) override { return model_->GetEnum(Qualified(name)); }
    // `this` marks the enumeration as a member, as in `CreateEntity`.
    IEnumKx* CreateEnum(const StringBase& name) override { return model_->CreateEnumIn(Qualified(name), this); }
    void DeleteEnum(const StringBase& name) override { model_->DeleteEnum(Qualified(name)); }
    StringBase GetAttributeName(const StringBase& entityName, const StringBase& alias) override;
    StringBase GetAttributeAlias(const StringBase& entityName, const StringBase& internalName) override;

    // These concern the whole model.
    void SetBaseModel(const StringBase& space, const StringBase& version) override;
    void AddNamespace(const StringBase& prefix, const StringBase& uri) override { model_->AddNamespace(prefix, uri); }
    IModelNamespaceKx* CreateNamespace(const StringBase& prefix, const StringBase& uri) override;
    IModelNamespaceKx* GetNamespaceByPrefix(const StringBase& prefix) override;
    IModelNamespaceKx* GetNamespaceByUri(const StringBase& uri) override { return model_->GetNamespaceByUri(uri); }
    IModelNamespaceKx* FindNamespaceByPrefix(const StringBase& prefix) override;
    IModelNamespaceKx* FindNamespaceByUri(const StringBase& uri) override { return model_->FindNamespaceByUri(uri); }
    int32_t GetNamespaceCount() override { return model_->GetNamespaceCount(); }
    // Positions are those of the model here, unlike in `GetEntityAt` and `GetEnumAt`.
    IModelNamespaceKx* GetNamespaceAt(int32_t position) override { return model_->GetNamespaceAt(position); }

private:
    // Private, so that nobody can delete a view directly or put one on the stack; its life ends
    // through the reference count.
    ~ToIModelNamespaceImpKx() override = default;
    // With the prefix `ap`, `Part` becomes `ap:Part`; with no prefix it stays `Part`. A name that
    // already has the prefix gains it again, so callers pass the bare name.
    StringBase Qualified(const StringBase& name) const { return prefix_.empty() ? name : prefix_ + u':' + name; }
    // Both lists are built afresh on each call and hold plain pointers, which keep nothing alive.
    std::vector<IEntityKx*> Entities() const;
    std::vector<IEnumKx*> Enumerations() const;

    IntrusivePtr<ToIModelImpKx> model_;
    StringBase prefix_;
    StringBase uri_;
};

} // namespace Kestrix
