/*
 * Tries two places for tune.wav, the program's own folder first, and returns the first path that
 * opens, or else puts together in `looked` the words that main prints.
 */
#include "tune.h"

#include <cstdio>

#include "process.h"

namespace raydemo {

std::string find_tune(std::string* looked) {
    const std::string folder = program_folder();
    looked->clear();
    if (folder.empty()) {
        *looked = "the system does not tell where the program is";
        return "";
    }
    for (const std::string& path :
         {folder + "/tune.wav", folder + "/" RAYDEMO_TUNE_FROM_PROGRAM "/tune.wav"}) {
        // Opening is the test, so a file that exists but cannot be read is passed over as well.
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            return path;
        }
        *looked += (looked->empty() ? "neither " : " nor ") + path;
    }
    return "";
}

} // namespace raydemo
