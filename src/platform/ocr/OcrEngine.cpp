#include "OcrEngine.h"

#include "OcrLimits.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace gorvina::ocr {

namespace {

// Tesseract's recogniser scales every line to a fixed height of its own, so an enlargement only helps
// its layout analysis find the lines and words of small text, and that analysis costs four times as much
// at twice the size. Text below about 13 px (capitals and ideographs under 11 px) loses letters without
// it; ordinary 14 px screen text reads as well at its own size.
constexpr double maxScale = 2;
constexpr int comfortableGlyphHeight = 11;
// An enlargement never makes the page bigger than this, so a full-screen selection stays in memory
// and time bounds.
constexpr double maxScaledPixels = 24e6;

struct PixDeleter
{
    void operator()(Pix *pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;

struct TextDeleter
{
    void operator()(char *text) const { delete[] text; }
};
using TextPtr = std::unique_ptr<char[], TextDeleter>;

std::string tessdataDir()
{
    if (const char *prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix)
        return prefix;
    return GORVINA_TESSDATA_DIR;
}

char32_t firstCodePoint(const std::string &s)
{
    if (s.empty())
        return 0;
    const auto c = static_cast<unsigned char>(s[0]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int i = 1; i <= extra && i < static_cast<int>(s.size()); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

char32_t lastCodePoint(const std::string &s)
{
    size_t start = s.size();
    while (start > 0) {
        --start;
        if ((static_cast<unsigned char>(s[start]) & 0xC0) != 0x80)
            break;
    }
    return firstCodePoint(s.substr(start));
}

bool isCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF)       // radicals, CJK punctuation, kana, unified ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)    // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)    // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)    // CJK compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)    // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

PixelBox unscaled(int left, int top, int right, int bottom, double scale)
{
    const int x = static_cast<int>(std::floor(left / scale));
    const int y = static_cast<int>(std::floor(top / scale));
    return {x, y, static_cast<int>(std::ceil(right / scale)) - x,
            static_cast<int>(std::ceil(bottom / scale)) - y};
}

PixPtr toGrey(Pix *pix)
{
    PixPtr opaque(pixGetSpp(pix) == 4 ? pixRemoveAlpha(pix) : pixClone(pix));
    return PixPtr(pixConvertTo8(opaque.get(), 0));
}

void appendEscaped(std::string &out, const std::string &text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
}

void appendBox(std::string &out, const PixelBox &box)
{
    out += '[' + std::to_string(box.x) + ',' + std::to_string(box.y) + ',' + std::to_string(box.width) + ',' +
           std::to_string(box.height) + ']';
}

} // namespace

std::string availableLanguages(const std::string &wanted, const std::string &dir)
{
    std::string languages;
    size_t start = 0;
    while (start <= wanted.size()) {
        const size_t end = std::min(wanted.find('+', start), wanted.size());
        const std::string language = wanted.substr(start, end - start);
        start = end + 1;
        std::error_code error;
        if (language.empty() || language.find('/') != std::string::npos ||
            !std::filesystem::is_regular_file(std::filesystem::path(dir) / (language + ".traineddata"),
                                              error))
            continue;
        if (!languages.empty())
            languages += '+';
        languages += language;
    }
    return languages;
}

bool needsSpaceBetween(const std::string &before, const std::string &after, double gap, double lineHeight,
                       double typicalGap)
{
    const char32_t last = lastCodePoint(before);
    const char32_t first = firstCodePoint(after);
    const bool cjkBefore = isCjk(last);
    const bool cjkAfter = isCjk(first);
    if (cjkBefore && cjkAfter)
        return false;
    if (cjkBefore || cjkAfter) {
        // A typed space is about a quarter of the line height wide; letters of one run sit much closer.
        return gap > 0.2 * lineHeight;
    }
    // Punctuation that sits narrow in a wide cell (monospaced code above all) is often cut off as a
    // word of its own: "json. loads", "read() )". Beside it, a gap well under the line's usual gap
    // between words is no space.
    const bool leansOnNext = last == U'.' || last == U'(' || last == U'[' || last == U'{';
    const bool leansOnPrevious = first == U'.' || first == U',' || first == U';' || first == U':' ||
                                 first == U')' || first == U']' || first == U'}';
    if (typicalGap > 0 && (leansOnNext || leansOnPrevious))
        return gap >= 0.7 * typicalGap;
    return true;
}

OcrEngine::OcrEngine(std::string languages, double scale)
    : m_wantedLanguages(std::move(languages)), m_fixedScale(scale)
{
}

OcrEngine::~OcrEngine()
{
    if (m_api)
        m_api->End();
}

bool OcrEngine::ensureInitialised()
{
    if (m_initialised)
        return m_initError.empty();
    m_initialised = true;
    const std::string dir = tessdataDir();
    m_languages = availableLanguages(m_wantedLanguages, dir);
    if (m_languages.empty()) {
        m_initError = "no language data in " + dir;
        return false;
    }
    m_api = std::make_unique<tesseract::TessBaseAPI>();
    if (m_api->Init(dir.c_str(), m_languages.c_str(), tesseract::OEM_LSTM_ONLY) != 0) {
        m_initError = "cannot load the language data " + m_languages;
        m_api.reset();
        return false;
    }
    m_api->SetVariable("preserve_interword_spaces", "1");
    m_api->SetPageSegMode(tesseract::PSM_AUTO);
    return true;
}

namespace {

struct BoxaDeleter
{
    void operator()(Boxa *boxa) const { boxaDestroy(&boxa); }
};

// The height of the taller glyphs (capitals, ideographs) from the connected components of the
// binarised page, or 0 without any. Far cheaper than Tesseract's own layout pass, which would have to
// run again on the enlarged page.
int glyphHeight(Pix *grey)
{
    Pix *rawBinary = nullptr;
    if (pixOtsuAdaptiveThreshold(grey, pixGetWidth(grey), pixGetHeight(grey), 0, 0, 0.1f, nullptr,
                                 &rawBinary) != 0)
        return 0;
    const PixPtr binary(rawBinary);
    l_int32 ink = 0;
    pixCountPixels(binary.get(), &ink, nullptr);
    // Text covers less of the page than its background: light text on a dark page is inverted first.
    if (double(ink) > 0.5 * pixGetWidth(grey) * pixGetHeight(grey))
        pixInvert(binary.get(), binary.get());
    const std::unique_ptr<Boxa, BoxaDeleter> boxes(pixConnCompBB(binary.get(), 8));
    if (!boxes)
        return 0;
    std::vector<int> heights;
    const int count = boxaGetCount(boxes.get());
    heights.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        l_int32 x = 0, y = 0, w = 0, h = 0;
        // Specks and rules or frames say nothing about the letters.
        if (boxaGetBoxGeometry(boxes.get(), i, &x, &y, &w, &h) == 0 && h >= 3 && h <= pixGetHeight(grey) / 2)
            heights.push_back(h);
    }
    if (heights.empty())
        return 0;
    // Lower-case letters, dots and the parts of split ideographs are the shorter components.
    const auto taller = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() * 4 / 5);
    std::nth_element(heights.begin(), taller, heights.end());
    return *taller;
}

// Whole-number enlargements: a fractional one smears the strokes of small text.
double chooseScale(Pix *grey)
{
    const double pixels = double(pixGetWidth(grey)) * pixGetHeight(grey);
    const double limit = std::floor(std::min(maxScale, std::sqrt(maxScaledPixels / pixels)));
    if (limit <= 1)
        return 1;
    // Without a glyph to measure, assume screen-sized text.
    const int height = glyphHeight(grey);
    return height >= comfortableGlyphHeight ? 1 : limit;
}

int codePointCount(const std::string &text)
{
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; }));
}

} // namespace

