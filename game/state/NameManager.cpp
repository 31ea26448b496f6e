/*
 * Draws names at random by row id from tables that LocalizationManager holds. Parsing puts the
 * numeric row keys into pools; a draw takes an id from a pool and reads the text in the column for
 * the current language. Init empties the pools, so it comes first, and a table must be loaded in
 * LocalizationManager before it is parsed here.
 */
#include "game/state/NameManager.h"

#include "engine/core/log.h"
#include "game/state/LocalizationManager.h"

bool NameManager::Init(const ObjectList&) {
    singleName = AutoContainer();
    firstName = AutoContainer();
    lastName = AutoContainer();
    mSingleMap = {{eng::SystemLanguage::Chinese, 1}, {eng::SystemLanguage::English, 2}};
    mMatchMap = {{eng::SystemLanguage::Chinese, {1, 2}}, {eng::SystemLanguage::English, {3, 4}}};
    return true;
}

namespace {

void AddRows(const std::string& table, std::initializer_list<AutoContainer*> pools) {
    for (const std::string& key : Single<LocalizationManager>::m_Instance()->GetAllRowName(table)) {
        try {
            // The try block covers one row, so a heading or other non-numeric key costs only that
            // row.
            const int id = std::stoi(key);
            for (AutoContainer* p : pools) p->Add(id);
        } catch (...) {
            eng::Log::warning("name table " + table + ": row key '" + key + "' is not a number; skipped");
        }
    }
}

}  // namespace

void NameManager::ParseText(const std::string& table) {
    mTextName = table;
    // Rows are added to what the pool holds, while only the last table name is kept for the
    // lookups.
    AddRows(table, {&singleName});
}

void NameManager::ParseMatchText(const std::string& table) {
    mMatchTextName = table;
    AddRows(table, {&firstName, &lastName});
}

std::string NameManager::GetSingleName(int& index) {
    index = singleName.GetItem();
    if (index < 0) return {};
    LocalizationManager* lm = Single<LocalizationManager>::m_Instance();
    return lm->GetDataByDictionary(mTextName, std::to_string(index), mSingleMap[lm->GetLanguage()]);
}

std::string NameManager::GetMatchName() {
    LocalizationManager* lm = Single<LocalizationManager>::m_Instance();
    // A language without an entry gets the default columns 1 and 2 of MatchName.
    const MatchName columns = mMatchMap[lm->GetLanguage()];
    const int first = firstName.GetItem();
    const int last = lastName.GetItem();
    std::string out;
    // Each part is tested by itself, so when one pool has run out the name consists of the other
    // part alone.
    if (first >= 0) out += lm->GetDataByDictionary(mMatchTextName, std::to_string(first), columns.firstIndex);
    if (last >= 0) out += lm->GetDataByDictionary(mMatchTextName, std::to_string(last), columns.lastindex);
    return out;
}

void NameManager::Reset() {
    singleName.Reset();
    firstName.Reset();
    lastName.Reset();
}
