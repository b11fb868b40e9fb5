/*
 * Turns single values into JSON, with the overload chosen by the value's type. Each one only
 * appends to the string, so commas and enclosing brackets are up to the caller.
 */
#pragma once

#include "plugin/hosttypes/PluginInstance.h"
#include "plugin/hosttypes/Time.h"
#include "qkt/NumberText.h"

#include <cmath>
#include <string>

/// Appends one value as JSON.
namespace tavhost {

void AppendJson(std::string& out, ov::WideView text);
void AppendJson(std::string& out, const Kestrix::ToTimeKx& time);
/// The members that name an instance, without the braces.
void AppendIdentity(std::string& out, const Kestrix::IPluginInstanceKx& instance);
// A null instance is written as null.
void AppendJson(std::string& out, const Kestrix::IPluginInstanceKx* instance);

template <std::integral Integer>
void AppendJson(std::string& out, Integer value)
{
    out += ov::qkt::NumberText(value).view();
}

template <std::floating_point Real>
void AppendJson(std::string& out, Real value)
{
    // JSON has no number for these, so they become strings.
    if (std::isfinite(value))
        out += ov::qkt::NumberText::Shortest(value).view();
    else
        out += std::isnan(value) ? "\"NaN\"" : value > 0 ? "\"INF\"" : "\"-INF\"";
}

} // namespace tavhost
