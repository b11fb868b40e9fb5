/*
 * Chooses how a picture is read and turns a PictureError into asterisks and a status. Both public
 * formatting functions go through Format, which catches what FormatByKind and the writers throw.
 * The length limit is one atomic shared by all threads.
 */
#include "instances/PictureKinds.h"

#include <algorithm>
#include <atomic>

namespace Kestrix {
namespace {

using namespace picture;

std::atomic<int32_t> maxLength = -1;

struct Formatted {
    StringBase text;
    /// How many characters the picture stands for.
    size_t positions;
};

Formatted FormatByKind(double value, WideView picture)
{
    NumericPicture numeric;
    try {
        numeric = ParseNumeric(picture);
    } catch (PictureError) {
        // The trim mark belongs to numbers only, so no other kind is tried.
        if (picture.starts_with(kTrimMark))
            throw PictureError::TrimWithoutNumber;
        // Quotes and a leading date mark stand for no output: #DD'x' has 6 characters but 3
        // positions.
        const size_t positions = picture.size() - static_cast<size_t>(std::ranges::count(picture, kQuote));
        if (IsDatePicture(picture))
            return {FormatDate(value, picture), positions - picture.starts_with(kDateMark)};
        if (IsRadixPicture(picture))
            return {FormatRadix(value, picture), positions};
        // No other kind fits, so the error from the numeric reading is the one reported.
        throw;
    }
    return {FormatNumber(value, numeric), numeric.consumed};
}

StringBase Format(double value, WideView picture, int32_t& status)
{
    // Read once, so a change by another thread cannot affect a call halfway.
    const int32_t length = maxLength;
    const size_t limit = length < 0 ? WideView::npos : static_cast<size_t>(length);
    try {
        Formatted result = FormatByKind(value, picture);
        const size_t size = result.text.size();
        if (size > limit)
            throw PictureError::TextTooLong;
        status = static_cast<int32_t>(size - std::min(size, result.positions));
        return std::move(result.text);
    } catch (PictureError error) {
        status = static_cast<int32_t>(error);
        StringBase fill = picture.substr(0, limit);
        // DD.DD becomes **.**, cut to the length limit.
        for (char16_t& character : fill)
            character = character == u'.' ? u'.' : u'*';
        return fill;
    }
}

} // namespace

void formatPicture(StringBase& text, double value, const char16_t* picture, int32_t* status)
{
    // Stays Missing for a null picture, which gives an empty text.
    auto result = static_cast<int32_t>(PictureError::Missing);
    text = picture ? Format(value, picture, result) : StringBase();
    if (status)
        *status = result;
}

StringBase formatPictureDouble(double value, WideView picture)
{
    int32_t status = 0;
    return Format(value, picture, status);
}

bool SetPictureMaxLength(int32_t length)
{
    maxLength = length;
    return true;
}

int32_t GetPictureMaxLength()
{
    return maxLength;
}

} // namespace Kestrix
