// Text encoding: valid UTF-8 comes out unchanged (less a byte-order mark), any bytes
// come out as valid UTF-8, bytes taken over decode as bytes copied, and IsValidUtf8
// agrees with the C library's UTF-8 decoder.
#include "files/TextEncoding.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>
#include <string_view>

namespace {

// Whether iconv reads all of `bytes` as UTF-8.
bool IconvReadsUtf8(std::string_view bytes) {
    static const iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string in(bytes), out(bytes.size() * 4 + 4, '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    return iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const bool valid = IsValidUtf8(bytes);
    if (valid != IconvReadsUtf8(bytes)) Fail("IsValidUtf8 and iconv disagree");

    const std::string text = DecodeToolFileText(bytes);
    if (!IsValidUtf8(text)) Fail("decoded text is not valid UTF-8");
    if (TakeToolFileText(std::string(bytes)) != text) Fail("taken and copied text differ");
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    if (valid && text != bytes.substr(marked ? 3 : 0))
        Fail("valid UTF-8 did not come out unchanged");
    if (!IsValidUtf8(Windows1252ToUtf8(bytes))) Fail("Windows-1252 gave invalid UTF-8");
    if (!IsValidUtf8(Utf16ToUtf8(bytes, size % 2))) Fail("UTF-16 gave invalid UTF-8");
    return 0;
}
