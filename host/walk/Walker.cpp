/*
 * Opens the plugin on files, picks the entities, instances and attributes that the walk's
 * operations act on, and writes the plugin's answers to the transcript. `Load` comes first: it
 * sets the driver and fills the element lists that the picks draw from. A pick runs from entity to
 * instance to attribute, and null stands for nothing found. The ids and deleted instances kept
 * from earlier steps feed later picks.
 */
#include "host/walk/Walker.h"

#include "platform/Utf8.h"
#include "qkt/Format.h"
#include "qkt/TextCompare.h"

#include <algorithm>

namespace tavwalk {
namespace {

std::string Utf8(WideView text)
{
    return ov::platform::ToUtf8(text);
}

} // namespace

bool IsIdAttribute(IAttributeKx& attribute)
{
    // The internal name must match exactly, the mapped name in any case, and either one is enough.
    return attribute.GetInternalNameRef() == u"id" || ov::qkt::EqualsNoCase(attribute.GetMappedName(), u"id");
}

bool IsReference(IAttributeKx& attribute)
{
    return attribute.GetDataType() == DataTypeCode::Reference;
}

bool IsNoReference(IAttributeKx& attribute)
{
    return !IsReference(attribute);
}

bool IsAny(IAttributeKx&)
{
    return true;
}

// Opens nothing yet. The options are copied, but the plugin is held by reference and must outlive
// the walker.
Walker::Walker(const Plugin& plugin, WideView file, std::span<const StringBase> options, const Output& out)
    : plugin_(plugin), loaded_(file), options_(options.begin(), options.end()), transcript_(out), current_(file)
{}

Walker::~Walker() = default;

std::unique_ptr<DataFile> Walker::Open(WideView file)
{
    // Built before the `try`, so that success and failure give lines that differ only in their
    // status.
    const std::string call = "SetParameter " + Quoted(file);
    try {
        auto opened = std::make_unique<DataFile>(plugin_, OptionText(file, options_));
        transcript_.Call(call, ToIntMsgKx());
        return opened;
    } catch (const ToIntMsgKx& status) {
        transcript_.Call(call, status);
    }
    return nullptr;
}

bool Walker::Load()
{
    data_ = Open(loaded_);
    if (!data_)
        return false;
    IModelKx& model = data_->model();
    // The status is only written down. Whatever the model holds after a refused load is still
    // collected, and the answer is true.
    transcript_.Call("LoadModel " + Quoted(loaded_), data_->Try(&Plugin::LoadModel, &model, nullptr, LoadMode::Read));
    for (int32_t position = 0; position < model.GetEntityCount(); ++position) {
        IEntityKx* entity = model.GetEntityAt(position);
        entities_.push_back(entity);
        // An entity that is its own base entity goes into `entities_` alone, so `elements_` is a
        // subset of it.
        if (entity->GetBaseEntity() != entity)
            elements_.push_back(entity);
    }
    return true;
}

void Walker::Reload(WideView file)
{
    // The fresh driver lives only for this call; `data_` and the pointers taken from its model
    // stay as they are.
    const std::unique_ptr<DataFile> fresh = Open(file);
    if (!fresh)
        return;
    const ToIntMsgKx status = fresh->Try(&Plugin::LoadModel, &fresh->model(), nullptr, LoadMode::Read);
    transcript_.Call("LoadModel " + Quoted(file), status);
    if (status == cErrCodeKx::Ok)
        DumpOf(*fresh, Utf8(file));
}

void Walker::DumpOf(DataFile& file, std::string_view what)
{
    transcript_.Note("dump of " + std::string(what));
    std::vector<std::string> problems;
    Dump(file, transcript_.Sink(), [&](WideView where, const ToIntMsgKx& status) {
        problems.push_back("problem at " + Utf8(where));
        transcript_.Call(problems.back(), status);
    });
}

void Walker::DumpStore()
{
    // The dump counts as the step after the last one: after step 7 its lines come under 8, while
    // `step_` stays 7.
    transcript_.SetStep(step_ + 1);
    if (data_)
        DumpOf(*data_, "the store");
}

IEntityKx* Walker::PickEntity(Random& random)
{
    // With no elements the draw is skipped, so the sequence of random numbers also depends on the
    // model.
    const std::vector<IEntityKx*>& from = elements_.empty() || random.OneIn(10) ? entities_ : elements_;
    return from.empty() ? nullptr : random.Pick(from);
}

Instance Walker::PickFrom(Random& random, std::span<IEntityKx* const> candidates)
{
    const size_t first = random.Below(candidates.size());
    // Both draws come before the loop, so their number does not depend on how many candidates turn
    // out empty.
    const uint64_t position = random.Next();
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Wraps round: with three candidates and `first` 2, the order is 2, 0, 1.
        IEntityKx* entity = candidates[(first + i) % candidates.size()];
        uint32_t count = 0;
        const ToIntMsgKx counted = data_->Try(&Plugin::CountInstances, entity, nullptr, &count);
        transcript_.Call("CountInstances " + NameOf(*entity) + " = " + Number(count), counted);
        if (counted != cErrCodeKx::Ok || count == 0)
            continue;
        ValueSequence handles;
        // The check above rules out a count of 0. A position of 17 among 5 instances gives start
        // 2.
        const uint32_t start = static_cast<uint32_t>(position % count);
        uint32_t next = 0;
        const ToIntMsgKx listed = data_->Try(&Plugin::GetInstance, entity, nullptr, start, 1, &next, &handles);
        std::vector<Instance> adopted;
        // After a failed call the sequence may hold no references. Where it does, every handle
        // gets an owner, though only the first is answered.
        if (handles.GetType() == DataTypeCode::Reference)
            for (IPluginInstanceKx* handle : handles.Elements<IPluginInstanceKx*>())
                adopted.push_back(Instance::Adopt(handle));
        transcript_.Call("GetInstance " + NameOf(*entity) + " from " + Number(start) + " = " + ValuesText(handles),
                         listed);
        // The search ends at the first candidate that counts any instances, even if listing them
        // then gives none.
        return adopted.empty() ? nullptr : adopted.front();
    }
    return nullptr;
}

