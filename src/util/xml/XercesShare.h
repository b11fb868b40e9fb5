#pragma once

namespace ov::util::xml {

/// Takes a share of Xerces-C unless `acquired` says that the caller holds one; the first share initialises the
/// library. When that fails the answer is false, no share is held, and the call may be repeated.
[[nodiscard]] bool AcquireXerces(bool& acquired);

/// Gives the share back, if one is held. The last one undoes our initialisation; Xerces-C keeps running for a host
/// that has initialised it too.
void ReleaseXerces(bool& acquired) noexcept;

/// A share that is given back on destruction. It must outlive every Xerces-C object made under it, and may have static
/// storage: nothing that it needs is destroyed at unload or at exit.
class XercesShare {
public:
    constexpr XercesShare() = default;
    XercesShare(const XercesShare&) = delete;
    XercesShare& operator=(const XercesShare&) = delete;
    ~XercesShare() { ReleaseXerces(acquired_); }

    [[nodiscard]] bool Acquire() { return AcquireXerces(acquired_); }

private:
    bool acquired_ = false;
};

} // namespace ov::util::xml
