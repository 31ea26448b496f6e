/*
 * Loads tab-separated text tables from asset bundles, answers lookups in them and fills numbers
 * and names into UI texts. Init chooses the language from the device, loads the preset tables,
 * adjusts one of them for older players and then loads the UI text table. Named tables live in a
 * dictionary that other code can add to or remove from, while the UI table is held apart and read
 * by the column that belongs to the language. GetTextByFormat joins the two halves: it looks up a
 * text and passes it through Format, which replaces each placeholder with a formatted argument.
 */
#include "game/state/LocalizationManager.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"
#include "game/state/PlayerData.h"

namespace {

const char* const kRowSeparator = "\r\n";
const char* const kCellSeparator = "\t";

template <class T>
std::string shortest(T value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return {};
    return std::string(buf, end);
}

// any_cast matches the exact stored type and converts nothing, so each integer type needs its own
// attempt. A size_t above INT64_MAX gives no value, and formatArgument then ends with the empty
// text.
std::optional<long long> asInteger(const std::any& a) {
    if (auto v = std::any_cast<int>(&a)) return *v;
    if (auto v = std::any_cast<long>(&a)) return *v;
    if (auto v = std::any_cast<long long>(&a)) return *v;
    if (auto v = std::any_cast<unsigned>(&a)) return *v;
    if (auto v = std::any_cast<short>(&a)) return *v;
    if (auto v = std::any_cast<int64_t>(&a)) return *v;
    if (auto v = std::any_cast<size_t>(&a)) {
        if (*v <= static_cast<size_t>(INT64_MAX)) return static_cast<long long>(*v);
    }
    return std::nullopt;
}

std::optional<double> asReal(const std::any& a) {
    if (auto v = std::any_cast<double>(&a)) return *v;
    if (auto v = std::any_cast<float>(&a)) return *v;
    return std::nullopt;
}

// Puts a comma wherever a multiple of three digits is left. For "-1234567.50" the whole part is
// "1234567"; commas go in before index 1 (6 digits left) and index 4 (3 left), giving
// "-1,234,567.50". The sign and the fraction are copied unchanged.
std::string groupThousands(const std::string& digits) {
    // digits: optional sign, integer part, optional fraction.
    size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    size_t dot = digits.find('.');
    if (dot == std::string::npos) dot = digits.size();
    std::string out = digits.substr(0, start);
    const std::string whole = digits.substr(start, dot - start);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out + digits.substr(dot);
}

std::string fixed(double value, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and the 99
    // decimals that formatArgument allows that is 410 characters. Raising that limit of 99 means
    // checking this size again.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// One argument written as the UI texts expect: integers in decimal, reals in their shortest form,
// "D<n>" pads integers with zeros, "F<n>" and "N<n>" fix the decimals (N also groups thousands).
std::string formatArgument(const std::any& a, const std::string& pattern) {
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "d3" and "D3" mean
    // the same.
    const char kind = pattern.empty() ? '\0' : static_cast<char>(pattern[0] & ~0x20);
    int width = -1;
    if (pattern.size() > 1) {
        int w = 0;
        auto [end, ec] = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), w);
        // The rest of the pattern must be a number from 0 to 99 as a whole. Otherwise the width
        // stays -1, which means "not given": "F" and "Fx" both use the default of two decimals,
        // while "F0" gives none.
        if (ec == std::errc() && end == pattern.data() + pattern.size() && w >= 0 && w <= 99) width = w;
    }
    if (auto i = asInteger(a)) {
        if (kind == 'D') {
            // The magnitude in unsigned arithmetic: the most negative integer has no positive twin.
            const auto u = static_cast<unsigned long long>(*i);
            std::string digits = std::to_string(*i < 0 ? 0ull - u : u);
            // The width counts digits only and the sign is added afterwards, so -5 with "D3"
            // becomes "-005".
            if (width > 0 && static_cast<int>(digits.size()) < width)
                digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
            return (*i < 0 ? "-" : "") + digits;
        }
        if (kind == 'F') return fixed(static_cast<double>(*i), width < 0 ? 2 : width);
        if (kind == 'N') return groupThousands(fixed(static_cast<double>(*i), width < 0 ? 2 : width));
        return std::to_string(*i);
    }
    if (auto r = asReal(a)) {
        if (kind == 'F') return fixed(*r, width < 0 ? 2 : width);
        if (kind == 'N') return groupThousands(fixed(*r, width < 0 ? 2 : width));
        // A float is written from its own type: 0.1f gives "0.1", whereas the same value widened
        // to double would need many more digits to be exact.
        if (auto f = std::any_cast<float>(&a)) return shortest(*f);
        return shortest(*r);
    }
    if (auto s = std::any_cast<std::string>(&a)) return *s;
    if (auto s = std::any_cast<const char*>(&a)) return *s ? std::string(*s) : std::string();
    if (auto b = std::any_cast<bool>(&a)) return *b ? "True" : "False";
    // An argument of a type not handled above becomes the empty text.
    return {};
}

}  // namespace

