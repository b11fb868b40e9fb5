#pragma once

#include "qkt/StringBase.h"

#include <cstdint>

/// Writes a number by a picture. A picture is read as the first of these that it can be:
///
/// - A number: `[|][M|S]digits[.digits][E[M|S]digits]`. `D` digits are filled with blanks and `Z` digits with zeros;
///   `M` writes a blank before a positive number and `S` a plus; `|` drops the fraction's trailing zeros. The integer
///   part grows as needed, unless its letters are lower-case: then a number that does not fit fails.
/// - A date, of calendar seconds: `D M Y H N S`, `Q` for the fraction, and `T` and `W` for the German names of month
///   and weekday. Lower-case letters keep their width. A leading `#` forces this reading.
/// - Hexadecimal digits `$` or binary digits `B`.
///
/// In the last two, text between apostrophes is copied. The decimal mark is always the point. A failure gives an
/// asterisk for each character of the picture but its points.
namespace Kestrix {

enum class PictureError : int32_t {
    Missing = -1,
    /// An empty picture, a `#` that is not first, or a value that the picture has no form for.
    Unusable = -2,
    MisplacedSign = -3,
    SecondSign = -4,
    /// A comma in a number, or a foreign character in a date.
    ForeignCharacter = -5,
    UnclosedQuote = -6,
    /// `D` and `Z` meet, or a date field is too long.
    BadRun = -7,
    BadRunEnd = -8,
    MisplacedExponent = -9,
    ExponentTooLong = -10,
    ValueTooLarge = -12,
    ValueTooSmall = -13,
    ExponentDigitsMissing = -14,
    ExponentSignMissing = -15,
    CharacterNotAllowed = -16,
    ExponentDoesNotFit = -17,
    TextTooLong = -18,
    MisplacedTrim = -19,
    TrimWithoutNumber = -20,
};

/// `*status` becomes a `PictureError`, or else the number of characters by which the text outgrew its picture.
void formatPicture(ov::StringBase& text, double value, const char16_t* picture, int32_t* status = nullptr);
ov::StringBase formatPictureDouble(double value, ov::WideView picture);

/// For the whole process: a longer text fails. A negative length, as at the start, is no limit. Answers true.
bool SetPictureMaxLength(int32_t length);
int32_t GetPictureMaxLength();

} // namespace Kestrix
