#include "HostTest.h"

#include <functional>
#include <pthread.h>

namespace test {
namespace {

constexpr std::string_view kSchema = "SCHEMA probes;\n"
                                     "ENTITY probe;\n"
                                     "  low : LIST [0:?] OF INTEGER;\n"
                                     "  high : LIST [0:?] OF INTEGER;\n"
                                     "END_ENTITY;\n"
                                     "END_SCHEMA;\n";

/// Loads "probe.stp" with its schema "probe.exp".
class StepText : public HostTest {
protected:
    void WriteFiles(std::string_view records) const
    {
        folder.Write("probe.exp", kSchema);
        folder.Write("probe.stp", "ISO-10303-21;\nHEADER;\nFILE_SCHEMA(('probes'));\nENDSEC;\nDATA;\n" +
                                      std::string(records) + "\nENDSEC;\nEND-ISO-10303-21;\n");
    }

    static std::vector<Instance> Probes(DataFile& file) { return file.Instances(*file.model().GetEntity(u"probe")); }
};

TEST_F(StepText, AListMayOpenWithAnAsterisk)
{
    const std::pair<std::string, std::vector<int32_t>> cases[] = {
        {"#1=PROBE(*,(1));\n#2=PROBE((2),*);", {2}},
        {"#1=PROBE((*,1),(5));\n#2=PROBE((6),(2,*));\n#3=PROBE((7),(8));", {6}},
    };
    for (const auto& [records, low] : cases) {
        WriteFiles(records);
        const auto file = Load("probe.stp");
        const std::vector<Instance> probes = Probes(*file);
        ASSERT_EQ(probes.size(), static_cast<size_t>(std::ranges::count(records, '#'))) << records;
        IAttributeKx& lowAttribute = *file->model().GetEntity(u"probe")->GetAttributeByName(u"low");
        EXPECT_EQ(Elements<int32_t>(file->Values(probes.at(1), lowAttribute)), low) << records;
    }
}

TEST_F(StepText, RemarksAroundASchemaMaySayAnything)
{
    const std::string body(kSchema);
    const std::string texts[] = {
        "(* probes: the schema of our DATA; #1 of 2 *)\n-- .T. schema\n" + body,
        body + "-- end of the probes schema\n",
        body + "(* schema, DATA; and #1 *)",
        body + "-- schema, with no line feed",
    };
    for (const std::string& text : texts) {
        folder.Write("remark.exp", text);
        const auto file = Load("remark.exp");
        EXPECT_NE(file->model().FindEntity(u"probe"), nullptr) << text;
    }
}

TEST_F(StepText, LoadsOnAThreadWithASmallStack)
{
    WriteFiles("#1=PROBE((1,2,3),(4));\n#2=PROBE((5),$);");
    struct Job {
        std::function<size_t()> countProbes;
        size_t probes = 0;
        std::string failure;
    } job{[&] { return Probes(*Load("probe.stp")).size(); }, 0, {}};
    const auto run = [](void* argument) -> void* {
        Job& job = *static_cast<Job*>(argument);
        try {
            job.probes = job.countProbes();
        } catch (const ToIntMsgKx& status) {
            job.failure = Utf8(status.GetMessage());
        }
        return nullptr;
    };

    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    pthread_t thread{};
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &job), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.probes, 2u) << job.failure;
}

} // namespace
} // namespace test
