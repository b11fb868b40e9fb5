/*
 * Runs one list of value requests through two plugin calls, one for an existing instance and one
 * that creates its own, and expects the same outcome from both. The fixture declares the element
 * and hands over the model before a test creates instances.
 */
#include "host/HostTest.h"

namespace test {
namespace {

using namespace testing;

/// The lists of value requests that `MakeExtern` and `CreateInstance` work through.
class RequestLoopTest : public HostTest {
protected:
    void SetUp() override
    {
        IModelKx& model = file->model();
        model.SetBaseModel(u"ASAM", u"29");
        part = model.CreateEntity(u"Part", u"aoany", DeriveMode::FromBaseModel);
        label = part->DeriveAttribute(u"Label", u"name");
        counts = part->CreateAttribute(u"Counts", DataTypeCode::Long, 0, kMany);
        file->HandOverModel();
    }

    std::unique_ptr<DataFile> file = Open("parts.atfx");
    IEntityKx* part{};
    IAttributeKx *label{}, *counts{};
};

TEST_F(RequestLoopTest, ARequestWithoutAttributeFailsAloneAndTheOthersRun)
{
    // Built in place: a request without attribute cannot be copied.
    ValuesRequest requests[] = {
        ValuesRequest(nullptr, 1, 0),
        ValuesRequest(counts, 1, Sequence({1, 2, 3})),
        ValuesRequest(nullptr, 1, Sequence({7})),
        ValuesRequest(label, 1, Sequence<StringBase>({u"left"})),
    };
    // Both halves matter: the status must still report the missing attribute although the last
    // request succeeds, and the valid requests behind each failing one must have been stored.
    const auto expectApplied = [&](const Instance& instance, const ToIntMsgKx& status) {
        EXPECT_EQ(status, cErrCodeKx::MissingObject);
        EXPECT_EQ(Elements<int32_t>(file->Values(instance, *counts)), (std::vector<int32_t>{1, 2, 3}));
        EXPECT_EQ(Elements<StringBase>(file->Values(instance, *label)), std::vector<StringBase>{u"left"});
    };

    const Instance existing = file->Create(*part);
    RequestSource source(requests);
    expectApplied(existing, file->Try(&Plugin::MakeExtern, existing.get(), &source));
    // The two requests without attribute differ in their last argument, 0 or a sequence, and must
    // show up as failures of two different calls.
    EXPECT_THAT(LogText(folder, "parts.atfx.log"), AllOf(HasSubstr("ERROR: Exception: (21) in ChannelLengthSet\n"),
                                                         HasSubstr("ERROR: Exception: (21) in ValuesSet\n")));

    IPluginInstanceKx* handle = nullptr;
    RequestSource again(requests);
    const ToIntMsgKx status = file->Try(&Plugin::CreateInstance, &handle, nullptr, part, &again);
    const Instance created = Instance::Adopt(handle);
    // Stops here on a null handle, since the checks below read values through the instance.
    ASSERT_TRUE(created);
    expectApplied(created, status);
}

} // namespace
} // namespace test