double monospacedAdvance(const std::vector<OcrSymbol> &symbols)
{
    // Words, not the whole line: how many spaces stand between two words is what is being guessed.
    std::vector<std::vector<PixelBox>> words(1);
    for (const OcrSymbol &symbol : symbols) {
        if (!symbol.box) {
            if (!words.back().empty())
                words.emplace_back();
        } else if (codePointCount(symbol.text) == 1) {
            words.back().push_back(*symbol.box);
        } else {
            return 0;
        }
    }
    // Centres, not edges: a monospaced glyph's ink sits in the middle of its cell however narrow it is.
    std::vector<double> steps;
    for (const std::vector<PixelBox> &word : words) {
        for (size_t k = 1; k < word.size(); ++k)
            steps.push_back((word[k].x + word[k].width / 2.0) - (word[k - 1].x + word[k - 1].width / 2.0));
    }
    // Too few steps fit one width by chance.
    if (steps.size() < 4)
        return 0;
    std::vector<double> sorted = steps;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                     sorted.end());
    const double advance = sorted[sorted.size() / 2];
    if (advance <= 0)
        return 0;
    // The recogniser now and then gives one symbol a box far off its glyph; proportional letters differ by
    // more than a quarter often.
    const auto fitting = std::count_if(steps.begin(), steps.end(), [advance](double step) {
        return std::abs(step - advance) <= 0.25 * advance;
    });
    if (10 * fitting < 9 * static_cast<std::ptrdiff_t>(steps.size()))
        return 0;
    return advance;
}

