// A model's four progress files as a start finds them: the painted colours, the paint order, the
// cube-to-face map and the colour table. What one reads must write and read back to the same bytes.
#include "fuzz/support.h"
#include "game/model3d/ModelFiles.h"

namespace {

template <typename Decode, typename Encode>
void Settles(std::span<const std::uint8_t> bytes, Decode decode, Encode encode, const char* file) {
    const auto first = decode(bytes);
    if (!first) return;
    const auto written = encode(*first);
    const auto again = decode(written);
    if (!again) fuzz::Fail(file);
    if (encode(*again) != written) fuzz::Fail(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    Settles(bytes, ModelFiles::DecodeDrawColor, ModelFiles::EncodeDrawColor, "drawColor.txt does not settle");
    Settles(bytes, ModelFiles::DecodeOrder, ModelFiles::EncodeOrder, "order.txt does not settle");
    Settles(bytes, ModelFiles::DecodeGmtvm, ModelFiles::EncodeGmtvm, "gmtvm.txt does not settle");
    Settles(bytes, ModelFiles::DecodeColorList, ModelFiles::EncodeColorList, "colorList.txt does not settle");
    return 0;
}
