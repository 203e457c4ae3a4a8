#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace QOR
{
class CResourceManager;
class IFileSystem;

// The localized texts by key, read from an Excel 2003 XML worksheet: row 0
// a title, row 1 the locale of each column from the third on, then one row
// per key (key, comment, texts). Every locale list holds one text per key
// row, so a short row never shifts the texts of later keys. Main thread only.
class CStringTable
{
public:
    // A "#key" chain longer than this ends in the missing-key text.
    static constexpr int kMaxReferenceDepth = 16;

    CStringTable();

    // The cache and the file system Load reads through; both must outlive
    // every load. Without a cache the table loads empty.
    void SetResourceManager(CResourceManager* cache) { m_Cache = cache; }
    void SetFileSystem(IFileSystem* fileSystem) { m_FileSystem = fileSystem; }

    // Where Load(path) takes its locale from (the engine's display metrics);
    // without one the locale is empty.
    void SetLocaleSource(std::function<std::string()> source) { m_LocaleSource = std::move(source); }
    void Load(const std::string& path);
    // locale falls back to "en" when "localization/<locale>" is no folder of
    // the data. A missing or empty worksheet leaves the table empty.
    void Load(const std::string& path, const std::string& locale);
    // Empties the table and fills it from a workbook element.
    void Parse(const pugi::xml_node& workbook);

    // The key's text in the current locale: "default_text" for an unknown
    // key, an empty locale or a locale without a column. A text "#other" is
    // resolved to other's text at its first lookup and stored resolved. The
    // reference stays valid until the next Load.
    const std::wstring& GetString(const std::string& key);

    const std::string& GetLocale() const { return m_Locale; }
    void SetLocale(const std::string& locale) { m_Locale = locale; }

private:
    const std::wstring& Lookup(const std::string& key, int depth);

    std::string m_Locale;
    std::function<std::string()> m_LocaleSource;
    std::wstring m_MissingKeyText;
    std::map<std::string, std::vector<std::wstring>> m_Texts;
    std::map<std::string, int> m_KeyRows;
    std::map<int, std::string> m_ColumnLocales;
    CResourceManager* m_Cache = nullptr;
    IFileSystem* m_FileSystem = nullptr;
};
} // namespace QOR
