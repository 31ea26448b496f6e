// Outside files the game turns into its own: an album photo made into the import's camera frame (decoded
// only as far as the stretch needs, its memory bounded), and a .vox model taken by the model game (sizes
// over the limits refused before any meshing). What is taken must fit what the game relies on.
#include "fuzz/support.h"
#include "game/model3d/VoxelImporter.h"
#include "game/secondary/import/UGUI_ImpCamera.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = fuzz::Bytes(data, size);
    eng::codec::DecodeStats stats;
    if (const auto photo = UGUI_ImpCamera::DecodePhoto(bytes, 176, 144, &stats)) {
        if (photo->width != 176 || photo->height != 144 || !photo->valid()) fuzz::Fail("a photo missed the frame");
        if (stats.peakBytes > (std::size_t{256} << 20)) fuzz::Fail("a photo took more than 256 MB to import");
    }
    if (const auto chunk = VoxelImporter::LoadFromBytes(bytes)) {
        std::string why;
        const auto quads = VoxelImporter::MeshWithinLimits(*chunk, why);
        if (quads && quads->quadCount() > static_cast<std::size_t>(VoxelLimits::MaxQuads))
            fuzz::Fail("a model over the quad limit was taken");
        if (!quads && why.empty()) fuzz::Fail("a model was refused without a reason");
    }
    return 0;
}
