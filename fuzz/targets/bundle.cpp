// A bundle file as the bundle loader opens it: the archive, every asset in it through its loader.
#include "engine/assets/asset_bundle.h"
#include "engine/platform/files.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const auto path = fuzz::DataRoot() / "bundle.zip";
    eng::Files::writeBytes(path, fuzz::Bytes(data, size));
    if (auto bundle = eng::AssetBundle::LoadFromFile(path.string(), "fuzz/bundle")) {
        (void)bundle->LoadAllAssets();
        bundle->Unload(true);
    }
    return 0;
}
