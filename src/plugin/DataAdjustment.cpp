/*
 * Completes a store before it is saved: adds an environment instance that the tests refer to, and
 * tidies the local columns. The pointer that writeAdjustData answers is the one to hand to
 * withdrawAdjustData if the save fails; it is null when nothing was made, and then there is
 * nothing to withdraw.
 */
#include "plugin/Adjustment.h"

#include "instances/Instance.h"

namespace PLUGIN {
namespace {

ToInstKx* AddEnvironmentInstance(ToStructureKx& store, const StringBase& baseModelVersion)
{
    ToEntityKx* element = FindFirstSubtype(store, u"aoenvironment");
    // An environment that is there already is left alone and not answered, so a withdrawal cannot
    // delete an instance that this call did not make.
    ToInstKx* environment = element && element->instances().empty() ? element->CreateInstance() : nullptr;
    if (!environment)
        return nullptr;
    environment->SetLongLongValue(u"id", 1);
    environment->SetStringValue(u"name", u"Environment");
    environment->SetStringValue(u"base_model_version", baseModelVersion);

    const ToEntityKx* test = FindFirstSubtype(store, u"aotest");
    if (!test || !test->HasAttribute(u"environment"))
        return environment;
    for (const auto& instance : test->instances()) {
        // The link is entered at both ends, in the test and in the environment's list.
        instance->SetReferenceValue(u"environment", environment);
        environment->AddReferenceValue(u"tests", instance.get());
    }
    return environment;
}

void CompleteLocalColumns(ToStructureKx& store)
{
    const ToEntityKx* element = FindFirstSubtype(store, u"aolocalcolumn");
    if (!element || !element->HasAttribute(u"flags") || !element->HasAttribute(u"global_flag"))
        return;
    for (const auto& column : element->instances()) {
        // Flags for the single values take precedence: where a column has both kinds, the global
        // flag is emptied.
        if (column->GetValueCount(u"flags") > 0 && column->GetValueCount(u"global_flag") > 0)
            column->SetChannelLength(u"global_flag", 0);
        const ToInstKx* quantity = column->Value<ToInstKx*>(u"measurement_quantity").value_or(nullptr);
        // A column without a quantity, or whose quantity has no name, keeps its own name.
        if (const auto name = quantity ? quantity->Value<StringBase>(u"name") : std::nullopt)
            column->SetStringValue(u"name", *name);
    }
}

} // namespace

ToInstKx* writeAdjustData(ToStructureKx& store, const DriverOptions& options)
{
    if (!options.adjustData)
        return nullptr;
    ToInstKx* const environment = AddEnvironmentInstance(store, options.baseModelVersion);
    CompleteLocalColumns(store);
    return environment;
}

void withdrawAdjustData(ToInstKx* environment)
{
    if (environment)
        environment->GetEntity().DeleteInstanceAndReferences(environment);
}

} // namespace PLUGIN
