/*
 * Turns a data source's bytes into RGB pictures and, if asked, sound. readMore puts bytes into
 * mSync, nextPage cuts them into Ogg pages, and a page goes by its serial number either to
 * mStream, whose packets feed the decoder, or to otherPage. open must succeed before decodeFrame
 * or rewind, since it picks the stream and creates the decoder. Sound is decoded only as a side
 * effect of reading pages for the video, and gathers in mAudioOut until takeAudio. Code that moves
 * the source's position must put it back or reset the Ogg state.
 */
#include "theora/TheoraStream.h"

#include "theora/TheoraDataSource.h"
#include "theora/TheoraYuv.h"

#include <cmath>

namespace
{
constexpr int kReadChunk = 4096;
constexpr unsigned long kTailChunk = 64 * 1024;
} // namespace

// The Theora structures must be initialised before a header is parsed, and the destructor clears
// them even when open was never called.
TheoraStream::TheoraStream(TheoraDataSource* source, bool wantAudio) : mSource(source), mWantAudio(wantAudio)
{
    ogg_sync_init(&mSync);
    th_info_init(&mInfo);
    th_comment_init(&mComment);
}

TheoraStream::~TheoraStream()
{
    if (mDecoder)
        th_decode_free(mDecoder);
    th_setup_free(mSetup);
    th_comment_clear(&mComment);
    th_info_clear(&mInfo);
    if (mHaveStream)
        ogg_stream_clear(&mStream);
    ogg_sync_clear(&mSync);
}

// The source may return fewer bytes than asked for, so ogg_sync_wrote gets the real count. A count
// of 0 or less and a failed allocation both end the reading.
bool TheoraStream::readMore()
{
    char* buffer = ogg_sync_buffer(&mSync, kReadChunk);
    if (!buffer)
        return false;
    const int n = mSource->read(buffer, kReadChunk);
    if (n <= 0)
        return false;
    ogg_sync_wrote(&mSync, n);
    return true;
}

// The page points into mSync's buffer, so it has to be used before the next call.
bool TheoraStream::nextPage(ogg_page& page)
{
    for (;;)
    {
        const int r = ogg_sync_pageout(&mSync, &page);
        if (r == 1)
            return true;
        if (r == 0 && !readMore())
            return false;
        // r < 0: bytes skipped to the next page boundary; keep looking.
    }
}

void TheoraStream::otherPage(ogg_page& page)
{
    mAudio.pagein(page, mAudioOut);
}

bool TheoraStream::readHeaders()
{
    // The beginning-of-stream pages of every stream come first; the first
    // one whose packet is a Theora header is ours.
    ogg_page page;
    int headers = 0;
    for (;;)
    {
        if (!nextPage(page))
            return false;
        if (!ogg_page_bos(&page))
            break;
        // The sound's first page may come before or after the video's, so this branch and the
        // failed probe below both offer pages to mAudio.
        if (mHaveStream)
        {
            if (mWantAudio)
                mAudio.probe(page);
            continue;
        }
        ogg_stream_state probe;
        if (ogg_stream_init(&probe, ogg_page_serialno(&page)) != 0)
            return false;
        ogg_stream_pagein(&probe, &page);
        ogg_packet packet;
        if (ogg_stream_packetpeek(&probe, &packet) == 1 &&
            th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) > 0)
        {
            ogg_stream_packetout(&probe, &packet);
            // The struct copy hands the probe's buffers to mStream. Clearing the probe on this
            // path too would free them twice.
            mStream = probe;
            mHaveStream = true;
            headers = 1;
        }
        else
        {
            ogg_stream_clear(&probe);
            // A failed probe may have left parts of a header behind.
            th_info_clear(&mInfo);
            th_info_init(&mInfo);
            if (mWantAudio)
                mAudio.probe(page);
        }
    }
    if (!mHaveStream)
        return false;

    // The page in hand is the first one after the BOS pages.
    bool pageInHand = true;
    while (headers < 3)
    {
        ogg_packet packet;
        // A packet is only peeked at until it has proved to be a header. A gap is fatal here,
        // unlike in decodeFrame, because the decoder needs all three headers.
        const int r = ogg_stream_packetpeek(&mStream, &packet);
        if (r == 1)
        {
            const int h = th_decode_headerin(&mInfo, &mComment, &mSetup, &packet);
            if (h <= 0)
                return false; // an error, or data before the last header
            ogg_stream_packetout(&mStream, &packet);
            ++headers;
            continue;
        }
        if (r < 0)
            return false;
        if (!pageInHand && !nextPage(page))
            return false;
        pageInHand = false;
        if (ogg_page_serialno(&page) == mStream.serialno)
            ogg_stream_pagein(&mStream, &page);
        else
            otherPage(page);
    }
    // Still unused when the pages already queued held all three headers; dropping it would lose
    // picture or sound data.
    if (pageInHand)
    {
        if (ogg_page_serialno(&page) == mStream.serialno)
            ogg_stream_pagein(&mStream, &page);
        else
            otherPage(page);
    }
    return true;
}

