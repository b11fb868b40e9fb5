/*
 * Writes a small schema and a physical file of probe records as plain text, loads them and
 * compares the probes or their low values with literal lists. Most tests pass through the fixture,
 * which writes both files and fetches the probes; the schema test loads an .exp file directly
 * instead. The last test runs the same load on a thread of its own with 64 KiB of stack, and
 * carries the result back in a struct on the test's stack.
 */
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
    // Only the line HEADER; is written here, so `header` has to bring its own ENDSEC; before DATA;
    // follows. `tail` lands behind END-ISO-10303-21;, outside all sections.
    void WriteFiles(std::string_view records, std::string_view header = "FILE_SCHEMA(('probes'));\nENDSEC;\n",
                    std::string_view tail = "") const
    {
        folder.Write("probe.exp", kSchema);
        folder.Write("probe.stp", "ISO-10303-21;\nHEADER;\n" + std::string(header) + "DATA;\n" + std::string(records) +
                                      "\nENDSEC;\nEND-ISO-10303-21;\n" + std::string(tail));
    }

    static std::vector<Instance> Probes(DataFile& file) { return file.Instances(*file.model().GetEntity(u"probe")); }
};

TEST_F(StepText, AListMayOpenWithAnAsterisk)
{
    // The expected list is the low value of the second probe, a neighbour of the asterisk and not
    // the list that holds it. In the second case #2=PROBE((6),(2,*)) gives {6}, which shows that
    // the parameters keep their places.
    const std::pair<std::string, std::vector<int32_t>> cases[] = {
        {"#1=PROBE(*,(1));\n#2=PROBE((2),*);", {2}},
        {"#1=PROBE((*,1),(5));\n#2=PROBE((6),(2,*));\n#3=PROBE((7),(8));", {6}},
    };
    for (const auto& [records, low] : cases) {
        WriteFiles(records);
        const auto file = Load("probe.stp");
        const std::vector<Instance> probes = Probes(*file);
        // No record refers to another, so the number signs in the text count the records.
        ASSERT_EQ(probes.size(), static_cast<size_t>(std::ranges::count(records, '#'))) << records;
        IAttributeKx& lowAttribute = *file->model().GetEntity(u"probe")->GetAttributeByName(u"low");
        EXPECT_EQ(Elements<int32_t>(file->Values(probes.at(1), lowAttribute)), low) << records;
    }
}

/// Where no list can open, a physical file may hold remarks. The low values of each probe are what the earlier reader
/// gave for these files.
TEST_F(StepText, ARemarkStandsWhereNoListCanOpen)
{
    constexpr std::string_view kHeader = "FILE_SCHEMA(('probes'));\nENDSEC;\n";
    // In the row over a record, #2 lies inside the remark and vanishes, which leaves {1} and {5}.
    // In the last row the same two characters open a list whose first element is an asterisk: it
    // reads as 0, so low is {0, 1}.
    const struct {
        const char* where;
        std::string_view header;
        std::string_view records;
        std::string_view tail;
        std::vector<std::vector<int32_t>> low;
    } cases[] = {
        {"between records", kHeader, "#1=PROBE((1),(2));\n(* a note *)\n#2=PROBE((3),(4));", "", {{1}, {3}}},
        {"over a record", kHeader, "#1=PROBE((1),(2)); (* #2=PROBE((3),(4)); *)\n#3=PROBE((5),(6));", "", {{1}, {5}}},
        {"after the end", kHeader, "#1=PROBE((1),(2));", "(* written by hand *)\n", {{1}}},
        {"in the header",
         "(* about the file *)\nFILE_SCHEMA(('probes'));\nENDSEC;\n(* the data *)\n",
         "#1=PROBE((1),(2));",
         "",
         {{1}}},
        {"before a record's name", kHeader, "#1 (* one *) = (* two *) PROBE((1),(2));", "", {{1}}},
        {"in the parameters, a list", kHeader, "#1=PROBE((*,1),(5));", "", {{0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        WriteFiles(c.records, c.header, c.tail);
        const auto file = Load("probe.stp");
        IAttributeKx& low = *file->model().GetEntity(u"probe")->GetAttributeByName(u"low");
        std::vector<std::vector<int32_t>> values;
        for (const Instance& probe : Probes(*file))
            values.push_back(Elements<int32_t>(file->Values(probe, low)));
        EXPECT_EQ(values, c.low);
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
        // An exception that left the thread function would end the whole process, so its message
        // is kept for the expectation below.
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
    // The thread writes to `job`, which lives on this stack; the join has to come before `job` is
    // read or goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(job.probes, 2u) << job.failure;
}

} // namespace
} // namespace test
