/*
 * Holds an XML name as a prefix and a local part, which `parse` splits and `qualified` joins
 * again.
 */
#pragma once

#include "qkt/StringBase.h"

namespace ATFX {

/// An XML name such as "xsd:element".
class QualifiedName {
public:
    QualifiedName() = default;
    QualifiedName(ov::WideView prefix, ov::WideView localName) : prefix_(prefix), localName_(localName) {}
    explicit QualifiedName(ov::WideView qualified) { parse(qualified); }

    /// Splits at the first colon. A text without one keeps the prefix.
    void parse(ov::WideView qualified)
    {
        // Later colons stay in the local name: "a:b:c" gives "a" and "b:c". A leading colon counts
        // as a split too, so ":b" replaces an earlier prefix with an empty one.
        const size_t colon = qualified.find(u':');
        if (colon != ov::WideView::npos) {
            setPrefix(qualified.substr(0, colon));
            qualified.remove_prefix(colon + 1);
        }
        setLocalName(qualified);
    }

    void setPrefix(ov::WideView prefix) { prefix_ = prefix; }
    void setLocalName(ov::WideView localName) { localName_ = localName; }
    const ov::StringBase& prefix() const { return prefix_; }
    const ov::StringBase& localName() const { return localName_; }
    // An empty prefix adds no colon, so what was parsed from ":b" comes back as "b".
    ov::StringBase qualified() const { return prefix_.empty() ? localName_ : prefix_ + u':' + localName_; }

private:
    ov::StringBase prefix_;
    ov::StringBase localName_;
};

} // namespace ATFX
