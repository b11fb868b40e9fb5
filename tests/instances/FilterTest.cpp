/*
 * Checks how filters are built, bound to an entity and evaluated on records, along with the
 * wildcard, XML and value text helpers around them. Small builders turn conditions or a token
 * string into an InstanceFilter; the fixture's Judge binds it to `item`, runs it on `record` and
 * returns either the match or the error code. Binding has to come before matching. Most filter
 * tests are tables of such verdicts, while the later ones cover filters set on an entity, path
 * types and text conversion.
 */
#include "instances/Fixture.h"

#include "instances/QueryXml.h"
#include "instances/ValueComparison.h"

#include <cmath>
#include <variant>

namespace test {
namespace {

using Op = FilterOperatorCode;
/// Whether a filter matches, or why it could not tell.
using Verdict = std::variant<bool, Code>;

// T decides the type the condition's values are declared with, which may differ from the
// attribute's own type, as when doubles are compared with a Long list.
template <class T>
FilterCondition Where(WideView path, Op code, const std::vector<T>& values, bool caseSensitive = false)
{
    FilterCondition condition;
    condition.Set(path, code, kStoredTypeOf<T>, values.data(), static_cast<int32_t>(values.size()));
    condition.SetCaseSensitive(caseSensitive);
    return condition;
}

// Fixes the value type, because a template parameter can't be deduced from a braced list such as
// {1, 3}.
constexpr auto Longs = [](WideView path, Op code, const std::vector<int32_t>& values) {
    return Where(path, code, values);
};
constexpr auto Text = [](WideView path, Op code, WideView text, bool caseSensitive = false) {
    return Where<StringBase>(path, code, {text}, caseSensitive);
};

InstanceFilter FilterOf(const FilterCondition& condition)
{
    InstanceFilter filter;
    filter.AddCondition(condition);
    return filter;
}

/// From the tokens `&|!()` and conditions on "n" that hold (T), do not (F) or cannot be evaluated (E) where it is 1.
InstanceFilter FilterOf(std::string_view tokens)
{
    InstanceFilter filter;
    for (const char token : tokens) {
        // The index in this string is the operator's code: & is 1, | is 2, ! is 3, ( is 4 and ) is
        // 5. The leading space fills index 0, so the order must follow FilterToken. Other
        // characters become conditions: T compares n with 1, F with 0, and E uses an operator code
        // that fails only when it is evaluated.
        if (const size_t kind = std::string_view(" &|!()").find(token); kind != std::string_view::npos)
            filter.AddOperator(static_cast<FilterToken>(kind));
        else
            filter.AddCondition(Longs(u"n", token == 'E' ? Op{13} : Op::Equal, {token == 'T'}));
    }
    return filter;
}

class FilterTest : public StoreTest {
protected:
    // The tokens T and F rely on n being 1.
    FilterTest()
    {
        Add(u"n", Type::Long, kSingle);
        Add(u"name", Type::String, kSingle);
        record.SetLongValue(u"n", 1);
        record.SetStringValue(u"name", u"Motor_12");
    }

