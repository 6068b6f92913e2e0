// Which SDL 1.2 the tests run on. The test command runs the suite on two libraries; with
// SDL12_EXPECTED_DIR set, this fails unless SDL 1.2 was loaded from that folder, so that a library
// path that quietly fell back to the other one cannot pass.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(SdlLibrary, IsTheOneExpected) {
    std::string loaded;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        size_t path = line.find('/');
        if (path != std::string::npos && line.find("/libSDL-1.2.so", path) != std::string::npos) {
            loaded = line.substr(path);
            break;
        }
    }
    ASSERT_NE("", loaded) << "no SDL 1.2 mapped";
    const SDL_version* version = SDL_Linked_Version();
    std::printf("SDL %d.%d.%d from %s\n", version->major, version->minor, version->patch,
                loaded.c_str());
    EXPECT_EQ(1, version->major);
    EXPECT_EQ(2, version->minor);
    if (const char* expected = std::getenv("SDL12_EXPECTED_DIR")) {
        EXPECT_EQ(std::string(expected), loaded.substr(0, loaded.rfind('/')));
    }
}
