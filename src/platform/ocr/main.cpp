// gorvina-ocr: recognises text in images for Gorvina, in a process of its own so a crash or a runaway
// page never takes the application down.
//
//   gorvina-ocr FILE     recognise one image file (PNG or any format Leptonica reads)
//   gorvina-ocr -        recognise one image read whole from standard input
//   gorvina-ocr          serve requests on standard input until it closes: each request is a line
//                        "<id> <byte count>" followed by that many bytes of image
//
// Every answer is one JSON line: {"id":…,"lines":[{"text":…,"box":[x,y,w,h],"symbols":[…]}]} with boxes
// in pixels of the image handed in, or {"id":…,"error":…}. A picture bigger than OcrLimits.h allows
// (bytes, longest side, pixels) is answered with the error "image too large" before it is decoded; with
// one image the exit status is then 1, as for every failed recognition. A request header announcing more
// bytes than the bound ends serving with status 2.
// Options: --languages=A+B+C Tesseract languages in order of preference (default chi_sim+eng; a missing
// one is left out), --scale=N fixes the enlargement (measurements), --deadline-ms=N bounds one
// recognition.

#include "OcrEngine.h"
#include "OcrLimits.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// OpenMP reads its thread limit once at start; without the limit Tesseract's threads fight over two
// cores and a page takes several times longer.
void restartWithThreadLimit(char **argv)
{
    if (std::getenv("OMP_THREAD_LIMIT"))
        return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    execv("/proc/self/exe", argv);
}

// Reads the whole stream, or stops one byte past the bound: what is longer is refused unread.
std::vector<unsigned char> readBounded(FILE *file)
{
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    size_t n = 0;
    while (bytes.size() <= size_t(gorvina::OcrLimits::LargestImageBytes) &&
           (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

int recogniseOnce(gorvina::ocr::OcrEngine &engine, const std::vector<unsigned char> &bytes, int deadlineMs)
{
    gorvina::ocr::OcrResult result;
    if (bytes.size() > size_t(gorvina::OcrLimits::LargestImageBytes))
        result.error = "image too large";
    else
        result = engine.recognize(bytes.data(), bytes.size(), deadlineMs);
    std::cout << gorvina::ocr::toJson(result, 0) << '\n' << std::flush;
    return result.error.empty() ? 0 : 1;
}

int serve(gorvina::ocr::OcrEngine &engine, int deadlineMs)
{
    std::string header;
    while (std::getline(std::cin, header)) {
        long long id = 0;
        long long size = -1;
        if (std::sscanf(header.c_str(), "%lld %lld", &id, &size) != 2 || size < 0 ||
            size > gorvina::OcrLimits::LargestImageBytes) {
            std::cerr << "gorvina-ocr: malformed request header\n";
            return 2;
        }
        std::vector<unsigned char> bytes(static_cast<size_t>(size));
        if (!std::cin.read(reinterpret_cast<char *>(bytes.data()), size))
            return 2;
        const gorvina::ocr::OcrResult result = engine.recognize(bytes.data(), bytes.size(), deadlineMs);
        std::cout << gorvina::ocr::toJson(result, id) << '\n' << std::flush;
        // A large page leaves a hundred megabytes of freed blocks behind; a helper that waits warm for
        // the next request should not hold on to them.
        bytes = {};
        malloc_trim(0);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    restartWithThreadLimit(argv);
    // Tesseract refuses to run under a locale whose numbers are not written the C way.
    std::setlocale(LC_ALL, "C");
    std::ios::sync_with_stdio(false);

    std::string languages = "chi_sim+eng";
    double scale = 0;
    int deadlineMs = 10000;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (std::strncmp(arg, "--languages=", 12) == 0) {
            languages = arg + 12;
        } else if (std::strncmp(arg, "--scale=", 8) == 0) {
            scale = std::atof(arg + 8);
        } else if (std::strncmp(arg, "--deadline-ms=", 14) == 0) {
            deadlineMs = std::atoi(arg + 14);
        } else if (input.empty()) {
            input = arg;
        } else {
            std::cerr << "usage: gorvina-ocr [--languages=A+B] [--scale=N] [--deadline-ms=N] [FILE|-]\n";
            return 2;
        }
    }

    gorvina::ocr::OcrEngine engine(languages, scale);
    if (input.empty())
        return serve(engine, deadlineMs);

    if (input == "-")
        return recogniseOnce(engine, readBounded(stdin), deadlineMs);
    FILE *file = std::fopen(input.c_str(), "rb");
    if (!file) {
        std::cerr << "gorvina-ocr: cannot open " << input << '\n';
        return 2;
    }
    const std::vector<unsigned char> bytes = readBounded(file);
    std::fclose(file);
    return recogniseOnce(engine, bytes, deadlineMs);
}
