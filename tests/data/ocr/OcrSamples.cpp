/*
 * Turns a fixed table of texts into pictures and scores recognised text against them. One table
 * entry feeds both `render`, which draws it, and `linesInReadingOrder`, which lists what a reader
 * should find, so picture and expected lines can't drift apart. Scoring is separate:
 * `characterErrorRate` joins each side into one string, normalises both the same way and divides
 * their edit distance by the expected length.
 */
#include "OcrSamples.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// One picture's worth of text. Entries of `left` and `right` with the same index share a row; an
// empty `right` gives a single column.
struct SampleText
{
    QString category;
    QStringList families;
    QStringList left;
    QStringList right;
};

// `ocrSpeedSample` picks entries 0 and 2 by position, so reordering this list changes what it
// draws.
QList<SampleText> sampleTexts()
{
    const QStringList ui{u"DejaVu Sans"_s, u"Noto Sans CJK SC"_s};
    const QStringList cjk{u"Noto Sans CJK SC"_s, u"DejaVu Sans"_s};
    return {
        {u"english-ui"_s,
         ui,
         {u"Save changes to the document before closing?"_s,
          u"Your changes will be lost if you don't save them."_s, u"Show hidden files and folders"_s,
          u"Last modified: 12 March 2024, 09:41"_s, u"Downloading update (34 MB of 120 MB)"_s,
          u"Open Recent   Close Window   Print..."_s},
         {}},
        {u"code"_s,
         {u"DejaVu Sans Mono"_s},
         {u"for (int i = 0; i < items.size(); ++i) {"_s, u"    total += items[i].price * 2;"_s,
          u"if (total > limit) return std::nullopt;"_s, u"def parse(path: str) -> dict:"_s,
          u"    return json.loads(open(path).read())"_s, u"const url = `https://example.com/api/${id}`;"_s},
         {}},
        {u"chinese-ui"_s,
         cjk,
         {u"关闭文档前是否保存更改？"_s, u"如果不保存，您的更改将会丢失。"_s, u"显示隐藏的文件和文件夹"_s,
          u"最后修改时间：2024年3月12日"_s, u"正在下载更新，请稍候"_s, u"剪贴板历史记录已清空"_s},
         {}},
        {u"mixed"_s,
         cjk,
         {u"打开 Settings 设置页面"_s, u"使用 Ctrl+C 复制选中的文本"_s, u"版本 1.0.3 已发布"_s,
          u"在 GitHub 上查看源代码"_s, u"已保存到 Downloads 文件夹"_s},
         {}},
        {u"two-columns"_s,
         ui,
         {u"Appearance and themes"_s, u"Keyboard shortcuts"_s, u"Clipboard history limit"_s,
          u"Launch at login"_s},
         {u"Follow the system setting"_s, u"Press a new combination"_s, u"Keep the last 200 items"_s,
          u"Start when you sign in"_s}},
    };
}

struct SampleSize
{
    QString name;
    int pixels;
};

const QList<SampleSize> sampleSizes{{u"small"_s, 11}, {u"1x"_s, 14}, {u"2x"_s, 28}};

// The default `fixedSize` is (-1, -1), which is not valid, so the picture is then sized to fit its
// text.
QImage render(const SampleText &text, int pixelSize, QSize fixedSize = {})
{
    QFont font;
    font.setFamilies(text.families);
    font.setPixelSize(pixelSize);
    const QFontMetricsF metrics(font);
    // Spacing grows with the font: 14 px text gets rows ceil(23.8) = 24 px apart and a margin of
    // 21 px.
    const qreal lineStep = std::ceil(pixelSize * 1.7);
    const qreal margin = pixelSize * 1.5;
    qreal leftWidth = 0;
    for (const QString &line : text.left)
        leftWidth = std::max(leftWidth, metrics.horizontalAdvance(line));
    qreal rightWidth = 0;
    for (const QString &line : text.right)
        rightWidth = std::max(rightWidth, metrics.horizontalAdvance(line));
    const qreal gap = text.right.isEmpty() ? 0 : pixelSize * 5;
    const int rows = int(std::max(text.left.size(), text.right.size()));
    // Six rows at 14 px need 2 * 21 + 6 * 24 = 186 px of height.
    QSize size(int(std::ceil(2 * margin + leftWidth + gap + rightWidth)),
               int(std::ceil(2 * margin + rows * lineStep)));
    // A fixed size changes only the canvas. Text is neither scaled nor wrapped, so whatever passes
    // the edge is cut off.
    if (fixedSize.isValid())
        size = fixedSize;

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(QColor(0x22, 0x22, 0x22));
    for (int row = 0; row < rows; ++row) {
        // `drawText` with a point places the baseline there, so the ascent is added to keep the
        // first row below the margin.
        const qreal baseline = margin + row * lineStep + metrics.ascent();
        if (row < text.left.size())
            painter.drawText(QPointF(margin, baseline), text.left[row]);
        if (row < text.right.size())
            painter.drawText(QPointF(margin + leftWidth + gap, baseline), text.right[row]);
    }
    return image;
}

