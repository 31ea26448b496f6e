#pragma once
// Older random names from two text tables: single names by row, and a first name and a last name
// drawn from independent rows; the column follows the UI language. Draws do not repeat until given back.
#include <map>
#include <string>

#include "engine/platform/device.h"
#include "game/frame/BaseManager.h"
#include "game/toolkit/AutoContainer.h"

class NameManager : public BaseManager<NameManager> {
public:
    struct MatchName {
        int firstIndex = 1;
        int lastindex = 2;
    };

    bool Init(const ObjectList& pParas) override;
    void ParseText(const std::string& table) override;
    void ParseMatchText(const std::string& table);
    // The name in the UI language's column, and the row drawn (-1 with none left: empty text).
    std::string GetSingleName(int& index);
    std::string GetMatchName();
    void Back(int id) { singleName.Back(id); }
    void Reset();
    void AddSingleMap(eng::SystemLanguage language, int column) { mSingleMap[language] = column; }
    void AddMatchMap(eng::SystemLanguage language, int first, int last) { mMatchMap[language] = {first, last}; }

    std::string mTextName;
    AutoContainer singleName;
    std::string mMatchTextName;
    AutoContainer firstName;
    AutoContainer lastName;
    std::map<eng::SystemLanguage, int> mSingleMap;
    std::map<eng::SystemLanguage, MatchName> mMatchMap;
};
