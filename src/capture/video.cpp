#include "video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio.h"
#include "frames.h"
#include "kernels.h"
#include "process.h"
#include "tune.h"

namespace raydemo {

namespace {

constexpr int kFramesPerSecond = 60;

// What each kind of file holds.
struct FORMAT {
    const char* extension;
    const char* muxer;
    const char* video_codec;
    AVPixelFormat pixels;
    int default_scale;
    AVCodecID audio_codec;
    AVSampleFormat samples;
    int sample_rate, bit_rate;
};

// FFV1 keeps every pixel as it is: bgr0 is the frame's own bytes, blue, green, red and one unused,
// and FLAC keeps every sample. H.264 and AAC are what browsers and phones play.
const FORMAT kFormats[] = {
    {".mkv", "matroska", "ffv1", AV_PIX_FMT_BGR0, 1, AV_CODEC_ID_FLAC, AV_SAMPLE_FMT_S16,
     kAudioRate, 0},
    {".mp4", "mp4", "libx264", AV_PIX_FMT_YUV420P, 3, AV_CODEC_ID_AAC, AV_SAMPLE_FMT_FLTP, 48000,
     192000},
};

const FORMAT* format_of(const std::string& path) {
    for (const FORMAT& format : kFormats) {
        const size_t length = std::strlen(format.extension);
        if (path.size() > length &&
            path.compare(path.size() - length, length, format.extension) == 0)
            return &format;
    }
    return nullptr;
}

volatile std::sig_atomic_t interrupted = 0;
extern "C" void on_interrupt(int /*signal*/) { interrupted = 1; }

std::string error_text(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// One stream being encoded into the file.
struct ENCODER {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
};

// The whole of one video's writing, given back whatever way it ends.
struct WRITER {
    const FORMAT* format = nullptr;
    std::string path, temporary;
    AVFormatContext* container = nullptr;
    ENCODER video, audio;
    AVFrame* picture = nullptr; // in the encoder's pixel format
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    int scale = 1;
    std::int64_t audio_pts = 0;
    // The sound, as the slot holds it, and how far into it the mix is.
    const Uint8* sound = nullptr;
    std::uint32_t sound_length = 0, sound_at = 0;
    std::int64_t sound_frames_mixed = 0; // at 22,050 a second
    std::string failure;

    ~WRITER() {
        av_frame_free(&picture);
        av_frame_free(&samples);
        av_packet_free(&packet);
        swr_free(&resampler);
        if (fifo) av_audio_fifo_free(fifo);
        avcodec_free_context(&video.codec);
        avcodec_free_context(&audio.codec);
        if (container) {
            if (container->pb) avio_closep(&container->pb);
            avformat_free_context(container);
        }
        if (!temporary.empty()) std::remove(temporary.c_str());
    }

    bool failed(const std::string& what, int error) {
        if (failure.empty()) failure = what + ": " + error_text(error);
        return false;
    }
};

bool open_encoder(WRITER* w, const AVCodec* codec, ENCODER* encoder,
                  void (*configure)(WRITER*, AVCodecContext*)) {
    if (!codec) return w->failed("no encoder", AVERROR_ENCODER_NOT_FOUND);
    encoder->stream = avformat_new_stream(w->container, nullptr);
    encoder->codec = avcodec_alloc_context3(codec);
    if (!encoder->stream || !encoder->codec) return w->failed("an encoder", AVERROR(ENOMEM));
    configure(w, encoder->codec);
    if (w->container->oformat->flags & AVFMT_GLOBALHEADER)
        encoder->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int error = avcodec_open2(encoder->codec, codec, nullptr);
    if (error < 0) return w->failed(std::string("the encoder ") + codec->name, error);
    error = avcodec_parameters_from_context(encoder->stream->codecpar, encoder->codec);
    if (error < 0) return w->failed(std::string("the encoder ") + codec->name, error);
    encoder->stream->time_base = encoder->codec->time_base;
    encoder->stream->avg_frame_rate = encoder->codec->framerate;
    return true;
}

void configure_video(WRITER* w, AVCodecContext* c) {
    c->width = kScreenWidth * w->scale;
    c->height = kScreenHeight * w->scale;
    c->time_base = {1, kFramesPerSecond};
    c->framerate = {kFramesPerSecond, 1};
    c->pix_fmt = w->format->pixels;
    c->thread_count = c->codec_id == AV_CODEC_ID_FFV1 ? usable_cores() : 0;
    if (c->codec_id == AV_CODEC_ID_FFV1) {
        // Version 3, whose slices are coded side by side on as many threads.
        c->level = 3;
        c->slices = 4;
        c->gop_size = 1;
    } else {
        // Fast enough to encode several times faster than the demo plays, on two cores, with a
        // quality at which the picture's sharp edges stay sharp.
        av_opt_set(c->priv_data, "preset", "superfast", 0);
        av_opt_set(c->priv_data, "crf", "20", 0);
        c->gop_size = 2 * kFramesPerSecond;
        c->colorspace = AVCOL_SPC_SMPTE170M;
        c->color_range = AVCOL_RANGE_MPEG;
    }
}

void configure_audio(WRITER* w, AVCodecContext* c) {
    c->sample_fmt = w->format->samples;
    c->sample_rate = w->format->sample_rate;
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->time_base = {1, c->sample_rate};
    if (w->format->bit_rate) c->bit_rate = w->format->bit_rate;
}

// Hands what the encoder has made to the container; a null frame drains it.
bool encode(WRITER* w, ENCODER* encoder, AVFrame* frame) {
    int error = avcodec_send_frame(encoder->codec, frame);
    if (error < 0) return w->failed("encoding", error);
    for (;;) {
        error = avcodec_receive_packet(encoder->codec, w->packet);
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error < 0) return w->failed("encoding", error);
        av_packet_rescale_ts(w->packet, encoder->codec->time_base, encoder->stream->time_base);
        w->packet->stream_index = encoder->stream->index;
        error = av_interleaved_write_frame(w->container, w->packet);
        if (error < 0) return w->failed("writing", error);
    }
}

bool open_video(WRITER* w) {
    if (!open_encoder(w, avcodec_find_encoder_by_name(w->format->video_codec), &w->video,
                      configure_video))
        return false;
    w->picture = av_frame_alloc();
    if (!w->picture) return w->failed("a frame", AVERROR(ENOMEM));
    w->picture->format = w->format->pixels;
    w->picture->width = w->video.codec->width;
    w->picture->height = w->video.codec->height;
    if (av_frame_get_buffer(w->picture, 0) < 0) return w->failed("a frame", AVERROR(ENOMEM));
    return true;
}

bool open_audio(WRITER* w) {
    if (!open_encoder(w, avcodec_find_encoder(w->format->audio_codec), &w->audio, configure_audio))
        return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (w->format->sample_rate != kAudioRate || w->format->samples != AV_SAMPLE_FMT_S16) {
        int error =
            swr_alloc_set_opts2(&w->resampler, &stereo, w->format->samples, w->format->sample_rate,
                                &stereo, AV_SAMPLE_FMT_S16, kAudioRate, 0, nullptr);
        if (error >= 0) error = swr_init(w->resampler);
        if (error < 0) return w->failed("the resampler", error);
    }
    w->fifo = av_audio_fifo_alloc(w->format->samples, 2, 4096);
    w->samples = av_frame_alloc();
    if (!w->fifo || !w->samples) return w->failed("the sound's buffers", AVERROR(ENOMEM));
    return true;
}

// BT.601's luma and colour differences of a 0x00RRGGBB pixel, in its studio range, as integers.
struct YUV {
    int y, u, v;
};
YUV yuv_of(std::uint32_t pixel) {
    const int r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    return {((66 * r + 129 * g + 25 * b + 128) >> 8) + 16,
            ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128,
            ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128};
}

// The frame in yuv420p, each pixel an N x N block before the colours are subsampled: each
// colour sample is the mean of the 2 x 2 pixels of the widened frame that it covers, so that the
// blocks' edges stay where the pixels' are.
void widen_into_yuv420p(const std::vector<std::uint32_t>& frame, int scale, AVFrame* picture) {
    std::vector<YUV> yuv(frame.size());
    for (size_t i = 0; i < frame.size(); ++i)
        yuv[i] = yuv_of(frame[i]);
    // The frame's column under each column of the widened frame.
    std::vector<int> column(picture->width);
    for (int x = 0; x < picture->width; ++x)
        column[x] = x / scale;
    for (int frame_y = 0; frame_y < kScreenHeight; ++frame_y) {
        std::uint8_t* first =
            picture->data[0] + std::int64_t(frame_y * scale) * picture->linesize[0];
        const YUV* from = &yuv[frame_y * kScreenWidth];
        for (int x = 0; x < picture->width; ++x)
            first[x] = std::uint8_t(from[column[x]].y);
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + k * picture->linesize[0], first, picture->width);
    }
    for (int cy = 0; cy < picture->height / 2; ++cy) {
        std::uint8_t* u = picture->data[1] + std::int64_t(cy) * picture->linesize[1];
        std::uint8_t* v = picture->data[2] + std::int64_t(cy) * picture->linesize[2];
        const YUV* top = &yuv[(2 * cy / scale) * kScreenWidth];
        const YUV* bottom = &yuv[((2 * cy + 1) / scale) * kScreenWidth];
        for (int cx = 0; cx < picture->width / 2; ++cx) {
            const int left = column[2 * cx], right = column[2 * cx + 1];
            u[cx] = std::uint8_t(
                (top[left].u + top[right].u + bottom[left].u + bottom[right].u + 2) / 4);
            v[cx] = std::uint8_t(
                (top[left].v + top[right].v + bottom[left].v + bottom[right].v + 2) / 4);
        }
    }
}

// The frame in bgr0, each pixel an N x N block, its bytes blue, green, red and 0, whatever order
// the processor keeps a word's bytes in.
void widen_into_bgr0(const std::vector<std::uint32_t>& frame, int scale, AVFrame* picture) {
    for (int y = 0; y < kScreenHeight; ++y) {
        std::uint8_t* row = picture->data[0] + std::int64_t(y * scale) * picture->linesize[0];
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t pixel = frame[y * kScreenWidth + x];
            for (int k = 0; k < scale; ++k) {
                std::uint8_t* to = row + 4 * (x * scale + k);
                to[0] = std::uint8_t(pixel), to[1] = std::uint8_t(pixel >> 8);
                to[2] = std::uint8_t(pixel >> 16), to[3] = 0;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(row + k * picture->linesize[0], row, 4 * kScreenWidth * scale);
    }
}

// A frame of the demo as the encoder takes it.
bool encode_picture(WRITER* w, const std::vector<std::uint32_t>& frame, std::int64_t pts) {
    if (av_frame_make_writable(w->picture) < 0) return w->failed("a frame", AVERROR(ENOMEM));
    w->picture->pts = pts;
    if (w->format->pixels == AV_PIX_FMT_YUV420P)
        widen_into_yuv420p(frame, w->scale, w->picture);
    else
        widen_into_bgr0(frame, w->scale, w->picture);
    return encode(w, &w->video, w->picture);
}

// Encodes whole frames of samples from the buffer, and at the end what is left.
bool encode_samples(WRITER* w, bool last) {
    const int frame_size = w->audio.codec->frame_size > 0 ? w->audio.codec->frame_size : 4096;
    while (av_audio_fifo_size(w->fifo) >= frame_size || (last && av_audio_fifo_size(w->fifo) > 0)) {
        av_frame_unref(w->samples);
        w->samples->nb_samples = std::min(frame_size, av_audio_fifo_size(w->fifo));
        w->samples->format = w->format->samples;
        w->samples->sample_rate = w->format->sample_rate;
        w->samples->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        if (av_frame_get_buffer(w->samples, 0) < 0) return w->failed("samples", AVERROR(ENOMEM));
        av_audio_fifo_read(w->fifo, reinterpret_cast<void**>(w->samples->data),
                           w->samples->nb_samples);
        w->samples->pts = w->audio_pts;
        w->audio_pts += w->samples->nb_samples;
        if (!encode(w, &w->audio, w->samples)) return false;
    }
    return true;
}

// The sound up to the start of the frame after `frames`, as raydemo's callback mixes it from its
// start: the slot's bytes again and again, with no gap. Mixed onto silence at full volume, one
// sound adds nothing and clips nothing: what is mixed is the slot's bytes themselves.
bool mix_sound_until(WRITER* w, std::int64_t frames, bool last) {
    const std::int64_t until = frames * kAudioRate / kFramesPerSecond;
    std::vector<std::int16_t> mixed;
    for (; w->sound_frames_mixed < until; ++w->sound_frames_mixed) {
        for (int channel = 0; channel < 2; ++channel) {
            const Uint8* at = w->sound + w->sound_at;
            mixed.push_back(std::int16_t(at[0] | at[1] << 8));
            w->sound_at = (w->sound_at + 2) % w->sound_length;
        }
    }
    const int count = int(mixed.size() / 2);
    if (!w->resampler) {
        const std::int16_t* planes[1] = {mixed.data()};
        if (count && av_audio_fifo_write(w->fifo, (void**)planes, count) < count)
            return w->failed("the sound's buffer", AVERROR(ENOMEM));
        return encode_samples(w, last);
    }
    // What comes out of the resampler for these samples, and at the end what it still holds.
    const int room = int(swr_get_out_samples(w->resampler, count)) + 64;
    uint8_t* out[2] = {nullptr, nullptr};
    if (av_samples_alloc(out, nullptr, 2, room, w->format->samples, 0) < 0)
        return w->failed("the sound's buffer", AVERROR(ENOMEM));
    const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(mixed.data())};
    int made = swr_convert(w->resampler, out, room, count ? in : nullptr, count);
    bool written = made >= 0 && av_audio_fifo_write(w->fifo, (void**)out, made) >= made;
    if (written && last) {
        made = swr_convert(w->resampler, out, room, nullptr, 0);
        written = made >= 0 && av_audio_fifo_write(w->fifo, (void**)out, made) >= made;
    }
    av_freep(&out[0]);
    if (!written) return w->failed("resampling", made < 0 ? made : AVERROR(ENOMEM));
    return encode_samples(w, last);
}

// The demo's tune, or the WAV file given, as PlaySoundA loads it into the slot, which says why
// where it cannot.
bool load_the_sound(WRITER* w, const VIDEO_ASKED& asked) {
    std::string path = asked.sound;
    if (path.empty()) {
        std::string looked;
        path = find_tune(&looked);
        if (path.empty()) {
            w->failure = "no tune: " + looked + " is there; give --sound FILE.wav or --silent";
            return false;
        }
    }
    PlaySoundA(const_cast<char*>(path.c_str()));
    if (!sounds.data || sounds.dlen < 4) {
        w->failure = "no sound to put in it from " + path;
        return false;
    }
    w->sound = sounds.data;
    w->sound_length = sounds.dlen / 4 * 4;
    return true;
}

// Frames done of all, on a line that it rewrites, with the speed and the time left.
struct PROGRESS {
    bool shown = isatty(STDERR_FILENO) != 0;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now(), last;

