#pragma once

#include "theora/TheoraAudioStream.h"
#include "theora/TheoraOutputMode.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdint>
#include <vector>

class TheoraDataSource;

// The Ogg demuxer and Theora decoder of one clip: the first Theora stream of
// the source is decoded, every other stream is skipped. The stream does not
// own the source. Used by one thread at a time.
class TheoraStream
{
public:
    // With wantAudio the first Vorbis stream is decoded too.
    TheoraStream(TheoraDataSource* source, bool wantAudio = false);
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Reads the headers and the duration; false when the source holds no
    // usable Theora stream.
    bool open();

    int getWidth() const { return static_cast<int>(mInfo.pic_width); }
    int getHeight() const { return static_cast<int>(mInfo.pic_height); }
    double getFps() const { return static_cast<double>(mInfo.fps_numerator) / mInfo.fps_denominator; }
    double getDuration() const { return mDuration; }
    long getNumFrames() const { return mNumFrames; }

    // Decodes the next frame into out (width x height pixels, rows stride
    // pixels apart); false at the end of the stream. frameIndex counts from 0
    // at the start or the last rewind.
    bool decodeFrame(unsigned char* out, int stride, TheoraOutputMode mode, long& frameIndex);
    // Goes back to the first frame.
    bool rewind();

    bool hasAudio() const { return mAudio.present(); }
    int getAudioChannels() const { return mAudio.getChannels(); }
    int getAudioRate() const { return mAudio.getRate(); }
    // Hands over the sound decoded since the last call (interleaved floats).
    void takeAudio(std::vector<float>& out)
    {
        out.clear();
        out.swap(mAudioOut);
    }

    // Pictures larger than this in either direction are refused.
    static constexpr uint32_t kMaxDimension = 4096;

private:
    bool readMore();
    bool nextPage(ogg_page& page);
    bool readHeaders();
    // A page of another stream: the sound's, or skipped.
    void otherPage(ogg_page& page);
    void findDuration();

    TheoraDataSource* mSource;
    ogg_sync_state mSync{};
    ogg_stream_state mStream{};
    bool mHaveStream = false;
    th_info mInfo{};
    th_comment mComment{};
    th_setup_info* mSetup = nullptr;
    th_dec_ctx* mDecoder = nullptr;
    double mDuration = 0.0;
    long mNumFrames = 0;
    long mFrameCounter = 0;
    bool mWantAudio;
    TheoraAudioStream mAudio;
    std::vector<float> mAudioOut;
};
