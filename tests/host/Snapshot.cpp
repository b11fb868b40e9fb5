/*
 * Turns the model and the instances of a file into a map from place to fact, and compares two such
 * maps. Camera goes through the elements twice, first to name the instances and then to add the
 * facts, because a reference may lead to an instance of an element that comes later. Records that
 * hold column values or instance attributes are folded into the instance that refers to them.
 * Differences compares facts by their texts, and PrintTo cuts those texts down to the stretch
 * where they part.
 */
#include "host/Snapshot.h"

#include "host/Json.h"
#include "host/Sample.h"
#include "qkt/Format.h"

#include <ostream>

namespace test {
namespace {

using namespace tavhost;

// The quotes keep a dot or bracket within a name apart from those that divide a place, as in
// "Run"."x.y-z".
std::string Quoted(ov::WideView name)
{
    std::string text;
    AppendJson(text, name);
    return text;
}

std::vector<Value> ValuesOf(const ValueSequence& sequence)
{
    std::vector<Value> values;
    if (sequence.GetCount() == 0)
        return values;
    // Integers narrower than 64 bits widen to int64_t, since Value has no alternative for them. A
    // uint64_t stays as it is, so 18446744073709551615 does not turn into -1.
    VisitDataType(sequence.GetType(), [&]<class T>(std::type_identity<T>) {
        using Held = std::conditional_t<std::integral<T> && sizeof(T) < sizeof(int64_t), int64_t, T>;
        // A type whose elements are pointers adds nothing, so its list stays empty.
        if constexpr (!std::is_pointer_v<T>)
            for (const T& value : sequence.Elements<T>())
                values.emplace_back(Held{value});
    });
    return values;
}

class Camera {
public:
    explicit Camera(DataFile& file) : file_(file) {}

    Snapshot Take()
    {
        const std::vector<IEntityKx*> elements = ApplicationElements(file_.model());
        for (IEntityKx* element : elements) {
            // Positions start at 0 for each element and follow the order of Instances. The second
            // pass counts the same way, so Run[2] as a value and "Run"[2] as a place mean the same
            // instance only while that order holds.
            int position = 0;
            for (const Instance& instance : file_.Instances(*element))
                names_[{element, instance->GetId()}] = ov::Format(u"%s[%d]", element->GetName(), position++);
        }
        for (IEntityKx* element : elements) {
            const std::string place = Quoted(element->GetName());
            facts_[place] = {Aspect::Supertype, {}, {}, false, {element->GetSupertype()->GetName()}};
            for (IAttributeKx* attribute : AttributesOf(*element))
                AddDeclaration(place + '.' + Quoted(attribute->GetName()), *attribute);
            int position = 0;
            for (const Instance& instance : file_.Instances(*element))
                AddInstance(place + '[' + std::to_string(position++) + ']', instance);
        }
        // Moves the facts out, so a Camera is good for one Take.
        return std::move(facts_);
    }

private:
    // A place holds one fact: a second one added there replaces the first.
    void Add(const std::string& place, Aspect aspect, IAttributeKx& attribute, std::vector<Value> values)
    {
        facts_[place] = {aspect,
                         attribute.GetInternalName(),
                         attribute.GetDataType(),
                         !attribute.IsSingleValued(),
                         std::move(values),
                         representation_};
    }

    void AddDeclaration(const std::string& place, IAttributeKx& attribute)
    {
        int64_t min = 0;
        int64_t max = 0;
        attribute.GetCardinality(&min, &max);
        // The word after the space stands outside the quotes, which keeps these places apart from
        // those of attributes.
        Add(place + " bounds", Aspect::Bounds, attribute, {min, max});
        Add(place + " type", Aspect::Type, attribute, {static_cast<int64_t>(attribute.GetDataType())});
        Add(place + " base name", Aspect::BaseName, attribute, {attribute.GetInternalName()});
        if (IEnumKx* enumeration = attribute.GetEnumeration()) {
            // The name of the enumeration comes first, then name and value of each item in turn,
            // so two items make five values.
            std::vector<Value> items{enumeration->GetName()};
            for (int32_t position = 0; position < enumeration->GetItemCount(); ++position)
                items.insert(items.end(),
                             {enumeration->GetItemNameAt(position), int64_t{enumeration->GetItemValueAt(position)}});
            Add(place + " enumeration", enumeration->IsForeignSchema() ? Aspect::BaseEnumeration : Aspect::Enumeration,
                attribute, std::move(items));
        }
        if (attribute.GetDataType() != DataTypeCode::Reference)
            return;
        RelationKind kind{};
        // This call also fills kind, so it has to come before the fact that reports it.
        Add(place + " target", Aspect::Target, attribute, {attribute.GetReferenceTarget(&kind)->GetName()});
        Add(place + " kind", Aspect::Kind, attribute, {static_cast<int64_t>(kind)});
        if (IAttributeKx* inverse = attribute.GetInverseAttribute())
            Add(place + " inverse", Aspect::Inverse, attribute, {inverse->GetName()});
    }

    StringBase RepresentationOf(const Instance& instance)
    {
        // Elements without this attribute, and instances that leave it undefined, give an empty
        // text.
        IAttributeKx* attribute = instance->GetEntity()->FindAttributeByInternalName(u"sequence_representation");
        const ValueSequence name = attribute ? file_.Values(instance, *attribute) : ValueSequence();
        return name.GetCount() > 0 ? name.GetString() : StringBase();
    }