    void show(int done, int all, bool end) {
        if (!shown) return;
        const auto now = std::chrono::steady_clock::now();
        if (!end && now - last < std::chrono::milliseconds(200)) return;
        last = now;
        const double seconds = std::chrono::duration<double>(now - start).count();
        const double speed = seconds > 0 ? done / double(kFramesPerSecond) / seconds : 0;
        const double left = done ? seconds * (all - done) / done : 0;
        std::fprintf(stderr, "\rcapture: frame %d of %d, %3d %%, %.1f x real time, %.0f s left ",
                     done, all, int(100LL * done / all), speed, left);
        if (end) std::fputc('\n', stderr);
        std::fflush(stderr);
    }
};

bool open_file(WRITER* w) {
    const size_t slash = w->path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : w->path.substr(0, slash);
    std::string name = folder + "/.capture-XXXXXX";
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return w->failed("cannot write there", AVERROR(errno));
    // Readable as any new file is, where mkstemp makes it the owner's alone.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    w->temporary = pattern.data();
    int error = avformat_alloc_output_context2(&w->container, nullptr, w->format->muxer,
                                               w->temporary.c_str());
    if (error < 0) return w->failed("the container", error);
    return true;
}

bool start_container(WRITER* w) {
    int error = avio_open(&w->container->pb, w->temporary.c_str(), AVIO_FLAG_WRITE);
    if (error < 0) return w->failed("cannot write there", error);
    AVDictionary* options = nullptr;
    // The index first, so that a browser plays the file while it is still loading.
    if (std::strcmp(w->format->muxer, "mp4") == 0)
        av_dict_set(&options, "movflags", "+faststart", 0);
    error = avformat_write_header(w->container, &options);
    av_dict_free(&options);
    if (error < 0) return w->failed("writing", error);
    return true;
}

// The container closed, its last bytes written, and the file under its own name.
bool finish_container(WRITER* w) {
    int error = av_write_trailer(w->container);
    if (error < 0) return w->failed("writing", error);
    if (w->container->pb->error < 0) return w->failed("writing", w->container->pb->error);
    error = avio_closep(&w->container->pb);
    if (error < 0) return w->failed("writing", error);
    if (std::rename(w->temporary.c_str(), w->path.c_str()) != 0)
        return w->failed("naming it", AVERROR(errno));
    w->temporary.clear();
    return true;
}

// H.264's encoder keeps every core busy, and frames drawn on threads of their own would only take
// turns with it: one thread draws them. FFV1 takes less, and shares.
int render_threads(const WRITER& w) {
    return w.format->pixels == AV_PIX_FMT_BGR0 ? usable_cores() : 1;
}

} // namespace