void indentMonospacedLine(OcrLine &line, int blockLeft)
{
    const double advance = monospacedAdvance(line.symbols);
    if (advance <= 0)
        return;
    const int first = line.symbols.front().box ? line.symbols.front().box->x : line.box.x;
    const long spaces = std::lround((first - blockLeft) / advance);
    if (spaces <= 0)
        return;
    std::vector<OcrSymbol> indentation;
    for (long i = 0; i < spaces; ++i) {
        const int left = static_cast<int>(std::lround(first - (spaces - i) * advance));
        const int right = static_cast<int>(std::lround(first - (spaces - i - 1) * advance));
        indentation.push_back({" ", PixelBox{left, line.box.y, right - left, line.box.height}});
    }
    line.box.width += line.box.x - indentation.front().box->x;
    line.box.x = indentation.front().box->x;
    line.symbols.insert(line.symbols.begin(), indentation.begin(), indentation.end());
}

namespace {

std::vector<OcrLine> collectLines(tesseract::TessBaseAPI &api, double scale)
{
    std::vector<OcrLine> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it || it->Empty(tesseract::RIL_SYMBOL))
        return lines;
    using tesseract::RIL_BLOCK;
    using tesseract::RIL_SYMBOL;
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    do {
        OcrLine line;
        int left = 0, top = 0, right = 0, bottom = 0;
        it->BoundingBox(RIL_BLOCK, &left, &top, &right, &bottom);
        const int blockLeft = unscaled(left, top, right, bottom, scale).x;
        it->BoundingBox(RIL_TEXTLINE, &left, &top, &right, &bottom);
        line.box = unscaled(left, top, right, bottom, scale);
        const double lineHeight = bottom - top;
        struct Piece
        {
            std::string text;
            std::optional<PixelBox> box;
            bool startsWord;
            int gap;
        };
        std::vector<Piece> pieces;
        int previousRight = left;
        do {
            const TextPtr symbol(it->GetUTF8Text(RIL_SYMBOL));
            if (!symbol)
                continue;
            std::string text(symbol.get());
            // Spaces between words are put in from the gaps; a blank symbol of its own (what Tesseract
            // makes of noise) is no text.
            if (text.find_first_not_of(" \t\r\n") == std::string::npos)
                continue;
            std::optional<PixelBox> box;
            if (it->BoundingBox(RIL_SYMBOL, &left, &top, &right, &bottom))
                box = unscaled(left, top, right, bottom, scale);
            pieces.push_back({std::move(text), box, !pieces.empty() && it->IsAtBeginningOf(RIL_WORD),
                              left - previousRight});
            previousRight = right;
        } while (!it->IsAtFinalElement(RIL_TEXTLINE, RIL_SYMBOL) && it->Next(RIL_SYMBOL));
        std::vector<int> wordGaps;
        for (const Piece &piece : pieces) {
            if (piece.startsWord)
                wordGaps.push_back(piece.gap);
        }
        double typicalGap = 0;
        if (wordGaps.size() >= 3) {
            std::nth_element(wordGaps.begin(), wordGaps.begin() + wordGaps.size() / 2, wordGaps.end());
            typicalGap = wordGaps[wordGaps.size() / 2];
        }
        for (Piece &piece : pieces) {
            if (piece.startsWord &&
                needsSpaceBetween(line.symbols.back().text, piece.text, piece.gap, lineHeight, typicalGap))
                line.symbols.push_back({" ", std::nullopt});
            line.symbols.push_back({std::move(piece.text), piece.box});
        }
        if (!line.symbols.empty()) {
            indentMonospacedLine(line, blockLeft);
            lines.push_back(std::move(line));
        }
    } while (it->Next(RIL_TEXTLINE));
    return lines;
}

} // namespace

