// Feeds the string table reader one arbitrary XML document, parsed as the
// resource cache parses it, and looks up every key in every locale.
#include "FuzzStartUp.h"
#include "QOR/text/CStringTable.h"

#include <cstdint>
#include <pugixml.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qortest::FuzzStartUp();
    pugi::xml_document document;
    if (!document.load_buffer(data, size))
        document.reset();
    QOR::CStringTable table;
    table.Parse(document.document_element());
    const char* keys[] = {"", "a", "b", "ok", "common_window_title", "key"};
    for (const char* locale : {"", "en", "ru", "a"})
    {
        table.SetLocale(locale);
        for (const char* key : keys)
            (void)table.GetString(key);
    }
    return 0;
}
