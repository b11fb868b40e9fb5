#pragma once

#include "qkt/StringBase.h"

#include <optional>

/// The host talks to a driver in a flat sequence of elements that only looks like XML. An element needs its end tag,
/// and the first such tag closes it. `<x/>`, a declaration or a comment ends the scan silently.
///
/// Everything answered here points into the scanned text.
namespace PLUGIN {

using ov::StringBase;
using ov::WideView;

struct Element {
    WideView name;
    /// The start tag behind the first space or tab.
    WideView attributeText;
    /// Without the spaces and tabs at its ends, and still escaped.
    WideView content;
};

/// Visits the top-level elements of a text.
class ElementScanner {
public:
    explicit ElementScanner(WideView text) : rest_(text) {}

    std::optional<Element> NextElement();

private:
    WideView rest_;
};

/// The first top-level element of exactly this name.
std::optional<Element> FindElement(WideView text, WideView name);
/// The content of that element; empty when there is none.
WideView GetElementContent(WideView text, WideView name);
/// Unlike the other two, this ignores case.
bool HasElement(WideView text, WideView name);

} // namespace PLUGIN
