/*
 * Reads small EXPRESS schemas into a store and checks the entities, attributes, types and links
 * that come out, and the status and log of schemas that must fail. The fixture writes the text to
 * a temporary file, reads it and keeps the store for the checks. Reading again without Reset adds
 * to the same store, which some tests rely on and others must avoid by calling Reset between their
 * cases. The last tests bound depth and size, so that a short schema cannot unfold into a huge
 * model.
 */
#include "StepTest.h"

#include "step/Allowance.h"
#include "step/Inheritance.h"

namespace test {
namespace {

using enum DataTypeCode;
using SchemaReader = StepTest;

TEST_F(SchemaReader, GivesAttributesTheTypesThatTheirNamesStandFor)
{
    const struct {
        std::string typing;
        DataTypeCode type;
        LogicalKind logical = LogicalKind::None;
    } cases[] = {
        {"INTEGER(1)", Byte},
        {"INTEGER(2)", Short},
        {"INTEGER(8)", Long},
        {"REAL(4)", Float},
        {"NUMBER", Double},
        {"STRING(4)", String},
        {"BOOLEAN", Short, LogicalKind::Boolean},
        {"flag", Short, LogicalKind::Logical},
        {"t_date", Time},
        {"stamp", Time},
        {"t_longlong", Long},
        {"small", Float},
        {"label", String},
        {"colour", String},
        {"shade", String},
        {"same", Reference},
    };
    for (const auto& [typing, type, logical] : cases) {
        SCOPED_TRACE(typing);
        Reset();
        // Some type names outrank their own declaration: T_DATE is declared as STRING but gives
        // Time, and t_longlong is declared as REAL but gives Long. An alias takes over the result,
        // so stamp is Time too, and small gets Float from t_float, which is not declared here at
        // all. The names match without regard to case, as "t_date" finds T_DATE.
        ReadSchema(R"(TYPE T_DATE = STRING; END_TYPE;  TYPE stamp = T_DATE; END_TYPE;  TYPE flag = LOGICAL; END_TYPE;
            TYPE t_longlong = REAL; END_TYPE;  TYPE small = t_float; END_TYPE;  TYPE label = STRING(20); END_TYPE;
            TYPE colour = ENUMERATION OF (red); END_TYPE;  TYPE shade = colour; END_TYPE;  TYPE same = e; END_TYPE;
            ENTITY e; x : )" +
                   typing + "; END_ENTITY;");
        const ToAttributeKx& x = Attribute(u"e", u"x");
        EXPECT_EQ(x.type(), type);
        EXPECT_EQ(x.Get<LogicalKind>(), logical);
        EXPECT_EQ(x.shape(), AttributeShape::Optional());
        // An enumeration has type String like a label, so only the link to its items tells them
        // apart, and the alias shade must keep that link.
        EXPECT_EQ(x.enumeration() != nullptr, typing == "colour" || typing == "shade");
        // Type names must not stay behind as entities once they are resolved.
        EXPECT_EQ(EntityNames(store->entities()), "e");
    }
}

TEST_F(SchemaReader, AnAliasOfAnAggregateKeepsAllItsValues)
{
    ReadSchema(R"(TYPE triple = LIST [3:3] OF REAL; END_TYPE;  TYPE point = triple; END_TYPE;
        TYPE group = SET [0:?] OF e; END_TYPE;
        ENTITY e; at : point; path : BAG [1:?] OF triple; peers : group; END_ENTITY;)");
    EXPECT_EQ(Attribute(u"e", u"at").shape(), AttributeShape::Sequence(3, 3));
    EXPECT_TRUE(Attribute(u"e", u"at").Is(AggregateKind::List));
    // The attribute's own BAG [1:?] sets the bounds here, not the [3:3] of the triple that it
    // holds.
    EXPECT_EQ(Attribute(u"e", u"path").shape(), AttributeShape::Sequence(1));
    // The nested list ((4.,5.,6.)) is flattened to (4.,5.,6.), and the reference #1 that occurs
    // twice in the set is kept twice.
    ReadData("#1=E((1.,2.,3.),((4.,5.,6.)),(#1,#1));");
    EXPECT_EQ(Records(), "#1=E((1.,2.,3.),(4.,5.,6.),(#1,#1));\n");
}

TEST_F(SchemaReader, KeepsBoundsSelectsAndInversesAndReadsOverTheRest)
{
    ReadSchema(R"(TYPE label = STRING(20); WHERE format : SELF <> ''; END_TYPE;
        TYPE either = SELECT (a, nothing, b); END_TYPE;
        ENTITY a;
          grid : LIST [1:?] OF ARRAY [2:3] OF UNIQUE REAL;
          parts : OPTIONAL BAG [1:?] OF either;
          owner : b;
        DERIVE area : REAL := 2 * 3.5;
        UNIQUE u1 : owner;
        END_ENTITY;
        RULE r FOR (a); WHERE w : SIZEOF(a) > 0; END_RULE;
        FUNCTION f (x : REAL) : REAL; RETURN (x); END_FUNCTION;
        ENTITY b; INVERSE owned : SET [0:?] OF a FOR owner; END_ENTITY;)");
    EXPECT_EQ(AttributeNames(u"a"), "grid parts owner");
    // Where both aggregates are written out in the attribute, the inner one decides: bounds 2 to 3
    // and kind Array, not the outer LIST [1:?].
    EXPECT_EQ(Attribute(u"a", u"grid").shape(), AttributeShape::Sequence(2, 3));
    EXPECT_TRUE(Attribute(u"a", u"grid").Is(AggregateKind::Array));

    const ToAttributeKx& parts = Attribute(u"a", u"parts");
    // The select also names "nothing", which is not declared as an entity and so drops out of the
    // targets.
    EXPECT_EQ(EntityNames(parts.targets()), "a b");
    EXPECT_EQ(parts.shape(), AttributeShape::Sequence(1));
    EXPECT_TRUE(parts.Is(Presence::Optional) && parts.Is(AggregateKind::Bag) && parts.Is(TypeOrigin::DefinedType));
    // Defined types count from 1 in the order of declaration: label is 1 and either is 2.
    EXPECT_EQ(parts.GetProperty(AttributeProperty::DefinedType), 2u);
    EXPECT_EQ(store->GetDefinedTypeMember(1, 4), u"0");

    EXPECT_TRUE(Attribute(u"b", u"owned").Is(InverseRole::Inverse));
    // The FOR clause stands only in b, yet it must also give the attribute on the other side its
    // inverse name.
    EXPECT_EQ(Attribute(u"a", u"owner").GetInverseName(), u"owned");
}

TEST_F(SchemaReader, PutsInheritedAttributesFirstWhateverTheOrderOfDeclarations)
{
    // Subtypes come before their supertypes here, so attributes can be inherited only after all
    // declarations are read. For c that gives a1 and a2 through b, then b1, then m1 from the
    // second supertype, then own. The redeclared a2 keeps the place it has in a and changes only
    // its type.
    ReadSchema(R"(ENTITY c SUBTYPE OF (b, m); own : REAL; SELF\a.a2 : INTEGER; END_ENTITY;
        ENTITY b SUBTYPE OF (a) SUPERTYPE OF (ONEOF (c)); b1 : REAL; END_ENTITY;
        ENTITY a ABSTRACT SUPERTYPE OF (ONEOF(z, b)); a1 : REAL; a2 : REAL; END_ENTITY;
        ENTITY m ABSTRACT SUPERTYPE; m1 : REAL; END_ENTITY;)");
    EXPECT_EQ(EntityNames(store->entities()), "z c b a m");
    EXPECT_EQ(AttributeNames(u"c"), "a1 a2 b1 m1 own");
    EXPECT_TRUE(Attribute(u"c", u"a1").Is(Inheritance::Inherited));
    EXPECT_TRUE(Attribute(u"c", u"a2").Is(Inheritance::Redeclared));
    EXPECT_EQ(Attribute(u"c", u"a2").type(), Long);
    // z has no declaration of its own. The ONEOF clause of a is enough to create it, link it and
    // let it inherit a1 and a2.
    EXPECT_EQ(EntityNames(Entity(u"a").subtypes()), "z b");
    EXPECT_EQ(Entity(u"a").GetSupertypeConstraint(), SupertypeConstraint::OneOf);
    // ONEOF over a single subtype excludes nothing, so it is stored as no constraint.
    EXPECT_EQ(Entity(u"b").GetSupertypeConstraint(), SupertypeConstraint::None);
    EXPECT_TRUE(Entity(u"a").IsAbstract() && Entity(u"m").IsAbstract() && !Entity(u"b").IsAbstract());

    // Counts z, b and, one level further down, c, but not a itself.
    EXPECT_EQ(step::CollectSubtypes(Entity(u"a")), 3);
    EXPECT_EQ(AttributeNames(u"z"), "a1 a2");
}

TEST_F(SchemaReader, AClauseThatNamesAnEntityTwiceLinksItOnce)
{
    std::string names;
    std::string expected;
    for (int n = 0; n < 20; ++n) {
        names += "p" + std::to_string(n) + ", ";
        expected += (n > 0 ? " p" : "p") + std::to_string(n);
    }
    ReadSchema("ENTITY t SUBTYPE OF (r); END_ENTITY; ENTITY a SUBTYPE OF (" + names +
               "p3, p19); END_ENTITY; ENTITY r SUPERTYPE OF (ONEOF(" + names + "a, t, p0, a)); END_ENTITY;");
    // r also lists a among its subtypes, but a has a SUBTYPE OF clause that does not name r, so r
    // is missing from the supertypes of a. The repeated p3 and p19 add nothing.
    EXPECT_EQ(EntityNames(Entity(u"a").supertypes()), expected);
    EXPECT_EQ(EntityNames(Entity(u"p3").subtypes()), "a");
    // t is linked from both sides, by its own clause and by this one, and still appears once.
    EXPECT_EQ(EntityNames(Entity(u"r").subtypes()), expected + " a t");
    EXPECT_EQ(EntityNames(Entity(u"t").supertypes()), "r");
}

TEST_F(SchemaReader, RemovesOnlyPlaceholdersThatNothingRefersTo)
{
    ReadSchema(R"(TYPE loop = loop; END_TYPE;  TYPE none = SELECT (x, y); END_TYPE;
        TYPE e = ENUMERATION OF (i); END_TYPE;
        ENTITY e; a : loop; b : none; c : undeclared; END_ENTITY;)");
    // The four are e, loop, none and undeclared. The x and y of the select are referred to by no
    // attribute and are removed, while the other three names remain as targets of e. The
    // enumeration called e does not disturb the entity of that name.
    EXPECT_EQ(store->EntityCount(), 4);
    EXPECT_EQ(EntityNames(Attribute(u"e", u"a").targets()), "loop");
    EXPECT_EQ(EntityNames(Attribute(u"e", u"b").targets()), "none");
    EXPECT_EQ(Entity(u"undeclared").GetId(), ToEntityKx::kPlaceholderId);
}

TEST_F(SchemaReader, EveryReadStartsAsTheFirst)
{
    // This first read, into a store that is then dropped, could leave counters or scanner state
    // behind. Afterwards b must still get the id 1, and the log must hold only the second text,
    // from SCHEMA to END_SCHEMA; without the note before it and the rest after it.
    ReadData("");
    Reset();
    ASSERT_EQ(Read("\n(* note *)\nSCHEMA geo; ENTITY b; END_ENTITY; ENTITY a; END_ENTITY; END_SCHEMA; rest"),
              cErrCodeKx::Ok);
    EXPECT_EQ(EntityNames(store->entities()), "a b");
    EXPECT_EQ(Entity(u"b").GetId(), 1);
    EXPECT_EQ(Log(), "SCHEMA geo; ENTITY b; END_ENTITY; ENTITY a; END_ENTITY; END_SCHEMA; \n"
                     "Express-File read successfully.\nStatus=0\n");
}

TEST_F(SchemaReader, KeepsAllItemsOfAnEnumerationAndRefusesASecondOfItsName)
{
    std::string type = "TYPE t = ENUMERATION OF (i0";
    for (int item = 1; item < 150; ++item)
        type += ", i" + std::to_string(item);
    ReadSchema(type += "); END_TYPE;");
    EXPECT_EQ(store->GetEnum(u"t")->GetItemValue(u"i120"), 120);
    // The store still holds t from the read above, so the same declaration meets its own name.
    // This error leaves the read as an exception and not as a returned code.
    EXPECT_EQ(ThrownCode([&] { Read(Schema(type)); }), cErrCodeKx::EnumerationError);
}

TEST_F(SchemaReader, BadSchemasEndInAStatus)
{
    const auto chain = [](int length) {
        std::string text;
        // Starting at 1 is enough, because e1 names e0 as its supertype and so creates it. The
        // chain is thus exactly length levels deep.
        for (int n = 1; n < length; ++n)
            text += "ENTITY e" + std::to_string(n) + " SUBTYPE OF (e" + std::to_string(n - 1) + "); END_ENTITY;";
        return text;
    };
    const auto flat = [](int count) {
        std::string text;
        for (int n = 0; n < count; ++n)
            text += "ENTITY e" + std::to_string(n) + "; END_ENTITY;";
        return text;
    };
    // The deepest chain allowed must pass, so that the case with one more level below marks the
    // limit exactly.
    ReadSchema(chain(step::kMaxInheritanceLevel));

    const std::pair<std::string, std::string> cases[] = {
        {"FUNCTION f (x : OPTIONAL REAL) : REAL; END_FUNCTION;", "Error found on STEP/EXPRESS-File.\nStatus=1\n"},
        {"ENTITY a SUBTYPE OF (b); END_ENTITY; ENTITY b SUBTYPE OF (a); END_ENTITY;", "cycle"},
        {chain(step::kMaxInheritanceLevel + 1), "nested too deeply"},
        {chain(10'000), "nested too deeply"},
        {flat(10'000), "Status=2"},
    };
    for (const auto& [declarations, message] : cases) {
        Reset();
        EXPECT_EQ(Read(Schema(declarations)), cErrCodeKx::Failed) << message;
        // The log is read here as raw bytes, whose lines end in "\r\n", so the line feeds of the
        // expected text are widened first.
        EXPECT_THAT(folder.Read("log"), HasSubstr(std::regex_replace(message, std::regex("\n"), "\r\n")));
    }
    EXPECT_EQ(store->ReadExpressFile(folder.WidePath("missing"), false), cErrCodeKx::CannotOpenFile);
}

TEST_F(SchemaReader, ATooDeepChainFailsBeforeAnyEntityInheritsAttributes)
{
    // Each level would hold the attributes of all above it, so inheriting first costs the square of the depth.
    const auto entity = [](int n) {
        const std::string name = "e" + std::to_string(n);
        const std::string supertype = n > 0 ? " SUBTYPE OF (e" + std::to_string(n - 1) + ")" : "";
        return "ENTITY " + name + supertype + "; a" + std::to_string(n) + " : INTEGER; END_ENTITY;\n";
    };
    std::string downward;
    std::string upward;
    // The bound is included, which gives one level more than allowed. Both orders are built
    // because a supertype may be known before its subtype or only after it.
    for (int n = 0; n <= step::kMaxInheritanceLevel; ++n) {
        downward += entity(n);
        upward.insert(0, entity(n));
    }
    for (const std::string& declarations : {downward, upward}) {
        Reset();
        EXPECT_EQ(Read(Schema(declarations)), cErrCodeKx::Failed);
        EXPECT_THAT(Log(), HasSubstr("nested too deeply"));
        // With inheritance e400 would hold 401 attributes, a0 to a400. One attribute shows that
        // the depth was checked first.
        EXPECT_EQ(Entity(u"e400").AttributeCount(), 1);
    }
}

TEST_F(SchemaReader, AModelFarLargerThanItsSchemaFailsBeforeItCostsMore)
{
    const auto entity = [](const std::string& name, const std::string& supertypes, const std::string& attributes) {
        return "ENTITY " + name + (supertypes.empty() ? "" : " SUBTYPE OF (" + supertypes + ")") + ";" + attributes +
               " END_ENTITY;\n";
    };
    const auto named = [](const std::string& prefix, int count) {
        std::string names;
        for (int n = 0; n < count; ++n)
            names += (n > 0 ? ", " : "") + prefix + std::to_string(n);
        return names;
    };
    std::string chain = entity("e0", "", " a0 : INTEGER;");
    for (int n = 1; n < step::kMaxInheritanceLevel; ++n)
        chain += entity("e" + std::to_string(n), "e" + std::to_string(n - 1), " a" + std::to_string(n) + " : INTEGER;");
    // A chain of the full permitted depth, with an attribute on each level, must stay within the
    // allowance.
    ReadSchema(chain);
    ReadSchema("TYPE t = SELECT (a, b, a); END_TYPE;" + entity("a", "", "") + entity("b", "", "") +
               entity("c", "", " x : t;"));
    // The select names a twice, but a target counts once, so repeated names do not use up the
    // allowance.
    EXPECT_EQ(Attribute(u"c", u"x").GetReferenceTargetCount(), 2);

    // Below a chain, each entity holds all of its attributes, and each supertype of many makes the list anew.
    std::string wide;
    for (int n = 0; n < 300; ++n)
        wide += entity("e" + std::to_string(n), n > 0 ? "e" + std::to_string(n - 1) : "",
                       " a" + std::to_string(n) + " : INTEGER;");
    for (int n = 0; n < 500; ++n)
        wide += entity("leaf" + std::to_string(n), "e299", "");
    std::string many;
    for (int n = 0; n < 2000; ++n)
        many += entity("s" + std::to_string(n), "", " a" + std::to_string(n) + " : INTEGER;");
    many += entity("all", named("s", 2000), "");
    // Each attribute of a select type lists all its entities, and so does each copy that an entity inherits.
    std::string select = "TYPE t = SELECT (" + named("s", 500) + "); END_TYPE;";
    for (int n = 0; n < 500; ++n)
        select += entity("s" + std::to_string(n), "", "");
    std::string attributes;
    for (int n = 0; n < 300; ++n)
        attributes += " x" + std::to_string(n) + " : t;";
    const std::string selects = select + entity("u", "", attributes);
    std::string inherited = select + entity("e0", "", " x : t;");
    // Level n holds n + 1 attributes, so 300 levels make 45,150, and with 500 targets each that
    // would be more than 22 million references from a text of 801 entities and types.
    for (int n = 1; n < 300; ++n)
        inherited += entity("e" + std::to_string(n), "e" + std::to_string(n - 1), " x" + std::to_string(n) + " : t;");

    // Entities and attributes.
    const std::pair<std::string, int64_t> cases[] = {
        {wide, 800 + 300}, {many, 2001 + 2000}, {selects, 502 + 300}, {inherited, 801 + 300}};
    for (const auto& [declarations, declared] : cases) {
        Reset();
        EXPECT_EQ(Read(Schema(declarations)), cErrCodeKx::Failed);
        EXPECT_THAT(Log(), HasSubstr("Supertypes and selects would make more attributes and references than a schema "
                                     "of this size may have."));
        int64_t places = 0;
        for (const auto& each : store->entities())
            places += step::PlacesOf(*each);
        using step::SchemaAllowance;
        // The failed read leaves in the store what was built until then. Its size must stay below
        // a fixed amount plus a multiple of the declarations, which shows that the read stopped
        // early and did not build the whole model first.
        EXPECT_LE(places, SchemaAllowance::kPlacesAtLeast + (SchemaAllowance::kPlacesPerDeclaration + 1) * declared);
    }
}

} // namespace
} // namespace test
