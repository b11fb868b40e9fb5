// The walk's operations on files: saving in place and under another name and format, and handing the model over to
// a second driver for a new file. Each file saved is loaded again in a fresh driver and dumped.

#include "host/walk/Random.h"
#include "host/walk/Walker.h"
#include "qkt/osdep/Path.h"

#include <limits>

namespace tavwalk {
namespace {

constexpr std::u16string_view kFormats[] = {u".atfx", u".atf", u".stp"};

/// How many instances of each element a hand-over copies, at most.
constexpr int32_t kMostCopied = 64;
constexpr int32_t kAll = std::numeric_limits<int32_t>::max();

// The extension with its dot, as kFormats spells them: "a.b.atf" gives ".atf", and a name without
// a dot gives an empty view. The result points into `file`, which must outlive it.
std::u16string_view ExtensionOf(WideView file)
{
    const size_t dot = file.rfind(u'.');
    return dot == WideView::npos ? WideView() : file.substr(dot);
}

/// A source instance and the one made for it.
struct Copy {
    // `made` is null when the new file's driver created no instance.
    Instance original, made;
};

} // namespace

// At most one of the three formats is left out, so there is always something to pick from. A
// current file with another extension leaves all three.
std::u16string_view Walker::DrawOtherFormat(Random& random) const
{
    std::vector<std::u16string_view> others;
    for (std::u16string_view format : kFormats)
        if (format != ExtensionOf(current_))
            others.push_back(format);
    return random.Pick(others);
}

void Walker::Save(Random&)
{
    transcript_.Call("SaveModel Write " + Quoted(current_),
                     data_->Try(&Plugin::SaveModel, &data_->model(), nullptr, SaveMode::Write));
}

// The driver is pointed at the new name first, and current_ follows only if it agreed. From then
// on a plain Save writes to this file, too.
void Walker::SaveAs(Random& random)
{
    const StringBase file = NewFileName('s', DrawOtherFormat(random));
    const ToIntMsgKx set = data_->Try(&Plugin::SetParameter, OptionText(file, options_));
    transcript_.Call("SetParameter " + Quoted(file), set);
    if (set != cErrCodeKx::Ok)
        return;
    current_ = file;
    Save(random);
    Reload(file);
}

void Walker::HandOver(Random& random)
{
    // Half the time the format is that of the file first held in loaded_, otherwise one that
    // differs from current_. Neither member changes here, so the walk goes on with its own driver
    // and file.
    const StringBase file = NewFileName('h', random.OneIn(2) ? ExtensionOf(loaded_) : DrawOtherFormat(random));
    const std::unique_ptr<DataFile> target = Open(file);
    if (!target)
        return;
    const ToIntMsgKx taken = target->Try(&Plugin::SaveModel, &data_->model(), nullptr, SaveMode::TakeModel);
    transcript_.Call("SaveModel TakeModel " + Quoted(file), taken);
    if (taken != cErrCodeKx::Ok)
        return;
    CopyInstances(*target);
    transcript_.Call("SaveModel Write " + Quoted(file),
                     target->Try(&Plugin::SaveModel, &data_->model(), nullptr, SaveMode::Write));
    Reload(file);
}

// Fills the new driver in two stages: first it creates a counterpart for each listed instance,
// then it copies the values attribute by attribute. Every call to either driver goes into the
// transcript.
void Walker::CopyInstances(DataFile& target)
{
    std::vector<Copy> copies;
    for (IEntityKx* entity : elements_) {
        ValueSequence handles;
        uint32_t next = 0;
        const ToIntMsgKx listed = data_->Try(&Plugin::GetInstance, entity, nullptr, 0, kMostCopied, &next, &handles);
        transcript_.Call("GetInstance " + NameOf(*entity) + " = " + ValuesText(handles), listed);
        if (handles.GetType() != DataTypeCode::Reference)
            continue;
        for (IPluginInstanceKx* handle : handles.Elements<IPluginInstanceKx*>()) {
            IPluginInstanceKx* made = nullptr;
            const ToIntMsgKx status = target.Try(&Plugin::CreateInstance, &made, nullptr, entity, nullptr);
            // Adopting takes over the reference that comes with each handle, so the list needs no
            // ReleaseReferences. The pair is kept even if creation failed.
            copies.push_back({Instance::Adopt(handle), Instance::Adopt(made)});
            transcript_.Call("new file: CreateInstance " + NameOf(*entity) + " = " + NameOf(made), status);
        }
    }
    // Compares with IsEqual, as another handle may stand for the same instance. The answer is null
    // for an instance beyond the kMostCopied limit or one whose creation failed.
    const auto copyOf = [&](IPluginInstanceKx* original) -> IPluginInstanceKx* {
        for (const Copy& copy : copies)
            if (copy.original->IsEqual(original))
                return copy.made.get();
        return nullptr;
    };
    // References last, when every instance that they may reach is there.
    for (const bool references : {false, true}) {
        for (const Copy& copy : copies) {
            // Both drivers work on the same model, so this element and its attributes serve for
            // reading from one and writing to the other.
            IEntityKx& entity = *copy.original->GetEntity();
            for (int32_t position = 0; copy.made && position < entity.GetAttributeCount(); ++position) {
                IAttributeKx& attribute = *entity.GetAttribute(position);
                if (IsReference(attribute) != references)
                    continue;
                ValuesRequest read(&attribute, 1, kAll);
                const ToIntMsgKx status = data_->Try(&Plugin::GetValues, copy.original.get(), &read);
                transcript_.Call("GetValues " + NameOf(copy.original.get()) + " " + NameOf(attribute) + " = " +
                                     ValuesText(read.Values()),
                                 status);
                ValueSequence& values = read.Values();
                if (status != cErrCodeKx::Ok || values.GetCount() == 0)
                    continue;
                std::vector<IPluginInstanceKx*> targets;
                if (references) {
                    // The originals belong to the source driver, so each is replaced by its
                    // counterpart before being released. One without a counterpart stays as null
                    // and keeps its place: three references whose second was not copied become
                    // first, null, third.
                    for (IPluginInstanceKx* original : values.Elements<IPluginInstanceKx*>())
                        targets.push_back(copyOf(original));
                    values.ReleaseReferences();
                    // The new handles are owned by `copies`, so this sequence is not released
                    // after the write.
                    values =
                        ValueSequence(DataTypeCode::Reference, static_cast<int32_t>(targets.size()), targets.data());
                }
                ValuesRequest write(&attribute, 1, values);
                transcript_.Call("new file: SetValues " + NameOf(copy.made.get()) + " " + NameOf(attribute) + " " +
                                     ValuesText(write.Values()),
                                 target.Try(&Plugin::SetValues, copy.made.get(), &write));
            }
        }
    }
}

} // namespace tavwalk
