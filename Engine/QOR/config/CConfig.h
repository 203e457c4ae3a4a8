#pragma once
#include <map>
#include <string>

namespace pugi
{
class xml_node;
}

namespace QOR
{
class CResourceManager;

// Rounds to single precision; values past the float range become infinite
// rather than undefined.
float DoubleToFloat(double value);

// Typed named settings read from an XML file. Each type has its own map: a
// getter looks only at its own and leaves the caller's variable (its default)
// untouched when the key is missing. Read-only after Load; not locked.
class CConfig
{
public:
    // The cache Load reads through; it must outlive the store.
    explicit CConfig(CResourceManager* cache = nullptr) : m_Cache(cache) {}
    void SetResourceManager(CResourceManager* cache) { m_Cache = cache; }

    // Clears every map and refills them from path; the reference is given
    // back to the cache at once. Always true: a missing or malformed file
    // (reported by the cache) leaves the store empty.
    bool Load(const std::string& path);
    // Clears and refills from the "element" children of root.
    void Parse(const pugi::xml_node& root);

    void GetInt(int& out, const std::string& key) const;
    void GetFloat(float& out, const std::string& key) const;
    void GetBool(bool& out, const std::string& key) const;
    void GetString(std::string& out, const std::string& key) const;

    const std::string& GetPath() const { return m_Path; }

private:
    std::map<std::string, int> m_Ints;
    std::map<std::string, float> m_Floats;
    std::map<std::string, bool> m_Bools;
    std::map<std::string, std::string> m_Strings;
    std::string m_Path;
    CResourceManager* m_Cache = nullptr;
};
} // namespace QOR