    // Takes a copy, so binding doesn't touch the caller's filter. Matches runs only after a
    // successful Bind, and a failed evaluation must not also report a match. An error takes
    // precedence in the verdict, which keeps "does not match" apart from "could not tell".
    Verdict Judge(InstanceFilter filter)
    {
        Code error = filter.Bind(&item);
        const bool matches = !Failed(error) && filter.Matches(&record, &error);
        EXPECT_FALSE(matches && Failed(error));
        return Failed(error) ? Verdict(error) : Verdict(matches);
    }
    void Expect(const std::vector<std::pair<FilterCondition, Verdict>>& cases)
    {
        // Each condition gets a filter of its own, and cases are numbered from 1 in failure
        // messages.
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(Judge(FilterOf(cases[i].first)), cases[i].second) << "case " << i + 1;
    }
};

TEST_F(FilterTest, OperatorsGroupToTheRightAndStopEarly)
{
    const Code bad = Code::BadFilterExpression;
    // F&F|T is read as F&(F|T), hence false; grouping to the left would give true. In the same way
    // T|F&F is T|(F&F). A ! covers just the operand after it: !F&F is (!F)&F. F&E and T|E succeed
    // because the left side settles the result before E is reached, while E|T fails at once. The
    // last case is well formed but nested 50,000 deep, which is reported as a bad expression.
    const std::pair<std::string, Verdict> cases[] = {{"F&F|T", false},
                                                     {"(F&F)|T", true},
                                                     {"T|F&F", true},
                                                     {"!F&F", false},
                                                     {"!(F|T)", false},
                                                     {"!!T", true},
                                                     {"!(!T)", true},
                                                     {"F&E", false},
                                                     {"T|E", true},
                                                     {"!E", Code::UnknownCode},
                                                     {"E|T", Code::UnknownCode},
                                                     {"", bad},
                                                     {"TT", bad},
                                                     {"&T", bad},
                                                     {"T|", bad},
                                                     {"()", bad},
                                                     {"(T", Code::UnclosedParenthesis},
                                                     {std::string(50'000, '(') + "T" + std::string(50'000, ')'), bad}};
    for (const auto& [tokens, verdict] : cases)
        EXPECT_EQ(Judge(FilterOf(tokens)), verdict) << tokens.substr(0, 20);

    // Refused operators must leave no trace: after three of them the filter still judges as plain
    // T.
    InstanceFilter filter = FilterOf("T");
    EXPECT_EQ(filter.AddOperator(FilterToken::Close), Code::UnopenedParenthesis);
    EXPECT_EQ(filter.AddOperator(FilterToken::Condition), Code::NoFilterOperator);
    EXPECT_EQ(filter.AddOperator(FilterToken{6}), Code::UnknownCode);
    EXPECT_EQ(Judge(filter), Verdict(true));
}

TEST_F(FilterTest, ComparesNumbers)
{
    Add(u"list", Type::Long);
    Add(u"empty", Type::Long);
    Add(u"zero", Type::Double, kSingle);
    Write<int32_t>(record, u"list", {1, 3});
    record.SetDoubleValue(u"zero", 0.0);
    // Ordering operators compare position by position and need every pair to hold: 1, 3 is not
    // less than 2, 3 because of the second pair. In asks whether all stored values are listed, so
    // an empty list passes. NotIn and NotContains negate the whole answer: 1, 3 is NotIn {3}
    // because 1 is missing there, and NotContains {3, 4} holds because 4 isn't stored. Equal tells
    // 0.0 from -0.0, but In does not.
    Expect({{Longs(u"list", Op::Equal, {1, 3}), true},
            {Longs(u"list", Op::Equal, {1}), false},
            {Longs(u"list", Op::NotEqual, {1}), true},
            {Longs(u"empty", Op::Equal, {}), true},
            {Where<double>(u"list", Op::Less, {1.5, 3.5}), true},
            {Longs(u"list", Op::Less, {2, 3}), false},
            {Longs(u"list", Op::LessOrEqual, {2, 3}), true},
            {Longs(u"list", Op::Greater, {0, 2}), true},
            {Longs(u"list", Op::GreaterOrEqual, {1, 4}), false},
            {Longs(u"list", Op::In, {3, 2, 1}), true},
            {Longs(u"list", Op::NotIn, {3}), true},
            {Longs(u"empty", Op::In, {3}), true},
            {Longs(u"list", Op::Contains, {3}), true},
            {Longs(u"list", Op::NotContains, {3, 4}), true},
            {Where<double>(u"zero", Op::Equal, {-0.0}), false},
            {Where<double>(u"zero", Op::In, {-0.0}), true},
            {Where<double>(u"zero", Op::GreaterOrEqual, {std::nan("")}), false}});
}

TEST_F(FilterTest, ComparesTextsAndEnumerationItems)
{
    AddLevel(kSingle);
    Add(u"pattern", Type::String, kSingle);
    record.SetStringValue(u"level", u"Low");
    record.SetStringValue(u"pattern", u"ch_??");
    // Ignoring case, MOTOR_12 sorts before MP; with case, the small o comes after P. Like also
    // works on the number's text, and MatchesAsPattern takes the stored text as the pattern.
    // Enumeration items behave differently: LOW matches Low even when case matters, Low is less
    // than High despite the alphabet, Like finds nothing, and a text that names no item is an
    // error.
    Expect({{Text(u"name", Op::Equal, u"MOTOR_12"), true},
            {Text(u"name", Op::Equal, u"MOTOR_12", true), false},
            {Text(u"name", Op::Less, u"MP"), true},
            {Text(u"name", Op::Less, u"MP", true), false},
            {Text(u"name", Op::Like, u"motor_*"), true},
            {Text(u"name", Op::NotLike, u"motor_*", true), true},
            {Text(u"n", Op::Like, u"?"), true},
            {Text(u"pattern", Op::MatchesAsPattern, u"ch_01"), true},
            {Text(u"level", Op::Equal, u"LOW", true), true},
            {Text(u"level", Op::Less, u"High"), true},
            {Text(u"level", Op::Like, u"L*"), false},
            {Text(u"level", Op::Less, u"middle"), Code::EnumerationError},
            {Where<StringBase>(u"level", Op::NotIn, {u"Low", u"middle"}), Code::EnumerationError}});
}

TEST_F(FilterTest, APathHoldsWhenAnyRecordAtItsEndDoes)
{
    ToEntityKx& part = NewEntity(u"part");
    ToEntityKx& screw = *store.CreateDerivedEntity(u"screw", part, 9);
    // Only the derived entity has `size`, so the path parts.size must be resolved through subtypes
    // of the referenced entity.
    screw.AddAttributeOfType(u"size", Type::Long, kSingle);
    item.AddReferenceAttribute(u"parts", &part, kList);
    item.AddReferenceAttribute(u"next", &item, kSingle);
    item.AddReferenceAttribute(u"none", &item, kSingle);
    ToInstKx* m8 = screw.CreateInstance();
    m8->SetLongValue(u"size", 8);
    // The plain part has no `size` and the null leads nowhere; both are passed over, and m8 alone
    // decides the result.
    Write<ToInstKx*>(record, u"parts", {part.CreateInstance(), nullptr, m8}, 150);
    record.SetReferenceValue(u"next", &record);
    // A path that reaches no record never holds, not even with NotEqual, as none.n shows.
    // Attributes missing from the path's entities and steps through a number are errors instead of
    // a plain false.
    Expect({{Longs(u"next.parts.size", Op::Equal, {8}), true},
            {Longs(u"parts.size", Op::Equal, {6}), false},
            {Longs(u"none.n", Op::NotEqual, {6}), false},
            {Where<ToInstKx*>(u"parts", Op::Contains, {m8}), true},
            {Where<ToInstKx*>(u"next", Op::Less, {m8}), Code::WrongDataType},
            {Longs(u"next", Op::NotEqual, {1}), Code::WrongDataType},
            {Longs(u"parts.absent", Op::Equal, {8}), Code::AttributeNotFound},
            {Longs(u"n.n", Op::Equal, {8}), Code::WrongValueType}});
}

TEST_F(FilterTest, AnEntityAppliesItsOwnCopyWhileTheStoreFilters)
{
    // Together with `record` there are now three records, with n at 1, 0 and undefined. The filter
    // !T keeps the last two, since an undefined n doesn't equal 1.
    item.CreateInstance()->SetLongValue(u"n", 0);
    item.CreateInstance();
    InstanceFilter filter = FilterOf("!T");
    ASSERT_EQ(filter.Bind(&item), Code::Ok);
    ASSERT_EQ(item.SetInstanceFilter(&filter), Code::Ok);
    // The entity still filters after this, so it doesn't depend on the caller's object. The two
    // failing calls that follow don't replace its filter either.
    filter.Clear();
    EXPECT_EQ(item.SetInstanceFilter(&filter), Code::BadFilterExpression);
    EXPECT_EQ(item.SetInstanceFilter(nullptr), Code::NoFilter);
    // Setting a filter has no effect on counts until the store's filter mode is on.
    EXPECT_EQ(item.InstanceCount(SelectionMode::All), 3);
    store.SetFilterMode(true);
    EXPECT_EQ(item.InstanceCount(SelectionMode::All), 2);

    ToInstKx* selected = nullptr;
    int32_t count = 0;
    // The start index counts matches from 0: index 1 skips the record with n at 0 and selects the
    // third one.
    EXPECT_EQ(item.SelectInstances(SelectionMode::All, 1, 1, &selected, &count), Code::Ok);
    EXPECT_EQ(selected, item.GetInstance(3));

    Code error = Code::Ok;
    // A filter bound to `item` rejects a record of a derived entity with an error, even though
    // that record inherits n.
    EXPECT_FALSE(
        item.CloneInstanceFilter()->Matches(store.CreateDerivedEntity(u"sub", item, 9)->CreateInstance(), &error));
    EXPECT_EQ(error, Code::EntityNotFound);

    filter = FilterOf("E");
    item.SetInstanceFilter(&filter);
    EXPECT_EQ(item.SelectInstances(SelectionMode::All, 0, 1, &selected, &count), Code::UnknownCode);
    // The failed selection resets the count, which was 1 from the earlier call.
    EXPECT_EQ(count, 0);
}

TEST(WildcardTest, MatchesWholeTexts)
{
    // With this many stars, trying every split of 5000 letters would practically never finish, so
    // the matcher must limit its backtracking.
    const std::u16string many(5000, u'a');
    // A backslash makes the next character literal, so a\*c matches only a*c. A lone backslash at
    // the end of a pattern matches nothing, not even a backslash; two of them match one.
    const std::tuple<WideView, WideView, bool> cases[] = {
        {u"", u"", true},          {u"", u"**", true},
        {u"", u"?", false},        {u"a", u"", false},
        {u"ac", u"a*c", true},     {u"abcbc", u"a*bc", true},
        {u"abcb", u"a*bc", false}, {u"abc", u"*?c*", true},
        {u"a*c", u"a\\*c", true},  {u"abc", u"a\\*c", false},
        {u"ab", u"a\\?", false},   {u"a\\", u"a\\", false},
        {u"a\\", u"*\\\\", true},  {many, u"*a*a*a*a*a*a*a*a*a*a*a*a*b", false}};
    for (const auto& [text, pattern, matches] : cases)
        EXPECT_EQ(WildcardMatch(text, pattern), matches) << Utf8(pattern);
    // With other wildcards given, * is an ordinary character: _ takes a, * takes itself and %
    // takes bc.
    EXPECT_TRUE(WildcardMatch(u"a*bc", u"_*%", {u'_', u'%', u'#'}));
}

TEST_F(FilterTest, TheXmlFormListsEveryConditionUnderAnd)
{
    // The ! and | leave no trace in the expected XML, which lists both conditions side by side.
    // NotLike appears as != with a wildcards attribute, and < and & are escaped.
    InstanceFilter filter = FilterOf("!T|");
    filter.AddCondition(Text(u"next.name", Op::NotLike, u"a<b&*"));
    EXPECT_EQ(Utf8(filter.ToXml()), R"(<q:function name="AND">
	<q:function name="==">
		<q:identifier>n</q:identifier>
		<q:constant>1</q:constant>
	</q:function>
	<q:function name="!=">
		<q:identifier>next.name</q:identifier>
		<q:constant wildcards="?*">a&lt;b&amp;*</q:constant>
	</q:function>
</q:function>)");
    EXPECT_EQ(Utf8(FilterOf(FilterCondition()).ToXml()), "<q:function name=\"AND\">\n\n</q:function>");
}

TEST(QueryValueTest, TextsAreReadAndWrittenByType)
{
    // Integers wrap to their width, so 257 becomes 1 in a Byte, and reading stops at the first
    // character that isn't part of the number. Floating values are written with six significant
    // digits. A time is padded with zeros to 23 digits, and a reference has no text form.
    const std::tuple<Type, const char16_t*, std::string> cases[] = {
        {Type::Byte, u"257", "1"},
        {Type::Short, u"-5x", "-5"},
        {Type::LongLong, u"-9223372036854775807", "-9223372036854775807"},
        {Type::ULongLong, u"18446744073709551615", "18446744073709551615"},
        {Type::Float, u"0.1", "0.1"},
        {Type::Double, u"1234567.8", "1.23457e+06"},
        {Type::Time, u"20240305102030", "20240305102030000000000"},
        {Type::String, u"a b", "a b"},
        {Type::Reference, u"1", ""}};
    // Shared by all cases, so each parse must replace the previous type and content.
    ValueSequence value;
    for (const auto& [type, text, written] : cases) {
        ParseValueText(type, text, value);
        EXPECT_EQ(Utf8(ValueToText(value)), written);
    }
    EXPECT_EQ(ThrownCode([&] { ParseValueText(Type::Long, nullptr, value); }), Code::BadFilterExpression);
}

TEST_F(FilterTest, APathsTypeIsFoundThroughReferencesAndSubtypes)
{
    item.AddReferenceAttribute(u"next", &item, kSingle);
    store.CreateDerivedEntity(u"sub", item, 9)->AddAttributeOfType(u"when", Type::Time, kSingle);
    // The path follows `next` back to `item` twice, then finds `when`, which only the derived
    // entity declares.
    EXPECT_EQ(ResolvePathType(u"next.next.when", &item), Type::Time);
    // Here failures are thrown instead of returned, with the same codes that binding or matching
    // such paths gives.
    EXPECT_EQ(ThrownCode([&] { ResolvePathType(u"next.absent", &item); }), Code::AttributeNotFound);
    EXPECT_EQ(ThrownCode([&] { ResolvePathType(u"n.n", &item); }), Code::WrongValueType);
    EXPECT_EQ(ThrownCode([&] { ResolvePathType(u"n", nullptr); }), Code::InvalidObject);
}

} // namespace
} // namespace test
