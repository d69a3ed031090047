#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace gorvina::ocr {

// A rectangle in pixels of the image that was handed in, top-left origin.
struct PixelBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One piece of a line's text: a recognised symbol with its box, or the space put between two words
// (no box of its own).
struct OcrSymbol
{
    std::string text;
    std::optional<PixelBox> box;
};

struct OcrLine
{
    PixelBox box;
    std::vector<OcrSymbol> symbols;
};

struct OcrResult
{
    std::vector<OcrLine> lines;
    std::string error;
};

// Tesseract behind one long-lived handle: the language models are loaded once and every image after
// the first is recognised warm. Languages are Tesseract names joined by '+' in order of preference; one
// whose model file is missing is left out.
class OcrEngine
{
public:
    // scale 0 picks the enlargement from the measured text height; any other value is used as given.
    explicit OcrEngine(std::string languages, double scale = 0);
    ~OcrEngine();
    OcrEngine(const OcrEngine &) = delete;
    OcrEngine &operator=(const OcrEngine &) = delete;

    const std::string &languages() const { return m_languages; }
    OcrResult recognize(const unsigned char *data, size_t size, int deadlineMs);

private:
    bool ensureInitialised();

    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    std::string m_wantedLanguages;
    std::string m_languages;
    std::string m_initError;
    bool m_initialised = false;
    double m_fixedScale = 0;
};

// The wanted languages ("chi_sim+chi_tra+eng") reduced to the models present in the folder.
std::string availableLanguages(const std::string &wanted, const std::string &tessdataDir);

// Whether two neighbouring words are written with a space between them (gaps and line height in the
// same unit). Chinese has no spaces and Tesseract reports every ideograph as a word of its own, so two
// CJK characters never get one; beside one CJK character the gap on screen decides. Beside punctuation
// that Tesseract tends to cut off as a word, the gap is weighed against typicalGap, the line's median
// gap between words (0 when the line has too few words to tell).
bool needsSpaceBetween(const std::string &before, const std::string &after, double gap, double lineHeight,
                       double typicalGap);

// The advance of a monospaced line: the median step between the box centres of neighbouring symbols
// of a word, when nine steps in ten lie within a quarter of it; 0 for proportional text.
double monospacedAdvance(const std::vector<OcrSymbol> &symbols);

// Code keeps its indentation: a monospaced line that starts right of its block's left edge gets the
// spaces that fill the distance, each with the box of its cell, and its box takes them in.
void indentMonospacedLine(OcrLine &line, int blockLeft);

std::string toJson(const OcrResult &result, long long id);

} // namespace gorvina::ocr
