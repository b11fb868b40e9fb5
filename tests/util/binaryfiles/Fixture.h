/*
 * Shared ground for the binary file tests: a temporary folder with one file, data.bin, and helpers
 * that turn 32-bit values into bytes, channels and back. A test typically writes raw bytes with
 * open, describes channels over them with int32At, and compares valuesOf or the file's bytes.
 */
#pragma once

#include "support/TempFolder.h"
#include "util/binaryfiles/FileImp.h"

#include <gmock/gmock.h>

#include <numeric>
#include <vector>

namespace ov::util::file::bin {

using Values = std::vector<int32_t>;

/// The code of what the action throws.
template <class Action>
ErrorCode failureOf(Action action)
{
    try {
        // Exceptions of other types pass through and fail the test.
        action();
    } catch (const Exception& error) {
        return error.code();
    }
    return ErrorCode::None;
}

inline Values sequence(int32_t first, size_t count)
{
    Values values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

inline std::string bytesOf(const Values& values)
{
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(int32_t)};
}

inline Values valuesOf(IChannel& channel)
{
    Values values(channel.getStoredCount());
    EXPECT_EQ(channel.read(BinType::Int32, 0, values.size(), values.data()), values.size());
    return values;
}

inline IChannel& store(IFile& file, const Values& values)
{
    return file.createChannelWithValues(BinType::Int32, values.size(), values.data(), ByteOrder::FileDefault);
}

// The start is in bytes but the count in values: start 8 with count 10 covers bytes 8 to 47.
inline ChannelDescriptor int32At(WideView path, uint64_t start, uint64_t count, uint64_t blockSize = 0)
{
    return {path, BinType::Int32, count, 0, start, blockSize, ByteOrder::FileDefault};
}

class BinFileTest : public testing::Test {
protected:
    static constexpr bool kReadOnly = true;

    // Each call rewrites data.bin, so release an earlier FileImp on it first.
    IntrusivePtr<FileImp> open(std::string_view content = {}, bool readOnly = false) const
    {
        const StringBase name(folder.Write("data.bin", content));
        return FileImp::create(FileBase(name, true, readOnly), ByteOrder::LittleEndian);
    }

    // Must stay declared before path, which is initialized from it.
    test::TempFolder folder;
    const StringBase path{folder.WidePath("data.bin")};
};

} // namespace ov::util::file::bin
