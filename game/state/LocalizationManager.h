#pragma once
// The text tables: named tables that other subsystems load and look up, the UI text table "localtext"
// in the UI language chosen once from the device, and the privacy-policy text. Main thread only.
//
// A table bundle that is missing or a table that is malformed gives a log line and no table: lookups
// in it give the empty text, and start-up goes on.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/device.h"
#include "game/frame/BaseManager.h"
#include "game/frame/ObjectList.h"
#include "game/state/TableReader.h"

class LocalizationManager : public BaseManager<LocalizationManager> {
public:
    LocalizationManager() = default;

    bool Init(const ObjectList& pParas) override;
    void PreLoad();

    // Loads bundle "text/" + name, parses its text asset of that name and keeps the table under name.
    // A table already held is not loaded again.
    void LoadTextResByAssetBundle(const std::string& name, const std::string& rowSeparator,
                                  const std::string& cellSeparator);
    // Keeps a table parsed from the text under name (a malformed one is not kept).
    void LoadTextResByStringData(const std::string& name, const std::string& text, const std::string& rowSeparator,
                                 const std::string& cellSeparator);
    void RealeaseTextRes(const std::string& name);
    bool HasTable(const std::string& name) const { return mLocalDataDictionary.count(name) != 0; }

    std::string GetDataByDictionary(const std::string& table, const std::string& rowKey, int columnIndex) const;
    std::string GetDataByDictionary(const std::string& table, const std::string& rowKey,
                                    const std::string& columnName) const;
    std::vector<std::string> GetAllRowName(const std::string& table) const;
    int GetDataCount(const std::string& table) const;

    // The UI text of the id in the UI language.
    std::string GetText(int id) const { return GetText(std::to_string(id)); }
    std::string GetText(const std::string& id) const;
    // The UI text used as a composite format: {0}, {1}, ... (with an optional ",alignment" and
    // ":format") take the arguments in order; "{{" and "}}" stand for braces.
    std::string GetTextByFormat(int id, const ObjectList& arguments) const;
    std::string GetTextByFormat(const std::string& id, const ObjectList& arguments) const;
    std::string GetLocalText(const std::string& rowKey, const std::string& columnName) const;
    std::string GetLocalText(const std::string& rowKey, int columnIndex) const;

    bool CheckIsCN() const { return mSystemLanguage == eng::SystemLanguage::Chinese; }
    eng::SystemLanguage GetLanguage() const { return mSystemLanguage; }
    void SetLanguage(eng::SystemLanguage language) { mSystemLanguage = language; }
    std::string GetSubPrivacy() const { return privacyStr; }

    // The UI text table's own parsing, for a text at hand.
    void SetLocalText(const std::string& text);

    // Composite formatting as the UI texts use it; a placeholder without an argument stays as it is.
    static std::string Format(const std::string& format, const ObjectList& arguments);

    eng::SystemLanguage mSystemLanguage = eng::SystemLanguage::English;
    std::unordered_map<std::string, TextTool::TableReader> mLocalDataDictionary;
    TextTool::TableReader mLocalTextData;
    std::map<eng::SystemLanguage, int> mLocalMap;
    std::vector<std::string> mPreLoadPath{"modeldis", "modelindex", "modelbg"};
    std::string privacyStr;

private:
    // The text of one text asset of a single-asset bundle; the bundle is released before returning.
    static std::optional<std::string> LoadBundleText(const std::string& bundlePath, const std::string& assetName);
    const TextTool::TableReader* FindTable(const std::string& table) const;
};
