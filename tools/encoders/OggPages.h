#pragma once
// Inside the encoders only: moving finished Ogg pages into a byte buffer.
#include <ogg/ogg.h>

#include <cstdint>
#include <vector>

namespace encoders
{
inline void AppendPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Pages that are full.
inline void TakeFullPages(ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) != 0)
        AppendPage(out, page);
}

// Every packet so far, on pages closed now.
inline void FlushPages(ogg_stream_state& stream, std::vector<uint8_t>& out)
{
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);
}
} // namespace encoders
