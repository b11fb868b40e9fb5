#pragma once

#include "Comparison.h"

#include <string_view>

/// Input files, and the cases that more than one format measures.
namespace bench {

/// An ATFX document with a local column element "Column", and "Parent" and "Child" related to each other.
std::string AtfxDocument(std::string_view instances, std::string_view files = {});
void WriteFile(const std::u16string& path, std::string_view content);

/// ATFX files, made on first use.
std::u16string InlineColumns(int columns, int values);
std::u16string RelatedInstances(int count);

/// Through the built library. Each option is "name=value".
void Load(const Measure& measure, const std::u16string& path);
void Save(const Measure& measure, const std::u16string& source, std::string_view targetName,
          std::u16string_view option = u"components=no");

} // namespace bench
