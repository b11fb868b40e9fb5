/*
 * Answers for one namespace by filtering the whole model or by passing the call on to it. The
 * counts and positions come from lists that are rebuilt on every call, so they follow changes in
 * the model without any state here. Calls that take an entity's name qualify it first, so the
 * model sees the full name.
 */
#include "model/NamespaceImp.h"

#include "model/InterfaceSupport.h"
#include "plugin/hosttypes/EntityInterface.h"

namespace Kestrix {
namespace {

// The pointer to member lets one walk serve entities and enumerations. Model order is kept: if the
// members at 0 and 2 belong to `space` and the one at 1 does not, they become positions 0 and 1.
// `memberAt` must not answer null below `count`.
template <class Member>
std::vector<Member*> MembersOf(const IModelNamespaceKx* space, IModelKx& model, int32_t count,
                               Member* (IModelKx::*memberAt)(int32_t))
{
    std::vector<Member*> members;
    for (int32_t position = 0; position < count; ++position) {
        // Compares the namespace object, not the prefix in the name.
        if (Member* member = (model.*memberAt)(position); member->GetNamespace() == space)
            members.push_back(member);
    }
    return members;
}

template <class Member>
Member* At(const std::vector<Member*>& members, int32_t position)
{
    // The cast turns a negative position into a huge one, so a single comparison rejects both
    // ends. An empty list rejects every position.
    if (static_cast<size_t>(position) >= members.size())
        throw cErrCodeKx::OutOfRange;
    return members[position];
}

} // namespace

QueryResult ToIModelNamespaceImpKx::QueryInterface(const InterfaceId& id, void** object)
{
    return AnswerQuery<IModelNamespaceKx>(*this, id, object);
}

std::vector<IEntityKx*> ToIModelNamespaceImpKx::Entities() const
{
    return MembersOf(this, *model_, model_->GetEntityCount(), &IModelKx::GetEntityAt);
}

std::vector<IEnumKx*> ToIModelNamespaceImpKx::Enumerations() const
{
    return MembersOf(this, *model_, model_->GetEnumCount(), &IModelKx::GetEnumAt);
}

int32_t ToIModelNamespaceImpKx::GetEntityCount()
{
    return static_cast<int32_t>(Entities().size());
}

IEntityKx* ToIModelNamespaceImpKx::GetEntityAt(int32_t position)
{
    // Walks the whole model for a single member, so a loop over all positions takes quadratic
    // time.
    return At(Entities(), position);
}

int32_t ToIModelNamespaceImpKx::GetEnumCount()
{
    return static_cast<int32_t>(Enumerations().size());
}

IEnumKx* ToIModelNamespaceImpKx::GetEnumAt(int32_t position)
{
    return At(Enumerations(), position);
}

IEntityKx* ToIModelNamespaceImpKx::CreateEntity(const StringBase& name, const StringBase& baseName, DeriveMode mode)
{
    // `this` goes along so that the entity can be told apart later as one of this namespace.
    return model_->CreateEntityIn(Qualified(name), baseName, mode, this);
}

IEntityKx* ToIModelNamespaceImpKx::CreateEntityFromBase(const StringBase& name, IEntityKx* base, DeriveMode mode)
{
    // Precedes the null test, so the check is made for a null base too.
    model_->CheckWritable();
    return base ? CreateEntity(name, base->GetName(), mode) : nullptr;
}

StringBase ToIModelNamespaceImpKx::GetAttributeName(const StringBase& entityName, const StringBase& alias)
{
    return model_->GetAttributeName(Qualified(entityName), alias);
}

StringBase ToIModelNamespaceImpKx::GetAttributeAlias(const StringBase& entityName, const StringBase& internalName)
{
    return model_->GetAttributeAlias(Qualified(entityName), internalName);
}

void ToIModelNamespaceImpKx::SetBaseModel(const StringBase& space, const StringBase& version)
{
    model_->SetBaseModel(space, version);
}

IModelNamespaceKx* ToIModelNamespaceImpKx::CreateNamespace(const StringBase& prefix, const StringBase& uri)
{
    // The prefix is passed on as it is: a namespace made through another one is not nested in it.
    return model_->CreateNamespace(prefix, uri);
}

IModelNamespaceKx* ToIModelNamespaceImpKx::GetNamespaceByPrefix(const StringBase& prefix)
{
    return model_->GetNamespaceByPrefix(prefix);
}

IModelNamespaceKx* ToIModelNamespaceImpKx::FindNamespaceByPrefix(const StringBase& prefix)
{
    return model_->FindNamespaceByPrefix(prefix);
}

} // namespace Kestrix
