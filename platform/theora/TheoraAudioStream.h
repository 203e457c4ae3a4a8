#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <vector>

// The first Vorbis stream beside a clip's video, decoded to interleaved
// floats. Its headers may end after the video's; packets before that are
// only headers. A stream whose headers turn out damaged goes quiet.
class TheoraAudioStream
{
public:
    TheoraAudioStream();
    ~TheoraAudioStream();
    TheoraAudioStream(const TheoraAudioStream&) = delete;
    TheoraAudioStream& operator=(const TheoraAudioStream&) = delete;

    // Takes a beginning-of-stream page that starts a Vorbis stream, when
    // none was taken yet.
    bool probe(ogg_page& page);
    bool present() const { return mPresent; }
    bool owns(ogg_page& page) const { return mPresent && ogg_page_serialno(&page) == mStream.serialno; }
    int getChannels() const { return mInfo.channels; }
    int getRate() const { return static_cast<int>(mInfo.rate); }

    // Decodes the page's packets, appending the samples to out.
    void pagein(ogg_page& page, std::vector<float>& out);
    void rewind();

    // More channels than this are refused.
    static constexpr int kMaxChannels = 8;

private:
    void clear();

    bool mPresent = false;
    bool mReady = false;
    int mHeaders = 0;
    ogg_stream_state mStream{};
    vorbis_info mInfo{};
    vorbis_comment mComment{};
    vorbis_dsp_state mDsp{};
    vorbis_block mBlock{};
};
