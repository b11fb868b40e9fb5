/*
 * Feeds the fuzzer's bytes to the target's Run and gives targets shared steps for a data file:
 * load it, read it and, if wanted, save it. The single choice number is used up digit by digit to
 * settle how the save is done.
 */
#include "fuzz/support/Target.h"

#include "host/Reports.h"
#include "qkt/osdep/Path.h"

namespace fuzz {
namespace {

constexpr WideView kSaveExtensions[] = {u".atfx", u".atf", u".stp"};

/// Takes one of `count` alternatives off the number.
size_t Pick(size_t& choice, size_t count)
{
    return std::exchange(choice, choice / count) % count;
}

StringBase SaveOptions(const Workspace& workspace, WideView ownExtension, size_t choice)
{
    // Pick stands first so that its digit is used up even when ".exp" forces a conversion. With
    // choice 7 the picks are 1, 1 and 1: convert, components=yes, ".atf".
    const bool converts = Pick(choice, 2) != 0 || ownExtension == u".exp";
    const StringBase options[] = {Pick(choice, 2) ? u"components=yes" : u"components=no"};
    const WideView extension = converts ? kSaveExtensions[Pick(choice, std::size(kSaveExtensions))] : ownExtension;
    return tavhost::OptionText(workspace.Path(u"saved") + extension, options);
}

} // namespace

const tavhost::Plugin& LinkedPlugin()
{
    // To the loader, the empty name is the program itself.
    static const tavhost::Plugin plugin(u"");
    return plugin;
}

bool LoadAndRead(tavhost::DataFile& file)
{
    if (!Attempt([&] { file.Load(); }))
        return false;
    // A status met while reading is dropped here, since the file did load.
    Attempt([&] { tavhost::Dump(file, [](std::string_view) {}); });
    return true;
}

bool LoadAndRead(WideView path, std::span<const StringBase> options)
{
    tavhost::DataFile file(LinkedPlugin(), tavhost::OptionText(path, options));
    return LoadAndRead(file);
}

void LoadReadAndSave(const Workspace& workspace, WideView path, size_t choice, std::span<const StringBase> options)
{
    tavhost::DataFile file(LinkedPlugin(), tavhost::OptionText(path, options));
    if (!LoadAndRead(file))
        return;
    file.SetOptions(SaveOptions(workspace, ov::SplitPath(path).extension, choice));
    Attempt([&] { file.Save(); });
}

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size)
{
    fuzz::Run({data, size});
    return 0;
}
