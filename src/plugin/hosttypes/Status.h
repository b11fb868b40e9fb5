#pragma once

#include "plugin/hosttypes/ErrCode.h"
#include "plugin/hosttypes/Interface.h"
#include "plugin/hosttypes/TextSink.h"

namespace Kestrix {

/// A result code with a message: the status argument of every export, and the exception that carries a text.
///
///     throw ToIntMsgKx(cErrCodeKx::Failed) << "Unable to read line " << line;
class ToIntMsgKx : public TextSink<ToIntMsgKx> {
public:
    ToIntMsgKx() = default;
    explicit ToIntMsgKx(cErrCodeKx code, StringBase text = {}) : code_(code), text_(std::move(text)) {}
    /// Starts the text with "Name(line): ERROR(code): ", the name being the path's without folder and extension.
    ToIntMsgKx(const char* sourcePath, int32_t line, cErrCodeKx code);

    /// The located form, for the place of the call.
    static ToIntMsgKx Here(cErrCodeKx code, const char* sourcePath = __builtin_FILE(), int32_t line = __builtin_LINE())
    {
        return {sourcePath, line, code};
    }

    cErrCodeKx GetCode() const { return code_; }
    StringBase GetMessage() const { return text_; }
    bool operator==(cErrCodeKx code) const { return code_ == code; }

    void SetCode(cErrCodeKx code) { code_ = code; }
    void SetText(StringBase text) { text_ = std::move(text); }
    void Set(cErrCodeKx code, StringBase text) { *this = ToIntMsgKx(code, std::move(text)); }
    void Clear() { *this = ToIntMsgKx(); }
    /// Keeps the text.
    ToIntMsgKx& operator=(cErrCodeKx code)
    {
        code_ = code;
        return *this;
    }

    /// Appends to the text.
    ToIntMsgKx& Write(WideView text)
    {
        text_ += text;
        return *this;
    }

private:
    cErrCodeKx code_ = cErrCodeKx::Ok;
    StringBase text_;
};

} // namespace Kestrix
