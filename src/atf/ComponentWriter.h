#pragma once

#include "platform/ReplacementFile.h"
#include "platform/TextFile.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace Kestrix {
class ToInstKx;
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::atf {

/// Nothing when the file cannot be created. A failing disk throws.
std::optional<ov::platform::FileHandle> TryToAdd(ov::platform::ReplacementSet& files, ov::platform::PathView path);

struct ComponentKind;

/// Puts the columns' floats, doubles, longs and shorts into one raw file for each type, beside the document.
/// A sequence with undefined positions stays in the text, as do those whose file cannot be created or named.
class ComponentWriter {
public:
    /// Adds the component files to `files`, and declares them if there are any.
    void WriteAtfFilesSection(ov::platform::BufferedWriter& out, const ToStructureKx& model,
                              ov::platform::PathView path, ov::platform::ReplacementSet& files);

    /// Whether `WriteComponentReference` would write one.
    bool HasComponent(const ToInstKx& sequence) const { return places_.contains(&sequence); }
    /// Answers whether the sequence lies in a component. That is so only the first time it is asked for.
    bool WriteComponentReference(ov::platform::BufferedWriter& out, const ToInstKx& sequence);

private:
    struct Place {
        const ComponentKind* kind;
        int32_t count;
        uint64_t offset;
    };

    void WriteComponentFile(ov::platform::FileHandle file, const ComponentKind& kind,
                            const std::vector<const ToInstKx*>& sequences);

    std::unordered_map<const ToInstKx*, Place> places_;
};

} // namespace Kestrix::atf
