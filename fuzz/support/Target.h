#pragma once

#include "fuzz/support/Workspace.h"
#include "host/DataFile.h"

namespace fuzz {

/// One run. Each target defines it.
void Run(std::string_view input);

/// The exports that are linked into this program.
const tavhost::Plugin& LinkedPlugin();

/// Answers whether the step went through. A status is a proper answer to a hostile input; any other exception is a
/// finding.
template <class Step>
bool Attempt(Step step)
try {
    step();
    return true;
} catch (const Kestrix::ToIntMsgKx&) {
    return false;
}

/// Loads the file and reads every value. Answers whether it loaded.
bool LoadAndRead(tavhost::DataFile& file);

/// The same with a driver of its own, which is all that the targets that neither save nor move do.
bool LoadAndRead(WideView path, std::span<const StringBase> options = {});

/// Loads the file, reads every value and saves it. `choice` picks the way to save: every other time in the file's own
/// format, else in any.
void LoadReadAndSave(const Workspace& workspace, WideView path, size_t choice,
                     std::span<const StringBase> options = {});

} // namespace fuzz