const char* video_unavailable() { return nullptr; }

std::string video_name_problem(const std::string& path) {
    if (format_of(path)) return "";
    return "--video " + path + ": a video is FILE.mkv, exact, or FILE.mp4, for sharing";
}

int write_video(const VIDEO_ASKED& asked) {
    av_log_set_level(AV_LOG_ERROR);
    WRITER w;
    w.path = asked.path;
    w.format = format_of(asked.path);
    w.scale = asked.scale ? asked.scale : w.format->default_scale;
    w.packet = av_packet_alloc();
    struct sigaction action = {}, before = {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &before);
    std::vector<std::uint32_t> frame(kScreenWidth * kScreenHeight);
    const FRAME_TARGET target = {frame.data(), 4 * kScreenWidth,
                                 pixel_format_from_masks(kRedMask, kGreenMask, kBlueMask, 0)};
    PROGRESS progress;
    bool written = w.packet && (asked.silent || load_the_sound(&w, asked)) && open_file(&w) &&
                   open_video(&w) && (asked.silent || open_audio(&w)) && start_container(&w);
    written =
        written &&
        draw_frames(
            "capture", chosen_variant(), render_threads(w), asked.frames, target, [&](int number) {
                if (interrupted) return false;
                progress.show(number - 1, asked.frames, false);
                return encode_picture(&w, frame, number - 1) &&
                       (asked.silent || mix_sound_until(&w, number, number == asked.frames));
            });
    written = written && !interrupted && encode(&w, &w.video, nullptr) &&
              (asked.silent || encode(&w, &w.audio, nullptr)) && finish_container(&w);
    sigaction(SIGINT, &before, nullptr);
    if (interrupted) {
        if (progress.shown) std::fputc('\n', stderr);
        return 130;
    }
    if (!written) {
        if (progress.shown) std::fputc('\n', stderr);
        std::fprintf(stderr, "capture: cannot make the video %s: %s\n", asked.path.c_str(),
                     w.failure.empty() ? "the frames could not be drawn" : w.failure.c_str());
        return 1;
    }
    progress.show(asked.frames, asked.frames, true);
    return 0;
}

} // namespace raydemo
