// A renderer that cannot start all its threads, in a process whose address space POSIX limits.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "frame_support.h"

namespace raydemo {

#if !defined(__has_feature)
#define __has_feature(feature) 0
#endif
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) &&                             \
    !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)
// Sanitizers map far more address space than any limit here would leave.
TEST(Renderer, ThreadsThatCannotStartLeaveTheWorkToTheOthers) {
    // In a child whose address space has room for little more than it holds, a renderer asked for
    // 16 threads starts what it can, fewer than a renderer without the limit, and still draws the
    // frame exactly.
    const std::uint64_t expected = [] {
        SURFACE surface = frame_surface();
        DEMO_STATE demo = steady_state();
        render_frame_reference(&demo, surface.get());
        return surface_digest(surface.get());
    }();
    constexpr int kStarted = 10; // the child's status: 10 + the threads it started
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (24 << 20);
        rlimit limit = {room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(2);
        SURFACE surface(create_frame_surface("child"));
        FAST_RENDERER* renderer = create_fast_renderer(16);
        if (!surface || !renderer) _exit(3);
        const int threads = renderer_threads(renderer);
        DEMO_STATE demo = steady_state();
        render_frame(renderer, &demo, surface.get());
        destroy_fast_renderer(renderer);
        _exit(surface_digest(surface.get()) != expected ? 4 : kStarted + threads);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    ASSERT_GE(WEXITSTATUS(status), kStarted) << "2: no limit, 3: no renderer, 4: wrong frame";
    // Made after the child, whose threads would otherwise find the stacks this one's leave.
    const int unlimited = renderer_threads(RENDERER(create_fast_renderer(16)).get());
    EXPECT_LT(WEXITSTATUS(status) - kStarted, unlimited) << "threads started despite the limit";
}
#endif

} // namespace raydemo
