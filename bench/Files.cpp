/*
 * Writes the ATFX inputs that several benchmarks share, and holds the measured load and save. The
 * generators build instance data as text, AtfxDocument wraps it in a fixed model, and WriteFile
 * puts it on disk within InputFile. Load and Save keep everything but the one DataFile call
 * outside `measure`.
 */
#include "Files.h"

#include "BuiltPlugin.h"

#include "platform/File.h"
#include "qkt/Format.h"

#include <cmath>

namespace bench {

using namespace tavhost;
using ov::AppendFormat;

// Instances may only use the elements declared here, Column, Parent and Child, each with an Id and
// a Name. The two relations name each other as inverse, so a change to one has to be made in the
// other as well.
std::string AtfxDocument(std::string_view instances, std::string_view files)
{
    const auto base = [](const char* name, const char* base) {
        return ov::Format(
            "<application_attribute><name>%s</name><base_attribute>%s</base_attribute></application_attribute>", name,
            base);
    };
    const auto relation = [](const char* name, const char* target, const char* max, const char* inverse) {
        return ov::Format("<relation_attribute><name>%s</name><ref_to>%s</ref_to><min_occurs>0</min_occurs>"
                          "<max_occurs>%s</max_occurs><inverse_name>%s</inverse_name></relation_attribute>",
                          name, target, max, inverse);
    };
    const auto element = [&](const char* name, const char* type, std::string_view more) {
        return ov::Format("<application_element><name>%s</name><basetype>%s</basetype>%s%s%s</application_element>\n",
                          name, type, base("Id", "id"), base("Name", "name"), more);
    };
    std::string text = "<atfx_file version='atfx_file: V1.1.0'><base_model_version>asam29</base_model_version>\n";
    AppendFormat(text, "%s<application_model>%s%s%s</application_model>\n", files,
                 element("Column", "AoLocalColumn",
                         base("Representation", "sequence_representation") + base("Values", "values")),
                 element("Parent", "AoAny", relation("Children", "Child", "Many", "Parent")),
                 element("Child", "AoAny", relation("Parent", "Parent", "1", "Children")));
    return text.append("<instance_data>\n").append(instances).append("</instance_data></atfx_file>\n");
}

void WriteFile(const std::u16string& path, std::string_view content)
{
    ov::platform::File file(path, ov::platform::Access::Write, ov::platform::Creation::CreateAlways);
    file.Write(content.data(), content.size());
    // Waits for the data to reach the disk, so that writing back an input does not run into a
    // later measurement. The component save is also compared with this function, sync included.
    file.Sync();
    file.Close();
}

std::u16string InlineColumns(int columns, int values)
{
    return InputFile(ov::Format("columns-%d-%d.atfx", columns, values), [&](const std::u16string& path) {
        std::string text;
        for (int column = 1; column <= columns; ++column) {
            AppendFormat(
                text, "<Column><Id>%d</Id><Name>c%d</Name><Representation>explicit</Representation><Values><A_FLOAT64>",
                column, column);
            // The step grows with the column number, so the columns differ. Up to 15 significant
            // digits make long texts, unlike the short ones that instruments write.
            for (int i = 0; i < values; ++i)
                AppendFormat(text, "%.15g ", 100 * std::sin(i * 0.001 * column));
            text += "</A_FLOAT64></Values></Column>\n";
        }
        WriteFile(path, AtfxDocument(text));
    });
}

std::u16string RelatedInstances(int count)
{
    return InputFile(ov::Format("instances-%d.atfx", count), [&](const std::u16string& path) {
        constexpr int kFamily = 10;
        std::string text;
        // Ids run in families of ten, a parent and nine children: parent 1 has 2 to 10, parent 11
        // has 12 to 20. A started family is completed, so a count of 25 gives 30 instances.
        for (int parent = 1; parent <= count; parent += kFamily) {
            std::string children;
            for (int child = parent + 1; child < parent + kFamily; ++child) {
                // The relation is written from both sides, here and in the parent's Children. The
                // children come first in the file, so they name a parent that has not been read
                // yet.
                AppendFormat(text, "<Child><Id>%d</Id><Name>c%d</Name><Parent>%d</Parent></Child>\n", child, child,
                             parent);
                AppendFormat(children, "%d ", child);
            }
            AppendFormat(text, "<Parent><Id>%d</Id><Name>p%d</Name><Children>%s</Children></Parent>\n", parent, parent,
                         children);
        }
        WriteFile(path, AtfxDocument(text));
    });
}

void Load(const Measure& measure, const std::u16string& path)
{
    // The plug-in and the DataFile are set up before the measurement, and the file is destroyed
    // after it.
    DataFile file(BuiltPlugin(), OptionText(path));
    measure([&] { file.Load(); });
}

void Save(const Measure& measure, const std::u16string& source, std::string_view targetName, std::u16string_view option)
{
    DataFile file(BuiltPlugin(), OptionText(source));
    file.Load();
    // Has to come after Load, which still needs the source path. From here on the same object
    // points to the target in the work folder, and memory taken by the load already counts as in
    // use when the save is measured.
    file.SetOptions(OptionText(WorkFile(targetName), std::vector<StringBase>{option}));
    measure([&] { file.Save(); });
}

} // namespace bench
