#pragma once

#include "host/walk/Random.h"
#include "host/walk/Transcript.h"

#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tavwalk {

/// One walk through the exports on a loaded file: what it holds between its steps, and its operations, each a member
/// that draws its choices from the step's `Random` and writes a line for each call it makes.
///
/// Everything that the walk picks is picked by position in what the plugin answered just before, so that two builds
/// that answer alike walk alike. No operation throws for what the plugin answers; a step that the plugin's answer
/// cuts short says so in its last line.
class Walker {
public:
    Walker(const Plugin& plugin, WideView file, std::span<const StringBase> options, const Output& out);
    ~Walker();

    /// Opens a driver on the file and loads it; answers false, having said why, when there is no driver.
    bool Load();
    /// Runs the operation that `seed` picks, as step `number`.
    void Step(uint32_t number, uint64_t seed);
    /// Every instance that the store holds now.
    void DumpStore();

    // The operations on instances.
    void CountInstances(Random& random);
    void ListInstances(Random& random);
    void CreateInstance(Random& random);
    void DeleteInstance(Random& random);
    void CheckInstance(Random& random);
    void GetKey(Random& random);
    void ResolveKey(Random& random);
    // On values.
    void GetValues(Random& random);
    void SetValues(Random& random);
    void SetId(Random& random);
    void CountValues(Random& random);
    void GetReferences(Random& random);
    void SetReferences(Random& random);
    void SetChannelLength(Random& random);
    void InsertInChannel(Random& random);
    void DeleteInChannel(Random& random);
    // On files.
    void Save(Random& random);
    void SaveAs(Random& random);
    void HandOver(Random& random);

private:
    using Filter = bool (*)(IAttributeKx&);

    /// A driver on `file`, or null when the plugin gives none or refuses the options.
    std::unique_ptr<DataFile> Open(WideView file);
    /// Loads `file` in a fresh driver and dumps it.
    void Reload(WideView file);
    void DumpOf(DataFile& file, std::string_view what);

    /// Mostly one of the application's elements, sometimes any of the model.
    IEntityKx* PickEntity(Random& random);
    /// An instance listed by the plugin, from the first of `candidates`, counted from a drawn one, that has any.
    Instance PickFrom(Random& random, std::span<IEntityKx* const> candidates);
    /// Mostly a listed instance, sometimes one deleted before.
    Instance PickInstance(Random& random);
    /// An attribute of the entity, or of the instance's, that passes `filter`, or null.
    IAttributeKx* PickAttribute(Random& random, IEntityKx* entity, Filter filter);
    IAttributeKx* PickAttribute(Random& random, const Instance& instance, Filter filter)
    {
        return PickAttribute(random, instance ? instance->GetEntity() : nullptr, filter);
    }
    /// A drawn element, after a line with the number of its instances; null after a note that `call` found none.
    IEntityKx* PickAndCount(Random& random, std::string_view call, uint32_t& count);
    /// An instance and any attribute of it, for an operation on its channel; a null attribute after a note that
    /// `call` found none.
    std::pair<Instance, IAttributeKx*> PickChannel(Random& random, std::string_view call);
    /// Reads a range of values of an attribute that passes `filter`.
    void ReadValues(Random& random, Filter filter);
    /// Writes with SetValues, or now and then with MakeExtern, which also ends the attribute behind them.
    void WriteValues(Random& random, const Instance& instance, IAttributeKx& attribute, ValueSequence values);
    /// Creates an instance of each instance of the store in `target`, which holds the same model, with a copy of its
    /// values, and refers where the original refers.
    void CopyInstances(DataFile& target);
    /// The number of values, or 0 after a line about the failure.
    uint32_t CountOf(const Instance& instance, IAttributeKx& attribute);
    /// Remembers the integer ids that went in or out of an id attribute, for keys made up later.
    void NoteIds(IAttributeKx& attribute, const ValueSequence& values);
    /// "file.sSTEP.ext", beside the file that was loaded.
    StringBase NewFileName(char kind, std::u16string_view extension) const;
    /// The extension of another format than the present file's.
    std::u16string_view DrawOtherFormat(Random& random) const;

    const Plugin& plugin_;
    const StringBase loaded_;
    const std::vector<StringBase> options_;
    Transcript transcript_;
    uint32_t step_ = 0;
    /// The file that the driver is set to now.
    StringBase current_;
    std::unique_ptr<DataFile> data_;
    /// The application's elements, and every element of the model.
    std::vector<IEntityKx*> elements_, entities_;
    std::vector<Instance> deleted_;
    std::vector<StringBase> keys_;
    std::vector<int64_t> ids_;
};

/// Keeps the last few of the keys, deleted instances and ids that a walk met, for later steps.
template <class T>
void Remember(std::vector<T>& list, T item)
{
    constexpr size_t kRemembered = 16;
    if (list.size() == kRemembered)
        list.erase(list.begin());
    list.push_back(std::move(item));
}

// Filters for `PickAttribute`.
bool IsIdAttribute(IAttributeKx& attribute);
bool IsReference(IAttributeKx& attribute);
bool IsNoReference(IAttributeKx& attribute);
bool IsAny(IAttributeKx& attribute);

} // namespace tavwalk
