/*
 * Converts names to and from their spelling as XML tags, one character at a time. Writing first
 * drops control characters and then judges each remaining character by its position in what is
 * left. `isEscapeAt` serves both directions, so the underscores that reading would decode are the
 * ones that writing escapes.
 */
#include "atfx/NameEscape.h"

#include "qkt/Ascii.h"
#include "qkt/Format.h"

namespace ATFX {
namespace {

using namespace ov::qkt;

constexpr size_t kEscapeLength = 3;

// The tab is kept, but no tag may hold it, so a document that escapes writes it as "_09".
bool isDropped(char16_t c)
{
    return c < u' ' && c != u'\t';
}

/// Two digits cannot escape what lies beyond Latin-1, so all of that counts as a letter.
bool mayStartTag(char16_t c)
{
    return IsAsciiAlpha(c) || c == u'_' || c == u':' || (c >= u'À' && c != u'×' && c != u'÷');
}

bool mayContinueTag(char16_t c)
{
    return mayStartTag(c) || IsAsciiDigit(c) || c == u'-' || c == u'.' || c == u'·';
}

// The first position is stricter: "1st" becomes "_31st", while the digit in "A1" stays.
bool isForbiddenAt(WideView name, size_t pos)
{
    return pos == 0 ? !mayStartTag(name[pos]) : !mayContinueTag(name[pos]);
}

bool isEscapeAt(WideView name, size_t pos)
{
    return name[pos] == u'_' && name.size() - pos >= kEscapeLength && IsAsciiHexDigit(name[pos + 1]) &&
           IsAsciiHexDigit(name[pos + 2]);
}

StringBase withoutControls(WideView name)
{
    StringBase kept;
    for (const char16_t c : name) {
        if (!isDropped(c))
            kept += c;
    }
    return kept;
}

} // namespace

// "Speed_10" alone does not force escaping, since its underscore is ambiguous only in a document
// that escapes.
bool needsEscaping(WideView name)
{
    const StringBase kept = withoutControls(name);
    for (uint32_t pos = 0; pos < kept.size(); ++pos) {
        if (isForbiddenAt(kept, pos))
            return true;
    }
    return false;
}

StringBase escapeName(WideView name, bool documentEscapes)
{
    StringBase kept = withoutControls(name);
    if (!documentEscapes)
        return kept;

    StringBase escaped;
    for (uint32_t pos = 0; pos < kept.size(); ++pos) {
        if (isForbiddenAt(kept, pos) || isEscapeAt(kept, pos))
            AppendFormat(escaped, u"_%02X", uint32_t{kept[pos]});
        else
            escaped += kept[pos];
    }
    return escaped;
}

StringBase unescapeName(WideView name, bool documentEscapes)
{
    if (!documentEscapes)
        return name;

    StringBase plain;
    for (size_t pos = 0; pos < name.size();) {
        if (isEscapeAt(name, pos)) {
            // For "_5F" this is 5 << 4 | 15 = 95, the underscore. `pos` then passes all three
            // characters, so a decoded underscore cannot begin another escape.
            plain += static_cast<char16_t>(AsciiDigitValue(name[pos + 1]) << 4 | AsciiDigitValue(name[pos + 2]));
            pos += kEscapeLength;
        } else {
            plain += name[pos++];
        }
    }
    return plain;
}

} // namespace ATFX
