/*
 * Measures the instance store directly, and paging through the built library. The Scaling cases
 * receive their size as `count`, while the two Comparison cases set the store against plain arrays
 * that take the same doubles in the same pieces. Stores and arrays are declared outside the
 * `measure` callback, so they are still whole when it ends and their release is not part of the
 * work.
 */
#include "BuiltPlugin.h"
#include "Comparison.h"

#include "instances/Instance.h"

#include <benchmark/benchmark.h>

namespace bench {
namespace {

using namespace tavhost;

// All instances exist before the first lookup, so every FindInstanceById runs against the full
// number. A search that walked the list would show as quadratic growth.
void CreateFindAndRead(const Measure& measure, int count)
{
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"sample", 1);
    entity.AddAttributeOfType(u"value", DataTypeCode::Double, AttributeShape::Optional());
    measure([&] {
        for (int i = 0; i < count; ++i)
            entity.CreateInstance()->SetDoubleValue(u"value", i);
        for (const auto& record : entity.instances())
            benchmark::DoNotOptimize(entity.FindInstanceById(record->GetId())->Value<double>(u"value"));
    });
}

void AppendOneByOne(const Measure& measure, int count)
{
    // Nothing is reserved, so the cost of growing the sequence is part of the result.
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"column", 1);
    entity.AddAttributeOfType(u"values", DataTypeCode::Double, AttributeShape::Sequence(0));
    ToInstKx& column = *entity.CreateInstance();
    measure([&] {
        for (int i = 0; i < count; ++i)
            column.AddDoubleValue(u"values", i);
    });
}

void DeleteChainOneByOne(const Measure& measure, int count)
{
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"link", 1);
    entity.AddReferenceAttribute(u"previous", &entity, AttributeShape::Optional());
    // CreateInstance is evaluated before its argument, so the new instance is already in the
    // entity when GetInstance(i) looks up the target.
    for (int i = 0; i < count; ++i)
        ThrowIfFailed(entity.CreateInstance()->SetReferenceValue(u"previous", entity.GetInstance(i)));
    measure([&] {
        // A refused deletion ends the case, or it would count as a very fast one.
        for (ToInstKx* record : entity.GetInstances())
            ThrowIfFailed(entity.DeleteInstance(record));
    });
}

// kRows has to be a multiple of kPiece, since both fill loops write whole pieces: 250,000 / 5000
// gives 50 per column. In all that is 100 x 250,000 x 8 = 200,000,000 bytes. The title of
// `filling` repeats these numbers as text.
constexpr int kColumns = 100;
constexpr int kRows = 250'000;
constexpr int kPiece = 5000;

void FillChannels(const Measure& measure)
{
    ToStructureKx store;
    ToEntityKx& entity = *store.CreateEntity(u"column", 1);
    entity.AddAttributeOfType(u"values", DataTypeCode::Double, AttributeShape::Sequence(0));
    const std::vector<double> piece(kPiece, 0.5);
    measure([&] {
        for (int i = 0; i < kColumns; ++i) {
            ToInstKx& column = *entity.CreateInstance();
            // Reserves the full length first, as the plain arrays do, so that neither side pays
            // for growth.
            ThrowIfFailed(column.ReserveAt(1, kRows));
            // SetValuesAt counts rows from 1, so the pieces start at 1, 5001 and so on up to
            // 245,001.
            for (int row = 0; row < kRows; row += kPiece)
                ThrowIfFailed(column.SetValuesAt(1, row + 1, kPiece, piece.data(), DataTypeCode::Double));
        }
    });
}

void FillPlainArrays(const Measure& measure)
{
    std::vector<std::unique_ptr<double[]>> columns(kColumns);
    const std::vector<double> piece(kPiece, 0.5);
    measure([&] {
        for (auto& column : columns) {
            // Leaves the doubles uninitialised. With make_unique the array would be zeroed first,
            // and the baseline would write its memory twice.
            column = std::make_unique_for_overwrite<double[]>(kRows);
            for (int row = 0; row < kRows; row += kPiece)
                std::ranges::copy(piece, &column[row]);
            // Lets the pointer escape, so the compiler can't drop an array that nobody reads.
            benchmark::DoNotOptimize(column.get());
        }
    });
}

void PageThroughExports(const Measure& measure, int count)
{
    constexpr int kPage = 100;
    DataFile file(BuiltPlugin(), OptionText(WorkFile("paging.atfx")));
    file.model().SetBaseModel(u"ASAM", u"29");
    IEntityKx& entity = *file.model().CreateEntity(u"Sample", u"aoany", DeriveMode::FromBaseModel);
    IAttributeKx& id = *entity.DeriveAttribute(u"Id", u"id");
    file.HandOverModel();
    for (int i = 0; i < count; ++i)
        file.Create(entity);
    // A count of 100,000 makes 1000 pages. If finding a page meant walking from the first
    // instance, later pages would cost more and the total would grow quadratically.
    measure([&] {
        for (int start = 0; start < count; start += kPage)
            for (const Instance& instance : file.Instances(entity, start, kPage))
                benchmark::DoNotOptimize(file.Values(instance, id).GetLong());
    });
}

const Scaling instances{"store/instances", "Store: create, find and read instances", 100'000, CreateFindAndRead};
const Scaling values{"store/append", "Store: append values one by one", 1'000'000, AppendOneByOne};
const Scaling deletion{"store/delete", "Store: delete linked instances one by one", 100'000, DeleteChainOneByOne};
const Comparison filling{"store/fill", "Store: fill 100 x 250,000 doubles piece by piece, against plain arrays", 1.3,
                         FillChannels, FillPlainArrays};
const Comparison memory{"store/memory",      "Store: the same, peak memory", 1.05, FillChannels, FillPlainArrays,
                        Quantity::PeakMemory};
const Scaling paging{"store/paging", "Exports: page through instances and read one value", 100'000, PageThroughExports};

} // namespace
} // namespace bench