    void AddInstance(const std::string& owner, const Instance& instance)
    {
        // Has to be set before the facts below are added, because Add copies it into them, those
        // of folded records included.
        representation_ = RepresentationOf(instance);
        facts_[owner] = {Aspect::Supertype, {}, {}, false, {instance->GetEntityName()}};
        for (IAttributeKx* attribute : AttributesOf(*instance->GetEntity())) {
            const std::string place = owner + '.' + Quoted(attribute->GetName());
            if (attribute->GetDataType() == DataTypeCode::Reference) {
                AddReferences(place, *attribute, file_.References(instance, *attribute));
                continue;
            }
            // The order decides: "id" comes before the test for an enumeration, and Values takes
            // the rest.
            const Aspect aspect = attribute->GetInternalName() == u"id" ? Aspect::Id
                                  : attribute->GetEnumeration()         ? Aspect::Items
                                                                        : Aspect::Values;
            Add(place, aspect, *attribute, ValuesOf(file_.Values(instance, *attribute)));
        }
    }

    /// The records that hold column values and instance attributes count as parts of their owner.
    void AddReferences(const std::string& place, IAttributeKx& relation, const std::vector<Instance>& targets)
    {
        std::vector<Value> names;
        for (const Instance& target : targets) {
            if (!target) {
                // An undefined reference keeps its place in the list, so losing one target differs
                // from having one undefined.
                names.emplace_back(nullptr);
            } else if (target->GetEntity()->GetCategory() == EntityCategory::ValueSequence) {
                AddRecord(place, Aspect::Column, target);
            } else if (target->GetEntity()->GetCategory() == EntityCategory::InstanceAttribute) {
                const ValueSequence name = file_.Values(target, *target->GetEntity()->GetAttributeByName(u"name"));
                // Instance attributes are told apart by their own name, not by position, so their
                // order among the targets does not matter.
                AddRecord(place + '.' + Quoted(name.GetString()), Aspect::InstanceAttribute, target);
            } else {
                // Throws std::out_of_range for a target that the first pass did not name.
                names.emplace_back(names_.at({target->GetEntity(), target->GetId()}));
            }
        }
        // Without this test, a relation that leads only to a column record would replace that
        // record's fact, which stands at the same place, with an empty one.
        if (!names.empty())
            Add(place, relation.GetInverseAttribute() ? Aspect::RelationWithInverse : Aspect::Relation, relation,
                std::move(names));
    }

    void AddRecord(const std::string& place, Aspect aspect, const Instance& record)
    {
        // The fact takes its type and base name from the record's own attribute, not from the
        // relation that led here.
        IAttributeKx& values = *record->GetEntity()->GetAttributeByName(u"values");
        Add(place, aspect, values, ValuesOf(file_.Values(record, values)));
    }

    DataFile& file_;
    // The key includes the element, so instances of two elements may share an id.
    std::map<std::pair<IEntityKx*, int64_t>, StringBase> names_;
    StringBase representation_;
    Snapshot facts_;
};

Fact FactAt(const Snapshot& snapshot, const std::string& place, Fact absent)
{
    // For a missing place the answer is the other side's fact without its values, so both sides of
    // a difference still tell aspect, base name and type.
    const auto found = snapshot.find(place);
    absent.values.clear();
    return found != snapshot.end() ? found->second : absent;
}

} // namespace

std::string Fact::Text() const
{
    std::string text;
    // Relies on the order of Aspect, where Id is the first aspect of an instance. Facts before it
    // show no type: bounds of 0 and 1 read " 0 1". Without values the text is empty, the same as
    // for a missing fact.
    if (aspect >= Aspect::Id && !values.empty())
        AppendJson(text, DataTypeName(type));
    for (const Value& value : values)
        std::visit(
            [&]<class T>(const T& held) {
                if constexpr (std::is_null_pointer_v<T>)
                    text += " null";
                else
                    AppendJson(text += ' ', held);
            },
            value);
    return text;
}

Snapshot TakeSnapshot(DataFile& file)
{
    return Camera(file).Take();
}

std::vector<Difference> Differences(const Snapshot& before, const Snapshot& after)
{
    Snapshot places = before;
    // Insert leaves places that are already there alone, so this adds only those found in after
    // alone. The map also puts the differences in order of place.
    places.insert(after.begin(), after.end());
    std::vector<Difference> differences;
    for (const auto& [place, fact] : places) {
        Difference pair{place, FactAt(before, place, fact), FactAt(after, place, fact)};
        // A change in list or representation alone does not show in the text and so makes no
        // difference here.
        if (pair.before.Text() != pair.after.Text())
            differences.push_back(std::move(pair));
    }
    return differences;
}

/// Long lists are shown from shortly before their first difference.
void PrintTo(const Difference& difference, std::ostream* out)
{
    constexpr size_t kContext = 60;
    const std::string before = difference.before.Text();
    const std::string after = difference.after.Text();
    // If one text begins with the whole of the other, this is the length of the shorter, so start
    // lies within both and substr cannot throw.
    const size_t same = std::ranges::mismatch(before, after).in1 - before.begin();
    // With 200 equal characters the output starts at 140 and shows up to 120; with 10 it starts at
    // 0, as min keeps the subtraction from wrapping.
    const size_t start = same - std::min(same, kContext);
    *out << '\n'
         << difference.place << ": " << before.substr(start, 2 * kContext) << " became "
         << after.substr(start, 2 * kContext);
}

} // namespace test
