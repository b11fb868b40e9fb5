#include "host/Allocator.h"

#include <gmock/gmock.h>

namespace {

/// Fails every test that does not give back the value buffers it took.
class BufferLeakCheck : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { before_ = tavhost::LiveBufferCount(); }
    void OnTestEnd(const testing::TestInfo&) override
    {
        tavhost::FailAllocation(0);
        EXPECT_EQ(tavhost::LiveBufferCount(), before_) << "value buffers leaked";
    }

    int64_t before_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    tavhost::InstallAllocator();
    testing::UnitTest::GetInstance()->listeners().Append(new BufferLeakCheck);
    return RUN_ALL_TESTS();
}
