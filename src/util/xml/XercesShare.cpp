#include "util/xml/XercesShare.h"

#include <xercesc/util/PlatformUtils.hpp>

#include <cstdint>
#include <mutex>
#include <type_traits>
#include <utility>

namespace ov::util::xml {
namespace {

static_assert(std::is_trivially_destructible_v<std::mutex>, "static shares lock it while the process exits");
constinit std::mutex XercesLock;
constinit uint32_t XercesUseCount = 0;

void Terminate() noexcept
{
    try {
        xercesc::XMLPlatformUtils::Terminate();
    } catch (...) {
        // This runs at unload, where nobody is left to tell.
    }
}

bool Initialize() noexcept
{
    try {
        xercesc::XMLPlatformUtils::Initialize("en_US");
        return true;
    } catch (...) {
        // Xerces-C counts the attempt as a user, and would let the next one pass without doing anything.
        Terminate();
        return false;
    }
}

} // namespace

bool AcquireXerces(bool& acquired)
{
    const std::lock_guard lock(XercesLock);
    if (!acquired && (XercesUseCount > 0 || Initialize())) {
        acquired = true;
        ++XercesUseCount;
    }
    return acquired;
}

void ReleaseXerces(bool& acquired) noexcept
{
    const std::lock_guard lock(XercesLock);
    if (std::exchange(acquired, false) && --XercesUseCount == 0)
        Terminate();
}

} // namespace ov::util::xml