bool LocalizationManager::Init(const ObjectList& pParas) {
    (void)pParas;
    mSystemLanguage = eng::Device::systemLanguage() == eng::SystemLanguage::Chinese ? eng::SystemLanguage::Chinese
                                                                                    : eng::SystemLanguage::English;
    // LoadTextResByAssetBundle skips names that are already held, so without this a second Init
    // would keep the old tables, including the "modelindex" changed below.
    mLocalDataDictionary.clear();
    PreLoad();
    // Players from before the second model order keep model 76 at gallery position 7.
    if (Single<PlayerData>::m_Instance()->CheckIsOldPlayerForSmokeModel()) {
        // This has to follow PreLoad, which brings the table in. The direct find lets a missing
        // table pass without another log line.
        auto it = mLocalDataDictionary.find("modelindex");
        if (it != mLocalDataDictionary.end()) it->second.ChangeData("7", 1, "76");
    }
    // When the asset is missing, the UI table is replaced by an empty one, so nothing from an
    // earlier Init remains.
    if (auto text = LoadBundleText("text/localtext", "localtext"))
        SetLocalText(*text);
    else
        mLocalTextData = TextTool::TableReader();
    mLocalMap.clear();
    // These are the column numbers GetText uses in the UI table; a change in the column order of
    // that table must be matched here.
    mLocalMap[eng::SystemLanguage::Chinese] = 1;
    mLocalMap[eng::SystemLanguage::English] = 2;
    m_IsInit = true;
    return true;
}

// Tables that fail to load are skipped and the rest still load. The privacy text depends on the
// language, so mSystemLanguage must be set before this runs; a later SetLanguage does not load it
// again.
void LocalizationManager::PreLoad() {
    for (const std::string& name : mPreLoadPath)
        LoadTextResByAssetBundle(name, kRowSeparator, kCellSeparator);
    const std::string privacy = CheckIsCN() ? "privacy_cn" : "privacy_en";
    privacyStr = LoadBundleText("text/" + privacy, privacy).value_or(std::string());
}

std::optional<std::string> LocalizationManager::LoadBundleText(const std::string& bundlePath,
                                                               const std::string& assetName) {
    ABManagerDepend* loader = Single<ABManagerDepend>::m_Instance();
    const std::string key = loader->LoadAssetBundle(bundlePath, false, false);
    std::optional<std::string> text;
    // The text goes into a string of its own before the bundle is given back, so the result does
    // not depend on the asset. The release below also runs when the asset was not found, which
    // keeps each load paired with one release.
    if (auto asset = loader->GetResource<eng::TextAsset>(key, assetName)) text = asset->text();
    loader->Realease(bundlePath, false, true);
    if (!text) eng::Log::error("text asset " + assetName + " missing in bundle " + key);
    return text;
}

void LocalizationManager::LoadTextResByAssetBundle(const std::string& name, const std::string& rowSeparator,
                                                   const std::string& cellSeparator) {
    // To load fresh contents under the same name, call RealeaseTextRes first.
    if (HasTable(name)) return;
    if (auto text = LoadBundleText("text/" + name, name))
        LoadTextResByStringData(name, *text, rowSeparator, cellSeparator);
}

// Unlike the bundle variant this replaces a table already held under the name. A malformed text
// returns before the assignment, so an earlier table survives it.
void LocalizationManager::LoadTextResByStringData(const std::string& name, const std::string& text,
                                                  const std::string& rowSeparator, const std::string& cellSeparator) {
    TextTool::TableReader table(text, rowSeparator, cellSeparator);
    if (!table.IsValid()) {
        eng::Log::error("text table " + name + " is malformed and was not kept");
        return;
    }
    mLocalDataDictionary[name] = std::move(table);
}

void LocalizationManager::RealeaseTextRes(const std::string& name) {
    mLocalDataDictionary.erase(name);
}

void LocalizationManager::SetLocalText(const std::string& text) {
    TextTool::TableReader table(text, kRowSeparator, kCellSeparator);
    if (!table.IsValid()) eng::Log::error("text table localtext is malformed; UI texts are empty");
    // The new table is stored even when it is malformed, so the earlier UI texts are gone either
    // way.
    mLocalTextData = std::move(table);
}

// The pointer stays good while other tables are added, since unordered_map does not move its
// elements, but not after RealeaseTextRes of that name or another Init. Callers here use it at
// once and turn null into an empty result.
const TextTool::TableReader* LocalizationManager::FindTable(const std::string& table) const {
    auto it = mLocalDataDictionary.find(table);
    if (it == mLocalDataDictionary.end()) {
        eng::Log::warning("text table " + table + " is not loaded");
        return nullptr;
    }
    return &it->second;
}

