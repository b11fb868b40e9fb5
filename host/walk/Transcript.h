#pragma once

#include "host/Reports.h"

#include <string>

/// The lines of a walk, in UTF-8: one for each call, saying what was called on what, with which values, and what the
/// plugin answered. Nothing in a line depends on the machine, the time or an address.
namespace tavwalk {

using namespace tavhost;

class Transcript {
public:
    explicit Transcript(const tavhost::Output& out);
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    /// Lines from here on start with the number of the step.
    void SetStep(uint32_t step) { step_ = step; }
    /// "step: call -> code meaning", and the plugin's message when it gave one.
    void Call(std::string_view call, const ToIntMsgKx& status);
    /// A line that reports no call.
    void Note(std::string_view text);
    /// Where the lines go, for text that stands as it is, such as the lines of a dump. A physical file's header
    /// records the time of its save, which the text shows as "(time)".
    const tavhost::Output& Sink() const { return sink_; }

private:
    const tavhost::Output& out_;
    const tavhost::Output sink_;
    uint32_t step_ = 0;
};

// The pieces of a line.
std::string Quoted(WideView text);
std::string Number(int64_t value);
std::string NameOf(IEntityKx& entity);
/// "Entity#id", or "null".
std::string NameOf(const IPluginInstanceKx* instance);
std::string NameOf(IAttributeKx& attribute);
std::string_view TypeName(DataTypeCode type);
/// The type and the values as JSON: "long [1,2]".
std::string ValuesText(const ValueSequence& values);

} // namespace tavwalk
