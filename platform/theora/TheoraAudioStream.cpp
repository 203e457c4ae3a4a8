/*
 * Decodes the Vorbis sound of an Ogg stream into interleaved floats. probe adopts the stream of a
 * page whose first packet is a usable identification header, which counts as the first of three
 * headers. pagein takes the other two before it sets up the decoder, then appends samples to the
 * caller's vector. mPresent says the stream state is live and mReady the decoder, and clear
 * releases only what they mark. rewind keeps the headers and drops buffered data.
 */
#include "theora/TheoraAudioStream.h"

TheoraAudioStream::TheoraAudioStream()
{
    vorbis_info_init(&mInfo);
    vorbis_comment_init(&mComment);
}

TheoraAudioStream::~TheoraAudioStream()
{
    clear();
    vorbis_comment_clear(&mComment);
    vorbis_info_clear(&mInfo);
}

void TheoraAudioStream::clear()
{
    if (mReady)
    {
        // The block goes before the DSP state it was initialised from.
        vorbis_block_clear(&mBlock);
        vorbis_dsp_clear(&mDsp);
        mReady = false;
    }
    if (mPresent)
    {
        ogg_stream_clear(&mStream);
        mPresent = false;
    }
}

bool TheoraAudioStream::probe(ogg_page& page)
{
    if (mPresent)
        return false;
    ogg_stream_state probe;
    if (ogg_stream_init(&probe, ogg_page_serialno(&page)) != 0)
        return false;
    ogg_stream_pagein(&probe, &page);
    ogg_packet packet;
    if (ogg_stream_packetout(&probe, &packet) == 1 && vorbis_synthesis_idheader(&packet) &&
        vorbis_synthesis_headerin(&mInfo, &mComment, &packet) == 0 && mInfo.channels > 0 &&
        mInfo.channels <= kMaxChannels && mInfo.rate > 0)
    {
        // The stream's buffers pass to mStream with this plain copy, so probe is not cleared on
        // success.
        mStream = probe;
        mPresent = true;
        mHeaders = 1;
        return true;
    }
    ogg_stream_clear(&probe);
    // The header call may have filled mInfo, so it is emptied for the next probe.
    vorbis_info_clear(&mInfo);
    vorbis_info_init(&mInfo);
    return false;
}

void TheoraAudioStream::pagein(ogg_page& page, std::vector<float>& out)
{
    if (!owns(page))
        return;
    ogg_stream_pagein(&mStream, &page);
    ogg_packet packet;
    int r;
    while (mPresent && (r = ogg_stream_packetout(&mStream, &packet)) != 0)
    {
        // A negative result marks a gap in the data; later packets can still follow.
        if (r < 0)
            continue;
        if (mHeaders < 3)
        {
            if (vorbis_synthesis_headerin(&mInfo, &mComment, &packet) != 0)
            {
                clear(); // damaged headers: the clip plays without its sound
                return;
            }
            if (++mHeaders == 3)
            {
                if (vorbis_synthesis_init(&mDsp, &mInfo) != 0)
                {
                    clear();
                    return;
                }
                vorbis_block_init(&mDsp, &mBlock);
                mReady = true;
            }
            continue;
        }
        if (vorbis_synthesis(&mBlock, &packet) != 0)
            continue; // header packets come round again after a rewind
        vorbis_synthesis_blockin(&mDsp, &mBlock);
        float** pcm = nullptr;
        int frames;
        while ((frames = vorbis_synthesis_pcmout(&mDsp, &pcm)) > 0)
        {
            const int channels = mInfo.channels;
            const size_t at = out.size();
            out.resize(at + static_cast<size_t>(frames) * static_cast<size_t>(channels));
            // With 2 channels, frame 3 of channel 1 lands 7 floats after the old end.
            for (int f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    out[at + static_cast<size_t>(f) * channels + c] = pcm[c][f];
            vorbis_synthesis_read(&mDsp, frames);
        }
    }
}

void TheoraAudioStream::rewind()
{
    if (!mPresent)
        return;
    ogg_stream_reset(&mStream);
    if (mReady)
        vorbis_synthesis_restart(&mDsp);
}