std::string LocalizationManager::GetDataByDictionary(const std::string& table, const std::string& rowKey,
                                                     int columnIndex) const {
    const TextTool::TableReader* t = FindTable(table);
    return t ? t->GetData(rowKey, columnIndex) : std::string();
}

std::string LocalizationManager::GetDataByDictionary(const std::string& table, const std::string& rowKey,
                                                     const std::string& columnName) const {
    const TextTool::TableReader* t = FindTable(table);
    return t ? t->GetData(rowKey, columnName) : std::string();
}

std::vector<std::string> LocalizationManager::GetAllRowName(const std::string& table) const {
    const TextTool::TableReader* t = FindTable(table);
    return t ? t->GetAllRowNames() : std::vector<std::string>();
}

int LocalizationManager::GetDataCount(const std::string& table) const {
    const TextTool::TableReader* t = FindTable(table);
    return t ? t->GetDataCount() : 0;
}

// The id is the row key and the language selects the column, so a SetLanguage call takes effect on
// the next lookup without loading anything.
std::string LocalizationManager::GetText(const std::string& id) const {
    auto column = mLocalMap.find(mSystemLanguage);
    // A language without a column of its own reads the English one.
    const int index = column != mLocalMap.end() ? column->second : 2;
    return mLocalTextData.GetData(id, index);
}

std::string LocalizationManager::GetTextByFormat(int id, const ObjectList& arguments) const {
    return GetTextByFormat(std::to_string(id), arguments);
}

std::string LocalizationManager::GetTextByFormat(const std::string& id, const ObjectList& arguments) const {
    const std::string text = GetText(id);
    if (text.empty()) return text;
    return Format(text, arguments);
}

// Both GetLocalText forms read the column the caller names and ignore the UI language.
std::string LocalizationManager::GetLocalText(const std::string& rowKey, const std::string& columnName) const {
    return mLocalTextData.GetData(rowKey, columnName);
}

std::string LocalizationManager::GetLocalText(const std::string& rowKey, int columnIndex) const {
    return mLocalTextData.GetData(rowKey, columnIndex);
}

// Walks the format once from left to right and never scans inserted values again, so braces inside
// an argument stay plain text. For "{0,8:N1}" and 1234.56 the index is 0, the alignment 8 and the
// pattern "N1"; the value becomes "1,234.6", seven characters, and one blank goes in front.
std::string LocalizationManager::Format(const std::string& format, const ObjectList& arguments) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces must be tested before placeholders: "{{0}}" becomes the plain text "{0}"
        // and takes no argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        // A single closing brace outside a placeholder is copied like any other character.
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const size_t close = format.find('}', i + 1);
        // An opening brace that is never closed ends the scan, and the rest of the format is
        // copied unchanged.
        if (close == std::string::npos) {
            out.append(format, i, std::string::npos);
            break;
        }
        const std::string item = format.substr(i + 1, close - i - 1);
        // The pattern is cut off at the first colon before the comma is looked for, so a comma
        // inside the pattern is not taken for an alignment.
        const size_t colon = item.find(':');
        const std::string head = item.substr(0, colon);
        const std::string pattern = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        const size_t comma = head.find(',');
        const std::string indexText = head.substr(0, comma);
        int index = -1;
        int alignment = 0;
        auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The index must be digits from end to end and within the arguments. "{}", "{ 0}" and
        // "{name}" all fail here and are copied with their braces.
        bool ok = ec == std::errc() && end == indexText.data() + indexText.size() && index >= 0 &&
                  static_cast<size_t>(index) < arguments.size();
        if (ok && comma != std::string::npos) {
            std::string a = head.substr(comma + 1);
            // Blanks are allowed between the comma and the number, as in "{0, 5}", because
            // from_chars does not skip them itself.
            while (!a.empty() && a.front() == ' ')
                a.erase(a.begin());
            auto [e2, ec2] = std::from_chars(a.data(), a.data() + a.size(), alignment);
            // The bound keeps a mistyped alignment from adding more than 999 blanks.
            ok = ec2 == std::errc() && e2 == a.data() + a.size() && alignment > -1000 && alignment < 1000;
        }
        if (!ok) {
            eng::Log::warning("text format item {" + item + "} has no argument");
            out.append(format, i, close - i + 1);
            i = close + 1;
            continue;
        }
        std::string value = formatArgument(arguments[static_cast<size_t>(index)], pattern);
        const size_t pad = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (value.size() < pad) {
            // A positive alignment puts the blanks in front and a negative one behind: 7 gives "
            // 7" for "{0,4}" and "7   " for "{0,-4}". A value that is already wide enough is never
            // cut.
            if (alignment > 0)
                value.insert(0, pad - value.size(), ' ');
            else
                value.append(pad - value.size(), ' ');
        }
        out += value;
        i = close + 1;
    }
    return out;
}