OcrResult OcrEngine::recognize(const unsigned char *data, size_t size, int deadlineMs)
{
    OcrResult result;
    // Read from the header first: a small file can claim a picture of gigabytes.
    l_int32 format = 0, width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0, colormapped = 0;
    if (size > size_t(OcrLimits::LargestImageBytes)) {
        result.error = "image too large";
        return result;
    }
    if (pixReadHeaderMem(data, size, &format, &width, &height, &bitsPerSample, &samplesPerPixel,
                         &colormapped) != 0) {
        result.error = "unreadable image";
        return result;
    }
    if (width > OcrLimits::LongestImageSide || height > OcrLimits::LongestImageSide ||
        std::int64_t(width) * height > OcrLimits::LargestImagePixels) {
        result.error = "image too large";
        return result;
    }
    if (!ensureInitialised()) {
        result.error = m_initError;
        return result;
    }
    PixPtr grey;
    {
        // A full-screen colour picture is four times its grey copy; it goes before Tesseract's own
        // copies are made.
        const PixPtr decoded(pixReadMem(data, size));
        if (!decoded) {
            result.error = "unreadable image";
            return result;
        }
        grey = toGrey(decoded.get());
    }
    if (!grey || pixGetWidth(grey.get()) < 2 || pixGetHeight(grey.get()) < 2) {
        result.error = "image too small";
        return result;
    }
    const double scale = m_fixedScale > 0 ? m_fixedScale : chooseScale(grey.get());
    const PixPtr page(scale == 1 ? pixClone(grey.get()) : pixScale(grey.get(), float(scale), float(scale)));
    m_api->SetImage(page.get());
    m_api->SetSourceResolution(static_cast<int>(std::lround(96 * scale)));
    tesseract::ETEXT_DESC monitor;
    monitor.set_deadline_msecs(deadlineMs);
    const int status = m_api->Recognize(&monitor);
    if (monitor.deadline_exceeded()) {
        result.error = "deadline exceeded";
    } else if (status != 0) {
        result.error = "recognition failed";
    } else {
        result.lines = collectLines(*m_api, scale);
    }
    m_api->Clear();
    return result;
}

std::string toJson(const OcrResult &result, long long id)
{
    std::string out = "{\"id\":" + std::to_string(id);
    if (!result.error.empty()) {
        out += ",\"error\":\"";
        appendEscaped(out, result.error);
        return out + "\"}";
    }
    out += ",\"lines\":[";
    for (size_t i = 0; i < result.lines.size(); ++i) {
        const OcrLine &line = result.lines[i];
        if (i > 0)
            out += ',';
        std::string text;
        for (const OcrSymbol &symbol : line.symbols)
            text += symbol.text;
        out += "{\"text\":\"";
        appendEscaped(out, text);
        out += "\",\"box\":";
        appendBox(out, line.box);
        out += ",\"symbols\":[";
        for (size_t s = 0; s < line.symbols.size(); ++s) {
            if (s > 0)
                out += ',';
            out += "{\"text\":\"";
            appendEscaped(out, line.symbols[s].text);
            out += '"';
            if (line.symbols[s].box) {
                out += ",\"box\":";
                appendBox(out, *line.symbols[s].box);
            }
            out += '}';
        }
        out += "]}";
    }
    return out + "]}";
}

} // namespace gorvina::ocr