Instance Walker::PickInstance(Random& random)
{
    if (!deleted_.empty() && random.OneIn(8))
        return random.Pick(deleted_);
    IEntityKx* entity = PickEntity(random);
    if (!entity)
        return nullptr;
    // When the element drawn has no instances, another that has stands in.
    const Instance instance = PickFrom(random, std::span(&entity, 1));
    return instance ? instance : PickFrom(random, elements_);
}

IAttributeKx* Walker::PickAttribute(Random& random, IEntityKx* entity, Filter filter)
{
    if (!entity)
        return nullptr;
    std::vector<IAttributeKx*> attributes;
    // Filtering comes before the draw, so a single draw settles the choice, and none is made when
    // nothing passes.
    for (int32_t position = 0; position < entity->GetAttributeCount(); ++position)
        if (IAttributeKx* attribute = entity->GetAttribute(position); filter(*attribute))
            attributes.push_back(attribute);
    return attributes.empty() ? nullptr : random.Pick(attributes);
}

uint32_t Walker::CountOf(const Instance& instance, IAttributeKx& attribute)
{
    uint32_t count = 0;
    const ToIntMsgKx status = data_->Try(&Plugin::CountValues, instance.get(), &attribute, &count);
    transcript_.Call("CountValues " + NameOf(instance.get()) + " " + NameOf(attribute) + " = " + Number(count), status);
    // After a failure this is still the 0 it began with, unless the plugin wrote to it.
    return count;
}

void Walker::NoteIds(IAttributeKx& attribute, const ValueSequence& values)
{
    if (!IsIdAttribute(attribute) || !IsNumberType(values.GetType()))
        return;
    for (int32_t index = 0; index < values.GetCount(); ++index)
        if (std::ranges::find(ids_, values.GetLongLong(index)) == ids_.end())
            Remember(ids_, values.GetLongLong(index));
}

StringBase Walker::NewFileName(char kind, std::u16string_view extension) const
{
    // Built on the loaded file, not the current one, so names do not grow from save to save. The
    // extension brings its own dot: "a.atf", 's', step 12 and ".x" give "a.atf.s12.x".
    return ov::Format(u"%s.%c%u%s", loaded_, kind, step_, extension);
}

} // namespace tavwalk
