#include "audio_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "wav_files.h"

namespace raydemo {

const char* road_name(ROAD road) {
    switch (road) {
    case kFile:
        return "file";
    case kFifo:
        return "FIFO";
    case kPipe:
        return "pipe";
    }
    return "?";
}

bool open_disk_device(int delay_ms) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delay_ms).c_str(), 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
    init_audio();
    return true;
}

namespace {

// Writes all the bytes to `fd` and closes it; stops early once the reader has gone.
void feed(int fd, const std::vector<Uint8>& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t wrote = write(fd, bytes.data() + at, bytes.size() - at);
        if (wrote <= 0) break;
        at += wrote;
    }
    close(fd);
}

} // namespace

void load_through(ROAD road, const std::string& dir, const std::vector<Uint8>& bytes,
                  const std::function<void(const std::string& path)>& load) {
    // A reader that leaves early must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    if (road == kFile) {
        std::string path = dir + "/sound.wav";
        write_file(path, bytes);
        load(path);
        return;
    }
    if (road == kPipe) {
        int ends[2];
        if (pipe(ends) != 0) return;
        std::thread feeder(feed, ends[1], std::cref(bytes));
        load("/dev/fd/" + std::to_string(ends[0]));
        close(ends[0]);
        feeder.join();
        return;
    }
    // A FIFO's writer can only open it once a reader has: it keeps trying until the load ends.
    std::string path = dir + "/sound.fifo";
    unlink(path.c_str());
    if (mkfifo(path.c_str(), 0600) != 0) return;
    std::atomic<bool> loaded{false};
    std::thread feeder([&] {
        int fd;
        while ((fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && !loaded)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (fd < 0) return;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        feed(fd, bytes);
    });
    load(path);
    loaded = true;
    feeder.join();
}

} // namespace raydemo