// Walks rows as `render` does, so columns interleave: left 0, right 0, left 1, right 1. A shorter
// column just stops adding lines.
QStringList linesInReadingOrder(const SampleText &text)
{
    QStringList lines;
    for (qsizetype row = 0; row < std::max(text.left.size(), text.right.size()); ++row) {
        if (row < text.left.size())
            lines << text.left[row];
        if (row < text.right.size())
            lines << text.right[row];
    }
    return lines;
}

// Covers CJK punctuation and kana as well as ideographs, and full-width forms. Hangul syllables
// and code points above U+FFEF give false.
bool isCjk(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Works on whole code points, so a surrogate pair counts as one character. `simplified` first
// trims the ends and leaves single spaces, so a space's neighbours are never spaces: "打开 Settings
// 设置页面" becomes "打开Settings设置页面", while "Ctrl+C to copy" keeps its spaces.
std::vector<char32_t> normalised(const QString &line)
{
    std::vector<char32_t> spaced;
    for (const char32_t c : line.simplified().toUcs4())
        spaced.push_back(c);
    std::vector<char32_t> out;
    for (size_t i = 0; i < spaced.size(); ++i) {
        if (spaced[i] == U' ' &&
            ((i > 0 && isCjk(spaced[i - 1])) || (i + 1 < spaced.size() && isCjk(spaced[i + 1]))))
            continue;
        out.push_back(spaced[i]);
    }
    return out;
}

// Levenshtein distance with one row of the table in memory. After pass i, `row[j]` is the cost of
// turning the first i characters of `a` into the first j of `b`. For "ab" and "b" the row goes 0
// 1, then 1 1, then 2 1, giving 1.
int editDistance(const std::vector<char32_t> &a, const std::vector<char32_t> &b)
{
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous pass's value at j - 1, which the loop has already overwritten in
        // `row` by the time a substitution needs it.
        int diagonal = row[0];
        row[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QList<OcrSample> ocrSamples()
{
    QList<OcrSample> samples;
    for (const SampleText &text : sampleTexts()) {
        for (const SampleSize &size : sampleSizes)
            samples.append({text.category, size.name, linesInReadingOrder(text), render(text, size.pixels)});
    }
    return samples;
}

// Names must match exactly. Only the matching picture is drawn; with no match the result has empty
// strings, no lines and a null image.
OcrSample ocrSample(const QString &category, const QString &size)
{
    for (const SampleText &text : sampleTexts()) {
        if (text.category != category)
            continue;
        for (const SampleSize &s : sampleSizes) {
            if (s.name == size)
                return {text.category, s.name, linesInReadingOrder(text), render(text, s.pixels)};
        }
    }
    return {};
}

OcrSample ocrSpeedSample()
{
    // English on the left and Chinese on the right, six lines each. The fonts stay those of entry
    // 0, so Chinese glyphs missing from its first family come from the second.
    SampleText text = sampleTexts().at(0);
    text.right = sampleTexts().at(2).left;
    return {u"speed"_s, u"1x"_s, linesInReadingOrder(text), render(text, 14, QSize(1400, 340))};
}

// Not capped at 1: "ab" read as "abcdef" costs 4 edits over 2 characters, a rate of 2. An empty
// truth gives 0 whatever was recognised.
double characterErrorRate(const QStringList &truth, const QStringList &recognised)
{
    const std::vector<char32_t> expected = normalised(truth.join(u' '));
    const std::vector<char32_t> found = normalised(recognised.join(u' '));
    return expected.empty() ? 0 : double(editDistance(expected, found)) / double(expected.size());
}

} // namespace gorvina
