#include "instances/PictureKinds.h"

#include "qkt/Ascii.h"

namespace Kestrix::picture {
namespace {

using ov::qkt::ToAsciiUpper;

constexpr int32_t kMaxExponentDigits = 4;

bool IsDigitLetter(char16_t character)
{
    return ToAsciiUpper(character) == u'D' || ToAsciiUpper(character) == u'Z';
}

/// What a sign letter writes for a positive number; 0 for any other character.
char16_t SignOf(char16_t character)
{
    return ToAsciiUpper(character) == u'M' ? u' ' : ToAsciiUpper(character) == u'S' ? u'+' : u'\0';
}

class Parser {
public:
    explicit Parser(WideView text) : text_(text) {}

    NumericPicture Parse()
    {
        if (text_.empty())
            throw PictureError::Unusable;
        while (!AtEnd() && !picture_.exponentLetter)
            ReadElement();
        picture_.consumed = position_;
        return picture_;
    }

private:
    bool AtEnd() const { return position_ == text_.size(); }
    char16_t Peek() const { return AtEnd() ? u'\0' : text_[position_]; }

    void ReadElement()
    {
        switch (ToAsciiUpper(Peek())) {
        case kTrimMark:
            if (position_++ != 0)
                throw PictureError::MisplacedTrim;
            picture_.trim = true;
            return;
        case u'.':
            ++position_;
            picture_.hasPoint = true;
            return;
        case u'M':
        case u'S':
            return ReadSign();
        case u'D':
        case u'Z':
            return ReadDigits();
        case u'E':
            return ReadExponent();
        case u',':
            throw PictureError::ForeignCharacter;
        default:
            throw PictureError::CharacterNotAllowed;
        }
    }

    void ReadSign()
    {
        if (picture_.sign)
            throw PictureError::SecondSign;
        const bool atStart = position_ == (picture_.trim ? 1U : 0U);
        picture_.sign = SignOf(text_[position_++]);
        if (!atStart || !IsDigitLetter(Peek()))
            throw PictureError::MisplacedSign;
    }

    void ReadDigits()
    {
        const char16_t letter = Peek();
        const int32_t length = ReadRun(PictureError::BadRun);
        if (picture_.hasPoint) {
            picture_.fractionDigits = length;
            return;
        }
        picture_.integerDigits = length;
        picture_.fill = ToAsciiUpper(letter) == u'Z' ? u'0' : u' ';
        picture_.strict = ov::qkt::IsAsciiLower(letter);
    }

    int32_t ReadRun(PictureError whenMixed)
    {
        const size_t start = position_;
        const char16_t letter = ToAsciiUpper(Peek());
        while (ToAsciiUpper(Peek()) == letter)
            ++position_;
        if (IsDigitLetter(Peek()))
            throw whenMixed;
        if (!AtEnd() && Peek() != u'.' && ToAsciiUpper(Peek()) != u'E')
            throw PictureError::BadRunEnd;
        return static_cast<int32_t>(position_ - start);
    }

    void ReadExponent()
    {
        if (position_ > 0 && text_[position_ - 1] != u'.' && !IsDigitLetter(text_[position_ - 1]))
            throw PictureError::MisplacedExponent;
        picture_.exponentLetter = text_[position_++];
        if (AtEnd()) {
            if (picture_.strict)
                throw PictureError::ExponentDigitsMissing;
            return;
        }

        picture_.exponentSign = SignOf(text_[position_++]);
        if (!picture_.exponentSign)
            throw PictureError::ExponentSignMissing;
        if (!IsDigitLetter(Peek()))
            throw PictureError::BadRunEnd;
        picture_.exponentDigits = ReadRun(PictureError::BadRunEnd);
        if (picture_.exponentDigits > kMaxExponentDigits)
            throw PictureError::ExponentTooLong;
    }

    WideView text_;
    size_t position_ = 0;
    NumericPicture picture_;
};

} // namespace

NumericPicture ParseNumeric(WideView picture)
{
    return Parser(picture).Parse();
}

} // namespace Kestrix::picture
