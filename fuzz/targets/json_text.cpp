// The flat JSON reader of the player file and the preference records, and its writer: whatever a text
// value holds, the writer's output is read back.
#include <algorithm>

#include "fuzz/support.h"
#include "game/state/JsonTextReader.h"
#include "game/state/JsonTextWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    if (auto parsed = JsonTextReader::Parse(text)) {
        for (const char* key : {"a", "goldNum", "drawingList", "lastMarkTime"}) {
            (void)parsed->GetInt(key);
            (void)parsed->GetBool(key);
            (void)parsed->GetText(key);
        }
    }
    JsonTextWriter w;
    w.Text("text", text).Number("n", static_cast<int64_t>(size)).Bool("b", size % 2 == 0);
    const auto back = JsonTextReader::Parse(w.ToString());
    if (!back || !back->GetText("text")) fuzz::Fail("the writer wrote text its reader refuses");
    // ASCII needs no replacement, so it must come back as it went in.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && *back->GetText("text") != text) fuzz::Fail("a text came back as another text");
    return 0;
}
