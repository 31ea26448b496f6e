/*
 * Builds, wholly in memory, what a promotion server hands out for three made-up games: a JSON
 * config and one zip package per game. Each game pairs its config entry with its package files,
 * and both are made in one step so that a path named in the entry also exists in the package. Card
 * pictures are drawn in code and encoded as PNG, while the animation is one sample recoloured per
 * game. A caller gets the games first, derives the config from them, then passes both with a key
 * to the last step, which zips, enciphers and names the results. Failures surface as exceptions.
 */
#include "tools/promlet/promlet_content.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>

#include "engine/codec/png.h"
#include "engine/codec/xxtea.h"
#include "tools/art/canvas.h"
#include "tools/skelart/skel_art.h"

namespace promletcontent {
namespace {

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Flips the picture while copying it: with a height of 32, drawn row 0 lands in row 31 and row 31
// in row 0. Each copy takes width * 4 bytes, so both images must keep four bytes per pixel without
// padding between rows.
Bytes Png(const art::RgbaImage& img) {
    eng::codec::Image out = eng::codec::Image::blank(img.width, img.height);
    // The engine keeps rows bottom-up; the art is drawn top-down.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&out.pixels[static_cast<std::size_t>(img.height - 1 - y) * img.width * 4], img.at(0, y),
                    static_cast<std::size_t>(img.width) * 4);
    auto png = eng::codec::encodePng(out);
    if (!png) throw std::runtime_error("a card image does not encode");
    return *png;
}

// The page of the sample animation with its red and blue channels swapped or its hue turned green.
art::RgbaImage Recoloured(const art::RgbaImage& page, int variant) {
    art::RgbaImage out = page;
    // Variant 0 leaves the page as it is, 1 swaps the first two bytes of a pixel and 2 the first
    // and third, so #3aa0e8 becomes #e8a03a under 2. The fourth byte, the opacity, is left alone.
    for (std::size_t i = 0; i + 3 < out.pixels.size(); i += 4) {
        uint8_t* p = &out.pixels[i];
        if (variant == 1) std::swap(p[0], p[1]);  // mint
        if (variant == 2) std::swap(p[0], p[2]);  // rose
    }
    return out;
}

Bytes CardBackground(art::Colour tint) {
    art::Canvas c(260, 306);
    // The shadow goes first so that the card covers its middle. The gradient below runs from y 6
    // to y 296, the card's own top and bottom edge (6 + 290).
    c.shadow(art::roundRect(10, 10, 240, 286, 28), art::hex("#000000", 0.25f), 8);
    c.fillVertical(art::roundRect(8, 6, 244, 290, 28), art::hex("#ffffff"), 6, art::mix(art::hex("#ffffff"), tint, 0.35f), 296);
    c.fill(art::ring(130, 122, 96, 3), art::mix(tint, art::hex("#ffffff"), 0.5f));
    return Png(c.image());
}

Bytes PlayButton() {
    art::Canvas c(72, 32);
    c.fillVertical(art::roundRect(1, 1, 70, 30, 15), art::hex("#ffd75e"), 1, art::hex("#f6a623"), 31);
    return Png(c.image());
}

Bytes AdCircle() {
    art::Canvas c(37, 37);
    c.fill(art::circle(18.5f, 18.5f, 17.5f), art::hex("#e9edf2"));
    c.fill(art::ring(18.5f, 18.5f, 17, 1.5f), art::hex("#b8c0cc"));
    return Png(c.image());
}

// Both buttons pass a text message to window.kestrin and do nothing where that object is missing,
// as in an ordinary browser.
const char* kPlayablePage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">
<title>Jelly Hop</title>
<style>
body{margin:0;height:100vh;display:flex;flex-direction:column;align-items:center;justify-content:center;
background:linear-gradient(#8fe3ff,#3aa0e8);font-family:sans-serif;color:#1d2b3a}
h1{font-size:9vw;margin:0 0 6vh}
#jelly{width:30vw;height:30vw;border-radius:50% 50% 45% 45%;background:#5ec8f5;box-shadow:0 2vw 0 #2a7fb8;
animation:hop 1s infinite ease-in-out}
@keyframes hop{0%,100%{transform:translateY(0) scale(1.1,.9)}50%{transform:translateY(-12vh) scale(.95,1.05)}}
button{margin-top:8vh;font-size:6vw;padding:2vh 10vw;border:0;border-radius:8vw;background:#ffd75e}
#close{position:fixed;top:3vh;right:4vw;margin:0;padding:1vh 3vw;background:#fff8}
</style></head>
<body><h1>Jelly Hop</h1><div id="jelly"></div>
<button onclick="send('OpenStore?play')">Play now</button>
<button id="close" onclick="send('CloseWebView?')">&#x2715;</button>
<script>function send(m){if(window.kestrin&&window.kestrin.postMessage)window.kestrin.postMessage(m);}</script>
</body></html>
)html";

SampleGame MakeGame(const std::string& name, const std::string& small, int variant, int priority,
                    const std::string& package, art::Colour tint, bool playable) {
    skelart::Skeletal anim = skelart::buildPromotionSample();
    SampleGame g;
    // The nested pairs become a JSON object because each inner list has two items and starts with
    // a string. The "playable" path must stay equal to the path of the file added at the end, or
    // the entry points at nothing in the package.
    g.entry = {{"name", name},
               {"nameSmall", small},
               {"awaysShow", priority},
               {"version", 1},
               {"packageName", package},
               {"packageNameIOS", package},
               {"iosAppID", "id" + std::to_string(1000 + variant)},
               {"playable", playable ? "playable/index.html" : ""}};
    // The three animation files share the base name `small`; the card images have the same names
    // in each package.
    g.files.push_back({small + ".json", Text(anim.skeletonJson)});
    g.files.push_back({small + ".atlas", Text(anim.atlasText)});
    g.files.push_back({small + ".png", Png(Recoloured(anim.page, variant))});
    g.files.push_back({"promletbg.png", CardBackground(tint)});
    g.files.push_back({"videoplay.png", PlayButton()});
    g.files.push_back({"promletcircle.png", AdCircle()});
    if (playable) g.files.push_back({"playable/index.html", Text(kPlayablePage)});
    return g;
}

}  // namespace

std::vector<SampleGame> SampleGames() {
    return {MakeGame("Jelly Hop", "jellyhop", 0, 3, "com.dudiruz.jellyhop", art::hex("#3aa0e8"), true),
            MakeGame("Mint Jelly", "jellymint", 1, 2, "com.dudiruz.mintjelly", art::hex("#4cc38a"), false),
            MakeGame("Rose Jelly", "jellyrose", 2, 1, "com.dudiruz.rosejelly", art::hex("#e85a8a"), false)};
}

nlohmann::json SampleConfig(const std::vector<SampleGame>& games) {
    // Starts as an explicit array so that an empty list of games gives [] and not null.
    nlohmann::json data = nlohmann::json::array();
    for (const SampleGame& g : games) data.push_back(g.entry);
    return {{"baseConfig",
             {{"openSmallAndroid", 1}, {"openSmallIOS", 1}, {"openFullScreenAndroid", 1}, {"openFullScreenIOS", 1}}},
            {"data", data}};
}

Bytes ZipFiles(const std::vector<PackageFile>& files) {
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!out) throw std::runtime_error("zip: no buffer");
    // The archive takes over one reference to the buffer and drops it when closed or discarded.
    // This second reference keeps the buffer alive so that the finished bytes can be read from it
    // afterwards.
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &ze);
    if (!z) {
        zip_source_free(out);
        throw std::runtime_error("zip: cannot open");
    }
    for (const PackageFile& f : files) {
        // libzip frees the copy once it is done with it; an empty entry needs none.
        void* copy = nullptr;
        if (!f.bytes.empty()) {
            copy = std::malloc(f.bytes.size());
            std::memcpy(copy, f.bytes.data(), f.bytes.size());
        }
        // The last argument hands the copy over to libzip. The bytes are read as late as
        // zip_close, which is why they are not tied to the caller's list.
        zip_source_t* src = zip_source_buffer(z, copy, f.bytes.size(), copy ? 1 : 0);
        // With the overwrite flag a repeated path replaces the earlier entry. The archive owns
        // `src` once this succeeds; after a failure it is still ours to free.
        const zip_int64_t index = src ? zip_file_add(z, f.path.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            zip_source_free(out);
            throw std::runtime_error("zip: cannot add " + f.path);
        }
        // The Unix mode sits in the upper 16 bits of the attributes: S_IFLNK | 0777 is 0xA1FF,
        // stored as 0xA1FF0000. It marks the entry as a link whose bytes are the target.
        if (f.isLink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    // The archive is written here. A failed close leaves it open, so it has to be discarded before
    // the buffer is released.
    if (zip_close(z) != 0) {
        zip_discard(z);
        zip_source_free(out);
        throw std::runtime_error("zip: cannot close");
    }
    Bytes bytes;
    zip_stat_t st;
    // A failed stat or open and a short read all leave `bytes` empty, which the single check after
    // the release turns into an exception.
    if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
        bytes.resize(static_cast<std::size_t>(st.size));
        const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(out, bytes.data(), bytes.size());
        zip_source_close(out);
        if (got < 0 || static_cast<std::size_t>(got) != bytes.size()) bytes.clear();
    }
    zip_source_free(out);
    if (bytes.empty()) throw std::runtime_error("zip: cannot read the archive back");
    return bytes;
}

std::string PackageName(const std::string& name, int version) {
    std::string n = name;
    std::replace(n.begin(), n.end(), ' ', '_');
    return n + "_v" + std::to_string(version) + ".zip";
}

std::map<std::string, Bytes> ServerFiles(const nlohmann::json& config, const std::vector<SampleGame>& games,
                                         const std::string& key) {
    std::map<std::string, Bytes> out;
    out["config.json"] = eng::codec::xxteaEncrypt(Text(config.dump(1)), key);
    // The entry must hold "name" and "version", since reading a missing key of a const JSON object
    // is undefined. Two games with the same name and version would share one map key, and the
    // later package would replace the earlier.
    for (const SampleGame& g : games) {
        const int version = g.entry["version"].get<int>();
        out[PackageName(g.entry["name"].get<std::string>(), version)] = eng::codec::xxteaEncrypt(ZipFiles(g.files), key);
    }
    return out;
}

}  // namespace promletcontent
