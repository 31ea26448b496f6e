/*
 * Fills two maps from one XML text table, one with the texts of the chosen language and one with
 * the English texts, and answers lookups from them. The maps and the language code are static, so
 * the whole program shares them. GetContent and DefaultContent load the asset when their map is
 * empty, and a language change reloads both maps at once. GetText tries the chosen language first,
 * then English, and last returns a marker text built from the key.
 */
#include "game/state/Localization.h"

#include <pugixml.hpp>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "game/frame/ABManagerDepend.h"

namespace {

const char* const kBundle = "local/localizationtext";

// The first text of a key goes in as it is. A repeated key keeps its single entry, but the text
// becomes the key plus the alert, so the duplicate shows up wherever that text is used.
void Put(std::map<std::string, std::string>& map, const std::string& key, const std::string& text) {
    auto [it, added] = map.emplace(key, text);
    if (!added) it->second = key + Localization::ALERT_DUMPLACATION;
}

void AddContent(const pugi::xml_node& node, const std::string& language,
                std::map<std::string, std::string>& content, std::map<std::string, std::string>& defaults) {
    for (pugi::xml_node entry : node.children()) {
        if (entry.type() != pugi::node_element || Localization::XML_NODE_KEY != entry.name()) continue;
        const std::string key = entry.attribute(Localization::XML_ATTRIBUTE_NAME.c_str()).value();
        for (pugi::xml_node text : entry.children()) {
            if (text.type() != pugi::node_element) continue;
            const std::string name = text.name();
            const std::string value = text.child_value();
            // The two tests are independent: with the language set to "EN" each English text goes
            // into both maps.
            if (name == language) Put(content, key, value);
            if (name == Localization::LANGUAGE_ENGLISH) Put(defaults, key, value);
        }
    }
}

}  // namespace

void Localization::SetLanguage(const std::string& code) {
    if (code == _language) return;
    // The new code must be stored before the load, because parsing picks the child elements that
    // match _language.
    _language = code;
    CreateContent();
}

void Localization::SetLanguage(const SystemLanguage& systemLanguage) { SetLanguage(LanguageEnumToString(systemLanguage)); }

std::string Localization::LanguageEnumToString(const SystemLanguage& systemLanguage) {
    const std::string& c = systemLanguage.code;
    auto starts = [&](const char* p) { return c.rfind(p, 0) == 0; };
    if (starts("zh")) {
        // "zh_TW" or "zh-Hant" therefore gives "EN", while "zh_CN" or plain "zh" gives "CN".
        const bool traditional = c.find("TW") != std::string::npos || c.find("HK") != std::string::npos ||
                                 c.find("MO") != std::string::npos || c.find("Hant") != std::string::npos;
        return traditional ? LANGUAGE_ENGLISH : LANGUAGE_SIMPLIFIED_CHINESE;
    }
    if (starts("fr")) return LANGUAGE_FRENCH;
    if (starts("de")) return LANGUAGE_GERMAN;
    if (starts("it")) return LANGUAGE_ITALY;
    if (starts("ja")) return LANGUAGE_JAPANESE;
    if (starts("ko")) return LANGUAGE_KOREA;
    if (starts("ru")) return LANGUAGE_RUSSIA;
    if (starts("es")) return LANGUAGE_SPANISH;
    return LANGUAGE_ENGLISH;
}

std::string Localization::GetText(const std::string& key) {
    const auto& content = GetContent();
    if (auto it = content.find(key); it != content.end()) return it->second;
    const auto& defaults = DefaultContent();
    if (auto it = defaults.find(key); it != defaults.end()) return it->second;
    return key + ALERT_KEY_MISSING;
}

const std::map<std::string, std::string>& Localization::GetContent() {
    // Emptiness is the only sign of "not loaded", so a table that gave no texts is loaded again on
    // the next call. The reference returned points at the live map, whose entries a later reload
    // or Reset removes.
    if (_content.empty()) CreateContent();
    return _content;
}

const std::map<std::string, std::string>& Localization::DefaultContent() {
    if (_defaultContent.empty()) CreateContent();
    return _defaultContent;
}

void Localization::CreateContent() {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    ab->LoadAssetBundle(kBundle, false, false);
    auto text = ab->GetResource<eng::TextAsset>(kBundle, CONTENT_FILE_NAME, false);
    if (!text) {
        eng::Log::warning("the XML text table is not in the pack");
        return;
    }
    CreateContentFromText(text->text());
}

bool Localization::CreateContentFromText(const std::string& xml) {
    pugi::xml_document doc;
    // The reader expands only the predefined and numeric entities; it never reads anything external.
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    if (!ok) {
        eng::Log::error(std::string("the XML text table does not parse: ") + ok.description());
        return false;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node list = root.first_child();
    while (list && list.type() != pugi::node_element) list = list.next_sibling();
    // Clearing waits until the document has parsed, which is what lets a broken one leave the
    // earlier texts in place.
    _content.clear();
    _defaultContent.clear();
    if (list) AddContent(list, _language, _content, _defaultContent);
    return true;
}

void Localization::Reset() {
    _content.clear();
    _defaultContent.clear();
    // The code is assigned directly, since SetLanguage could start a load; the next lookup loads
    // instead.
    _language = LANGUAGE_DEFAULT;
}