// Uses a sync state of its own, because mSync still holds bytes read ahead and the source must
// continue exactly where they end. If no position is found, duration and frame count stay 0 and
// open still succeeds.
void TheoraStream::findDuration()
{
    // The last granule position of our stream, looked for in a growing tail
    // of the source.
    const unsigned long resume = mSource->tell();
    const unsigned long total = mSource->size();
    ogg_int64_t last = -1;
    for (unsigned long tail = kTailChunk;; tail *= 2)
    {
        // For a source of 200000 bytes the search starts at 134464, then at 68928, then at 0,
        // where it ends whatever it finds.
        const unsigned long start = total > tail ? total - tail : 0;
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        mSource->seek(start);
        for (;;)
        {
            char* buffer = ogg_sync_buffer(&sync, kReadChunk);
            const int n = buffer ? mSource->read(buffer, kReadChunk) : 0;
            if (n <= 0)
                break;
            ogg_sync_wrote(&sync, n);
            ogg_page page;
            int r;
            while ((r = ogg_sync_pageout(&sync, &page)) != 0)
            {
                // A granule position of -1 marks a page on which no packet ends, so it says
                // nothing about time.
                if (r == 1 && ogg_page_serialno(&page) == mStream.serialno && ogg_page_granulepos(&page) >= 0)
                    last = ogg_page_granulepos(&page);
            }
        }
        ogg_sync_clear(&sync);
        if (last >= 0 || start == 0)
            break;
    }
    mSource->seek(resume);
    if (last >= 0)
    {
        // The time is the end of the last frame and the frame index counts from 0: at 25 frames a
        // second, index 249 gives 10 seconds and 250 frames.
        const double t = th_granule_time(mDecoder, last);
        const ogg_int64_t frame = th_granule_frame(mDecoder, last);
        if (std::isfinite(t) && t > 0.0 && frame >= 0)
        {
            mDuration = t;
            mNumFrames = static_cast<long>(frame + 1);
        }
    }
}

bool TheoraStream::open()
{
    if (!readHeaders())
        return false;
    // A zero in the frame rate would make getFps or the clip's frame duration divide by zero.
    if (mInfo.pic_width == 0 || mInfo.pic_height == 0 || mInfo.frame_width > kMaxDimension ||
        mInfo.frame_height > kMaxDimension || mInfo.fps_numerator == 0 || mInfo.fps_denominator == 0)
        return false;
    if (mInfo.pixel_fmt != TH_PF_420 && mInfo.pixel_fmt != TH_PF_422 && mInfo.pixel_fmt != TH_PF_444)
        return false;
    mDecoder = th_decode_alloc(&mInfo, mSetup);
    if (!mDecoder)
        return false;
    findDuration();
    return true;
}

// Packets already queued in mStream are used up before another page is read, so one page may serve
// several calls.
bool TheoraStream::decodeFrame(unsigned char* out, int stride, TheoraOutputMode mode, long& frameIndex)
{
    for (;;)
    {
        ogg_packet packet;
        const int r = ogg_stream_packetout(&mStream, &packet);
        if (r == 1)
        {
            // Header packets come round again after a rewind.
            if (packet.bytes > 0 && (packet.packet[0] & 0x80))
                continue;
            ogg_int64_t granule = -1;
            const int result = th_decode_packetin(mDecoder, &packet, &granule);
            // A duplicate frame brings no new picture but fills a time slot, so the previous
            // picture is converted again and gets its own number.
            if (result != 0 && result != TH_DUPFRAME)
                continue; // a damaged packet is skipped
            // The planes point into the decoder's own buffers and must be converted before the
            // next packet goes in.
            th_ycbcr_buffer planes;
            if (th_decode_ycbcr_out(mDecoder, planes) != 0)
                continue;
            TheoraConvertToRgb(planes, mInfo, out, stride, mode);
            frameIndex = mFrameCounter++;
            return true;
        }
        if (r < 0)
            continue; // a gap in the data
        ogg_page page;
        if (!nextPage(page))
            return false;
        if (ogg_page_serialno(&page) == mStream.serialno)
            ogg_stream_pagein(&mStream, &page);
        else
            otherPage(page);
    }
}

// The stream reset keeps the serial number, so pages are still matched after it. Undelivered sound
// is dropped, as it belongs to the old position.
bool TheoraStream::rewind()
{
    mSource->seek(0);
    ogg_sync_reset(&mSync);
    ogg_stream_reset(&mStream);
    mAudio.rewind();
    mAudioOut.clear();
    // A fresh decoder carries no reference frames from the old position; mSetup is kept after open
    // for this. The old one is freed only once the new one exists, so a failure leaves mDecoder
    // valid for the destructor.
    th_dec_ctx* fresh = th_decode_alloc(&mInfo, mSetup);
    if (!fresh)
        return false;
    th_decode_free(mDecoder);
    mDecoder = fresh;
    mFrameCounter = 0;
    return true;
}
