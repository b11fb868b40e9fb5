#pragma once

#include <vector>

namespace Kestrix {
class ToEntityKx;
class ToInstKx;
class ToStructureKx;
} // namespace Kestrix

/// Local columns and their value sequences, and what the writer does about them.
namespace Kestrix::atf {

class ReadLog;

bool IsLocalColumn(const ToEntityKx& entity);
std::vector<ToInstKx*> AllColumns(const ToStructureKx& model);

/// Makes an undefined sequence representation explicit, and gives an implicit linear column that lacks generation
/// parameters the first two of its values. A sequence that held no more is deleted once no column uses it.
void NormalizeColumns(ToStructureKx& model);

/// Logs, once for each, the columns that an ATFX load of them names, in its words: those without a sequence
/// representation, which an ATFX save cannot give them, and those of a calibrated representation that lack one of the
/// three generation parameters, whose calibration cannot be folded into a linear representation.
void LogColumnsAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log);

/// Null when the column has none, or is implicit and its generation parameters say all that the sequence does.
const ToInstKx* SequenceToWrite(const ToInstKx& column);

} // namespace Kestrix::atf
