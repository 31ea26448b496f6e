#pragma once
// A second, static text service: texts by key from one XML asset ("localizationtext" in bundle
// "local/localizationtext"), in the chosen language with English as the fallback. Loaded on first use
// and again when the language changes. The document element is the root, whatever comes before it;
// its first child element holds the "TextKey" entries, each with one child element per language code.
// The XML reader resolves no external entities. Main thread only.
#include <map>
#include <string>

class Localization {
public:
    static inline const std::string LANGUAGE_ENGLISH = "EN";
    static inline const std::string LANGUAGE_SIMPLIFIED_CHINESE = "CN";
    static inline const std::string LANGUAGE_JAPANESE = "JP";
    static inline const std::string LANGUAGE_FRENCH = "FR";
    static inline const std::string LANGUAGE_GERMAN = "GE";
    static inline const std::string LANGUAGE_ITALY = "IT";
    static inline const std::string LANGUAGE_KOREA = "KR";
    static inline const std::string LANGUAGE_RUSSIA = "RU";
    static inline const std::string LANGUAGE_SPANISH = "SP";
    static inline const std::string LANGUAGE_DEFAULT = "EN";
    static inline const std::string CONTENT_FILE_NAME = "localizationtext";
    static inline const std::string XML_NODE_KEY = "TextKey";
    static inline const std::string XML_ATTRIBUTE_NAME = "name";
    static inline const std::string ALERT_DUMPLACATION = " has been found multiple times in the XML allowed only once!";
    static inline const std::string ALERT_KEY_MISSING = " No Text defined";

    // A device language as the platform names it ("zh_CN", "fr_FR", "zh_TW", ...).
    struct SystemLanguage {
        std::string code;
    };

    static const std::string& GetLanguage() { return _language; }
    // A different code reloads the content; the same code does nothing.
    static void SetLanguage(const std::string& code);
    static void SetLanguage(const SystemLanguage& systemLanguage);
    // Simplified Chinese "CN" (traditional forms are not among the languages), French "FR", German
    // "GE", Italian "IT", Japanese "JP", Korean "KR", Russian "RU", Spanish "SP", every other "EN".
    static std::string LanguageEnumToString(const SystemLanguage& systemLanguage);

    static std::string GetText(const std::string& key);
    static const std::map<std::string, std::string>& GetContent();
    static const std::map<std::string, std::string>& DefaultContent();

    // Reads the asset; a document that does not parse is logged and both maps keep what they held.
    static void CreateContent();
    // Parses a document text as CreateContent does with the asset's text (tests and tools).
    static bool CreateContentFromText(const std::string& xml);
    // Forgets everything and goes back to English (tests).
    static void Reset();

private:
    static inline std::map<std::string, std::string> _content;
    static inline std::map<std::string, std::string> _defaultContent;
    static inline std::string _language = "EN";
};
