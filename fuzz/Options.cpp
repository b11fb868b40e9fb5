// The option text, in which "@" stands for a folder that holds data.atfx. It is also tried as a method call, and as the
// key of an instance.

#include "fuzz/support/Target.h"
#include "platform/Utf8.h"

namespace fuzz {
namespace {

using tavhost::DataFile;
using tavhost::Plugin;

constexpr std::string_view kDocument = R"(<atfx_file version="atfx_file: V1.1.0">
<base_model_version>asam29</base_model_version>
<application_model><application_element><name>Run</name><basetype>AoMeasurement</basetype>
<application_attribute><name>Id</name><base_attribute>id</base_attribute></application_attribute>
<application_attribute><name>Begin</name><base_attribute>measurement_begin</base_attribute></application_attribute>
</application_element></application_model>
<instance_data><Run><Id>1</Id><Begin>20240229235958123456</Begin></Run></instance_data></atfx_file>)";

void TryAsMethodCall(DataFile& file, StringBase text)
{
    file.Try(&Plugin::GetParameter, text);
}

void TryAsKey(DataFile& file, const StringBase& text)
{
    Kestrix::IPluginInstanceKx* handle = nullptr;
    file.Try(&Plugin::GetInstanceByPersistentInstanceKey, text, &handle);
    tavhost::Instance::Adopt(handle);
}

} // namespace

void Run(std::string_view input)
{
    const Workspace workspace(Escape::IsRefused);
    workspace.Write(u"data.atfx", kDocument);
    StringBase text(ov::platform::FromUtf8(input));
    text.ReplaceAll(u"@", workspace.Path(u""));

    Attempt([&] {
        DataFile file(LinkedPlugin(), text);
        TryAsMethodCall(file, text);
        if (!LoadAndRead(file))
            return;
        TryAsKey(file, text);
        file.Save();
    });
}

} // namespace fuzz
