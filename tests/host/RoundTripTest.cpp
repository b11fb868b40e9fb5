/*
 * Saves random samples in each format, reads them back and demands that a table of known losses
 * explains every difference between the snapshots. Each entry of the table has a function that
 * blurs the lost detail in a fact; the entries for a format are applied to both sides of a
 * difference, which must then read the same. The check also runs the other way: an entry that no
 * difference needed is a failure too, so the table stays as short as the formats allow.
 */
#include "host/FormatTest.h"

#include <charconv>
#include <cmath>

namespace test {
namespace {

using namespace testing;

// Values of another type, such as the nullptr of an undefined position, stay as they are.
template <class T, class Change>
void ChangeEach(Fact& fact, Change change)
{
    for (Value& value : fact.values)
        if (const T* held = std::get_if<T>(&value))
            value = change(*held);
}

template <class Real>
void Round(Fact& fact, int digits)
{
    ChangeEach<Real>(fact, [&](Real value) {
        // `digits` counts significant digits: with 7, 0.123456789 becomes 0.1234568. The end that
        // `to_chars` returns is passed on because it writes no terminating zero. The largest
        // double rounds up at 15 digits to 1.79769313486232e+308, which is out of range;
        // `from_chars` then leaves `value` as it was.
        char text[32];
        std::from_chars(text, std::to_chars(text, std::end(text), value, std::chars_format::general, digits).ptr,
                        value);
        return value;
    });
}

void Round(Fact& fact, int floatDigits, int doubleDigits)
{
    Round<float>(fact, floatDigits);
    Round<double>(fact, doubleDigits);
}

void ForgetIf(bool condition, Fact& fact)
{
    if (condition)
        fact.values.clear();
}

/// A seventh digit is written, rounded, but only six are read.
ToTimeKx ToMicroseconds(const ToTimeKx& time)
{
    DateTime fields = time.GetDateTime();
    // From 950 ns on, the seventh digit rounds up to ten and carries: 123 ms, 456 µs and 950 ns
    // give 123457, while 949 ns give 123456. The limit keeps a carry from reaching the seconds:
    // 999 ms, 999 µs and 950 ns stay at 999999.
    const int microseconds =
        std::min(fields.millisecond * 1000 + fields.microsecond + (fields.nanosecond >= 950), 999'999);
    fields.millisecond = static_cast<int16_t>(microseconds / 1000);
    fields.microsecond = static_cast<int16_t>(microseconds % 1000);
    fields.nanosecond = 0;
    return ToTimeKx(fields);
}

void ReplaceInTexts(Fact& fact, std::initializer_list<ov::WideView> pieces, ov::WideView by)
{
    for (const ov::WideView piece : pieces)
        ChangeEach<StringBase>(fact, [&](StringBase text) { return StringBase(text.ReplaceAll(piece, by)); });
}

void CloseGaps(Fact& fact)
{
    // Later values move up: a, undefined, b becomes a, b.
    std::erase_if(fact.values, [](const Value& value) { return std::holds_alternative<std::nullptr_t>(value); });
}

/// The type that takes its place is signed.
template <class Convert>
void MakeSigned(Fact& fact, Convert convert)
{
    if (fact.type != DataTypeCode::ULongLong)
        return;
    // A fact about the type itself holds the type code as its value, so that has to change along
    // with `type`. A fact that is signed already has returned above.
    fact.type = DataTypeCode::LongLong;
    if (fact.aspect == Aspect::Type)
        fact.values = {static_cast<int64_t>(fact.type)};
    ChangeEach<uint64_t>(fact, convert);
}

/// A value that the store takes for "none".
bool IsMarker(const Value& value)
{
    return std::visit(
        []<class T>(const T& held) {
            // Integers are compared in their own type, so one too narrow for 1234567890 is no
            // marker. Times and undefined positions fall through to false.
            if constexpr (std::floating_point<T>)
                return std::isnan(held);
            else if constexpr (std::integral<T>)
                return held == 1234567890;
            else if constexpr (std::is_same_v<T, StringBase>)
                return held == u";;;;;";
            return false;
        },
        value);
}

bool IsAbsentInStep(const Value& value)
{
    return std::visit(
        [&]<class T>(const T& held) {
            // Unlike `IsMarker`, this counts infinities and leaves integers alone.
            if constexpr (std::floating_point<T>)
                return !std::isfinite(held);
            return std::is_same_v<T, StringBase> && IsMarker(value);
        },
        value);
}

void CapitalizeItems(Fact& fact)
{
    if (fact.aspect == Aspect::Items)
        ChangeEach<StringBase>(fact, [](StringBase item) {
            std::ranges::transform(item, item.begin(), ov::qkt::ToAsciiUpper<char16_t>);
            return item;
        });
}

void SortInverse(Fact& fact)
{
    // Expects texts only; `std::get` throws on anything else.
    if (fact.aspect == Aspect::RelationWithInverse)
        std::ranges::sort(fact.values, {}, [](const Value& name) { return std::get<StringBase>(name).view(); });
}

/// Through the exports, an undefined position inside a list reads as 0 or as the empty text.
void MakeUndefined(Fact& fact, bool (*isLost)(const Value&))
{
    // Depends on the order of the enumerators in `Aspect`: facts that come before `Values` are
    // left alone.
    if (fact.aspect < Aspect::Values || fact.values.empty())
        return;
    // The blank has the type of the first value, for example 0.0 in a list of doubles.
    const Value none = std::visit([]<class T>(const T&) { return Value(T{}); }, fact.values.front());
    ForgetIf(!fact.list && isLost(fact.values.front()), fact);
    std::ranges::replace_if(fact.values, isLost, none);
    // Blanks at the end go, whether they were lost or real. The doubles 1.5, NaN, 2, NaN become
    // 1.5, 0, 2, 0 and then 1.5, 0, 2.
    while (fact.list && !fact.values.empty() && fact.values.back() == none)
        fact.values.pop_back();
}

/// The sample leaves its gaps before the last value.
bool MayHaveGap(const Fact& fact)
{
    const Value before = fact.values.size() > 2 ? fact.values.end()[-2] : nullptr;
    // A real 0 or marker in this place looks the same as a gap, so the answer can be yes for a
    // column without one.
    return IsMarker(before) || before == Value(0.0F) || before == Value(0.0);
}

/// An implicit column may trade its one or two values for generation parameters, or have them in both places.
void ForgetImplicitParameters(Fact& fact)
{
    const bool holdsThem = fact.internalName == u"generation_parameters" || fact.aspect == Aspect::Column;
    ForgetIf(fact.representation.view().starts_with(u"implicit") && holdsThem && fact.values.size() <= 2, fact);
}

/// What the formats do not carry. `blur` takes it out of a fact; all that is left must come back.
constexpr struct Loss {
    // A set of bits; the entry applies to a format whose `writer` shares one of them. Entries run
    // in table order on the same fact, so each sees what the earlier ones have left.
    uint32_t writers;
    const char* what;
    void (*blur)(Fact& fact);
} kLosses[] = {
    {Atfx, "ids", [](Fact& fact) { ForgetIf(fact.aspect == Aspect::Id, fact); }},
    {Atfx, "the bounds of a list of values",
     [](Fact& fact) {
         // The bounds of relations are excepted and must come back.
         ForgetIf(fact.aspect == Aspect::Bounds && fact.list && fact.type != DataTypeCode::Reference, fact);
     }},
    {Atfx | Atf, "the kind of a relation", [](Fact& fact) { ForgetIf(fact.aspect == Aspect::Kind, fact); }},
    {Atfx | Atf, "the place of an undefined reference", CloseGaps},
    {Atfx, "unsigned 64-bit integers",
     [](Fact& fact) {
         // Values from 2^63 on are capped at 9223372036854775807. The entry for ATF further down
         // converts without a cap, so there the largest unsigned value becomes -1.
         MakeSigned(fact, [](uint64_t value) { return static_cast<int64_t>(std::min<uint64_t>(value, INT64_MAX)); });
     }},
    {AtfxInline, "more than 15 digits of a column",
     [](Fact& fact) {
         if (fact.aspect == Aspect::Column)
             Round<double>(fact, 15);
     }},
    {Atfx, "more than 15 digits of an attribute",
     [](Fact& fact) {
         if (fact.aspect != Aspect::Column)
             Round<double>(fact, 15);
     }},
    {Atfx, "nanoseconds", [](Fact& fact) { ChangeEach<ToTimeKx>(fact, ToMicroseconds); }},
    {Atfx, "characters that XML forbids",
     [](Fact& fact) {
         ReplaceInTexts(fact, {u"\x01", u"\xD800", u"\xFFFF"}, u"_");
     }},
    {Atfx, "all strings of an instance attribute but the first",
     [](Fact& fact) {
         if (fact.aspect == Aspect::InstanceAttribute && fact.type == DataTypeCode::String && fact.values.size() > 1)
             fact.values.resize(1);
     }},

    {AtfInline, "more than 7 or 14 digits of a column",
     [](Fact& fact) {
         if (fact.aspect == Aspect::Column)
             Round(fact, 7, 14);
     }},
    {AtfComponents, "more than 7 or 14 digits of a column with a gap, which stays text",
     [](Fact& fact) {
         if (fact.aspect == Aspect::Column && MayHaveGap(fact))
             Round(fact, 7, 14);
     }},
    {Atf, "more than 7 or 14 digits of an attribute",
     [](Fact& fact) {
         if (fact.aspect != Aspect::Column)
             Round(fact, 7, 14);
     }},
    {Atf, "bounds, beyond one or many",
     [](Fact& fact) {
         // Leaves 1 for a list and 0 for a single value, whatever the bounds were.
         if (fact.aspect == Aspect::Bounds)
             fact.values = {int64_t{fact.list}};
     }},
    {Atf, "which relations are inverse to each other",
     [](Fact& fact) { ForgetIf(fact.aspect == Aspect::Inverse, fact); }},
    {Atf, "the application's enumerations: their attributes become texts",
     [](Fact& fact) { ForgetIf(fact.aspect == Aspect::Enumeration, fact); }},
    {Atf, "that a column has no representation",
     [](Fact& fact) {
         // Makes a column that says "explicit" equal to one that says nothing.
         ForgetIf(fact.internalName == u"sequence_representation" && fact.representation == u"explicit", fact);
     }},
    {Atf, "where an implicit column keeps its parameters", ForgetImplicitParameters},
    {Atf, "the difference between undefined and NaN, 1234567890 or \";;;;;\"",
     [](Fact& fact) { MakeUndefined(fact, IsMarker); }},
    {Atf, "line breaks",
     [](Fact& fact) {
         // Carriage returns go first, so that "\r\n" and "\n" both end as a backslash and an "n".
         // A text that had these two characters from the start then looks the same.
         ReplaceInTexts(fact, {u"\r"}, u"");
         ReplaceInTexts(fact, {u"\n"}, u"\\n");
     }},
    {Atf, "characters outside the code page",
     [](Fact& fact) {
         // Each half of a surrogate pair is a piece of its own, so U+1F600 turns into two question
         // marks.
         ReplaceInTexts(fact, {u"\x85", u"\x2028", u"Ω", u"速", u"\xD83D", u"\xDE00", u"\xD800", u"\xFFFF"}, u"?");
     }},
    {Atf, "unsigned 64-bit integers",
     [](Fact& fact) { MakeSigned(fact, [](uint64_t value) { return static_cast<int64_t>(value); }); }},

    {Step, "more than 14 digits of a double", [](Fact& fact) { Round<double>(fact, 14); }},
    {Step, "column values and instance attributes",
     [](Fact& fact) { ForgetIf(fact.aspect == Aspect::Column || fact.aspect == Aspect::InstanceAttribute, fact); }},
    {Step, "the difference between undefined and NaN, an infinity or \";;;;;\"",
     [](Fact& fact) { MakeUndefined(fact, IsAbsentInStep); }},
    {Step, "the case of enumeration items", CapitalizeItems},
    {Step, "the order within an inverse", SortInverse},
};

class RoundTripTest : public FormatTest {
protected:
    /// Whether the losses of this format, without `spared`, account for the difference.
    static bool IsExplained(Difference& difference, const Loss* spared = nullptr)
    {
        // Blurs the caller's object in place, so a failure message shows what is left after
        // blurring; pass a copy where the original is still needed.
        for (const Loss& loss : kLosses)
            if ((loss.writers & GetParam().writer) != 0 && &loss != spared) {
                loss.blur(difference.before);
                loss.blur(difference.after);
            }
        return difference.before.Text() == difference.after.Text();
    }

    /// Twice, because a model that a reader has built differs inside from one that a host has.
    std::vector<Difference> RoundTrip(uint32_t seed)
    {
        // `before` is taken from the model in memory, ahead of the first save. The result is
        // compared after two saves and two loads, so a loss in either pass shows up.
        const auto file = NewSample(seed, 3);
        const Snapshot before = TakeSnapshot(*file);
        file->Save();
        LoadSample()->Save();
        return Differences(before, TakeSnapshot(*LoadSample()));
    }
};

/// For a longer search: `TVP_SEEDS=1000 host_test --gtest_filter='*RoundTrip*'`.
uint32_t SeedCount()
{
    const char* count = std::getenv("TVP_SEEDS");
    // `std::stoul` throws if the variable is set to something that does not start with a number.
    return count ? std::stoul(count) : 8;
}

TEST_P(RoundTripTest, AllComesBackButWhatTheFormatDoesNotCarry)
{
    std::vector<Difference> seen;
    for (uint32_t seed = 1; seed <= SeedCount(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<Difference> differences;
        try {
            // A failed call costs just this seed: `differences` stays empty and the loop goes on.
            differences = RoundTrip(seed);
        } catch (const ToIntMsgKx& status) {
            ADD_FAILURE() << PrintToString(status);
        }
        // Iterates over copies, because `seen` below has to keep the differences unblurred.
        for (Difference difference : differences)
            EXPECT_TRUE(IsExplained(difference)) << PrintToString(difference);
        seen.insert(seen.end(), differences.begin(), differences.end());
    }

    for (const Loss& loss : kLosses) {
        // A loss is needed if some difference stays unexplained without it. Two entries that cover
        // the same differences would therefore both be reported. With few seeds a rare loss may
        // not turn up at all, which fails here as well.
        const auto needsIt = [&](Difference difference) { return !IsExplained(difference, &loss); };
        EXPECT_TRUE((loss.writers & GetParam().writer) == 0 || std::ranges::any_of(seen, needsIt))
            << "never lost: " << loss.what;
    }
}

INSTANTIATE_TEST_SUITE_P(, RoundTripTest, ValuesIn(kFormats), PrintToStringParamName());

} // namespace
} // namespace test
