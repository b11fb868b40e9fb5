#pragma once

namespace Kestrix {
class ToStructureKx;
} // namespace Kestrix

namespace Kestrix::atf {

class ReadLog;

/// Logs each attribute of an element's own whose name differs only in case from one that the element inherits as
/// another attribute. ATF classic holds both; an ATFX reader tells names apart without regard to case, so an ATFX save
/// leaves the second out, and this log says so in the words of that reader. So it does of an attribute of another form
/// that takes the place of an inherited copy of a base attribute, which that reader keeps in its stead.
void LogNameClashesAnAtfxLoadLogs(const ToStructureKx& model, ReadLog& log);

} // namespace Kestrix::atf
