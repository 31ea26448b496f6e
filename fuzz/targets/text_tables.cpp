// The content pack's text tables as the game reads them: the UI texts with their format items, the
// model catalogue's display order and colours, the gallery kinds and the kind migration table.
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/state/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Boot();
    const std::string text = fuzz::Text(data, size);
    LocalizationManager& loc = *LocalizationManager::m_Instance();
    for (const char* name : {"modelindex", "modelbg", "modeldis", "picturekind", "changekind"}) {
        loc.RealeaseTextRes(name);
        loc.LoadTextResByStringData(name, text, "\r\n", "\t");
    }
    const std::vector<std::string> rows = loc.GetAllRowName("picturekind");
    if (static_cast<int>(rows.size()) != loc.GetDataCount("picturekind")) fuzz::Fail("row names and count differ");
    for (const std::string& row : rows) {
        for (int column = -1; column <= 3; ++column) (void)loc.GetDataByDictionary("picturekind", row, column);
        (void)loc.GetDataByDictionary("changekind", row, "en");
    }
    loc.SetLocalText(text);
    const ObjectList arguments = {7, 2.5f, std::string("x"), -3, 12345678.9, true};
    for (const std::string& row : rows) {
        (void)loc.GetText(row);
        (void)loc.GetTextByFormat(row, arguments);
        (void)loc.GetTextByFormat(row, {});
        (void)LocalizationManager::Format(row, arguments);
    }
    DudiRuz3DManager& models = *DudiRuz3DManager::m_Instance();
    models.BuildCatalogue();
    for (int index = 0; index <= 83; ++index) (void)models.GetModelByIndex(index);
    return 0;
}
