#pragma once

#include "host/HostTest.h"
#include "host/Sample.h"
#include "host/Snapshot.h"
#include "qkt/Ascii.h"

namespace test {

/// One way to save, as a bit.
enum Writer : uint32_t {
    AtfxInline = 1,
    AtfxComponents = 2,
    AtfInline = 4,
    AtfComponents = 8,
    Step = 16,
    Atfx = AtfxInline | AtfxComponents,
    Atf = AtfInline | AtfComponents,
};

struct Format {
    Writer writer;
    const char* label;
    const char* file;
    const char16_t* options[2];
    /// The names that the format can spell.
    NameFilter spells;
};

inline void PrintTo(const Format& format, std::ostream* out)
{
    *out << format.label;
}

/// Beyond Latin-1 there is no escape, and a tag takes only letters.
inline bool FitsXmlTag(ov::WideView name)
{
    return name.find_first_of(u"€→") == ov::WideView::npos;
}

/// In the code page, no keyword, and not beginning with a digit.
inline bool IsAtfName(ov::WideView name)
{
    constexpr ov::WideView kKeywords[] = {u"TRUE", u"INSTELEM", u"DT_LONG", u"UNDEFINED"};
    return std::ranges::count(kKeywords, name) == 0 && !ov::qkt::IsAsciiDigit(name.front()) &&
           std::ranges::all_of(name, [](char16_t unit) { return unit <= u'ÿ' || unit == u'€'; });
}

inline bool IsExpressName(ov::WideView name)
{
    const auto continues = [](char16_t unit) { return ov::qkt::IsAsciiAlnum(unit) || unit == u'_'; };
    return name != u"Entity" && ov::qkt::IsAsciiAlpha(name.front()) && std::ranges::all_of(name, continues);
}

inline constexpr Format kFormats[] = {
    {AtfxInline, "Atfx", "sample.atfx", {u"components=no", u"validate=no"}, FitsXmlTag},
    {AtfxComponents, "AtfxWithComponents", "sample.atfx", {u"components=yes", u"validate=no"}, FitsXmlTag},
    {AtfInline, "Atf", "sample.atf", {u"components=no", u"enumrepresentation=text"}, IsAtfName},
    {AtfComponents, "AtfWithComponents", "sample.atf", {u"components=yes", u"enumrepresentation=numeric"}, IsAtfName},
    {Step, "Step", "sample.stp", {u"components=no", u"stpschema=sample"}, IsExpressName},
};

/// Runs once for each way to save.
class FormatTest : public HostTest, public testing::WithParamInterface<Format> {
protected:
    /// A driver that holds the seed's model and instances, not yet saved.
    std::unique_ptr<DataFile> NewSample(uint32_t seed, size_t mostInstances)
    {
        auto file = Open(GetParam().file, {GetParam().options[0], GetParam().options[1]});
        if (GetParam().writer == Step) {
            // A physical file holds no model: its schema lies beside it.
            HostModel model(u"");
            DeclareSampleModel(model, seed, GetParam().spells);
            file->SetOptions(u"<model></model><expfile>" +
                             StringBase(folder.Write("sample.exp", ExpressSchemaOf(model))) + u"</expfile>");
            file->Load();
        } else {
            DeclareSampleModel(file->model(), seed, GetParam().spells);
            file->HandOverModel();
        }
        AddSampleInstances(*file, seed, mostInstances);
        return file;
    }

    std::unique_ptr<DataFile> LoadSample()
    {
        return Load(GetParam().file, {GetParam().options[0], GetParam().options[1]});
    }
};

} // namespace test
