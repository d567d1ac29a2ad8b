// SPDX-License-Identifier: MIT
#include "core/ocr/PictureReader.h"

#include <leptonica/allheaders.h>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "core/hanja/HanjaCodes.h"
#include "core/ocr/ChineseForms.h"
#include "core/ocr/GlyphRenderer.h"
#include "core/ocr/LineReader.h"
#include "core/ocr/PageLayout.h"
#include "platform/Utf8.h"

namespace soldaon {
namespace {

constexpr const char* kHangulModel = "kor";
constexpr const char* kHanjaModel = "chi_tra";
constexpr const char* kHangulVerticalModel = "kor_vert";
constexpr const char* kHanjaVerticalModel = "chi_tra_vert";
constexpr float kMinSkewConfidence = 3.0f;
constexpr float kMinSkewDegrees = 0.15f;

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixPtr = std::unique_ptr<Pix, PixDeleter>;
struct BoxDeleter {
    void operator()(Box* box) const { boxDestroy(&box); }
};
using BoxPtr = std::unique_ptr<Box, BoxDeleter>;

PixPtr ToPix(const GreyImage& image) {
    PixPtr pix(pixCreate(image.width, image.height, 8));
    if (!pix) return pix;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) pixSetPixel(pix.get(), x, y, image.At(x, y));
    return pix;
}

// Otsu's threshold of the grey values of pix (8 bpp): the level that best parts ink from paper.
int OtsuLevel(Pix* pix) {
    std::array<double, 256> histogram{};
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 0;
            pixGetPixel(pix, x, y, &v);
            histogram[v & 255] += 1;
        }
    const double total = static_cast<double>(w) * h;
    double sumAll = 0;
    for (int i = 0; i < 256; ++i) sumAll += i * histogram[static_cast<size_t>(i)];
    double weightBack = 0, sumBack = 0, bestVariance = -1;
    int best = 128;
    for (int t = 0; t < 256; ++t) {
        weightBack += histogram[static_cast<size_t>(t)];
        if (weightBack == 0) continue;
        const double weightFore = total - weightBack;
        if (weightFore == 0) break;
        sumBack += t * histogram[static_cast<size_t>(t)];
        const double meanBack = sumBack / weightBack;
        const double meanFore = (sumAll - sumBack) / weightFore;
        const double variance =
            weightBack * weightFore * (meanBack - meanFore) * (meanBack - meanFore);
        if (variance > bestVariance) {
            bestVariance = variance;
            best = t;
        }
    }
    return best;
}

// A page turned by a few degrees is turned back, so that its lines run level.
PixPtr Level(PixPtr grey) {
    PixPtr binary(pixConvertTo1(grey.get(), OtsuLevel(grey.get())));
    if (!binary) return grey;
    l_float32 angle = 0, confidence = 0;
    if (pixFindSkew(binary.get(), &angle, &confidence) != 0) return grey;
    if (confidence < kMinSkewConfidence || std::abs(angle) < kMinSkewDegrees) return grey;
    constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
    PixPtr turned(pixRotate(grey.get(), angle * kRadiansPerDegree, L_ROTATE_AREA_MAP,
                            L_BRING_IN_WHITE, 0, 0));
    return turned ? std::move(turned) : std::move(grey);
}

// One model's reading of a line, a character at a time with its other choices.
std::vector<LineGuess> Guess(tesseract::TessBaseAPI& api, Pix* line) {
    std::vector<LineGuess> guesses;
    api.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    api.SetImage(line);
    if (api.Recognize(nullptr) != 0) return guesses;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it) return guesses;
    bool first = true;
    do {
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_SYMBOL));
        if (!text) continue;
        if (!first && it->IsAtBeginningOf(tesseract::RIL_WORD)) guesses.push_back({U' ', 0, {}});
        first = false;
        const std::u32string chars = CodePoints(Utf8ToUtf16(text.get()));
        if (chars.empty()) continue;
        LineGuess guess;
        guess.character = chars.front();
        guess.confidence = it->Confidence(tesseract::RIL_SYMBOL);
        tesseract::ChoiceIterator choices(*it);
        do {
            const char* choice = choices.GetUTF8Text();
            if (choice == nullptr) continue;
            const std::u32string c = CodePoints(Utf8ToUtf16(choice));
            if (c.size() == 1 && c.front() != guess.character)
                guess.alternatives.push_back(c.front());
        } while (choices.Next());
        guesses.push_back(std::move(guess));
    } while (it->Next(tesseract::RIL_SYMBOL));
    return guesses;
}

std::unique_ptr<tesseract::TessBaseAPI> LoadModel(const std::filesystem::path& models,
                                                  const char* model, std::string* error) {
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (api->Init(models.c_str(), model, tesseract::OEM_LSTM_ONLY) != 0) {
        *error = "글자 인식 모델 " + std::string(model) + "을(를) " + models.string() +
                 "에서 읽을 수 없습니다";
        return nullptr;
    }
    api->SetVariable("debug_file", "/dev/null");
    // The other characters the network weighed at each place, for corrections.
    api->SetVariable("lstm_choice_mode", "2");
    return api;
}

// The ink of a grey picture: the pixels at or below Otsu's level of the whole.
std::vector<uint8_t> InkOf(Pix* pix) {
    const int level = OtsuLevel(pix);
    const int w = pixGetWidth(pix), h = pixGetHeight(pix);
    std::vector<uint8_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 255;
            pixGetPixel(pix, x, y, &v);
            ink[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<int>(v) <= level ? 1 : 0;
        }
    return ink;
}

// The box grown by margin on every side, within the page.
PictureBox Grown(const PictureBox& box, int margin, int pageWidth, int pageHeight) {
    const int x0 = std::max(0, box.x - margin), y0 = std::max(0, box.y - margin);
    const int x1 = std::min(pageWidth, box.x + box.width + margin);
    const int y1 = std::min(pageHeight, box.y + box.height + margin);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixPtr Clip(Pix* page, const PictureBox& box) {
    BoxPtr clip(boxCreate(box.x, box.y, box.width, box.height));
    if (!clip) return nullptr;
    return PixPtr(pixClipRectangle(page, clip.get(), nullptr));
}

// The lines of a block of horizontal text, as the layout analysis of the hanja model finds
// them in one block: its full analysis takes the long vertical strokes of Hangul vowels for
// ruled lines and cuts lines into table cells.
void FindLines(tesseract::TessBaseAPI& api, Pix* page, const PictureBox& block,
               std::vector<PictureBox>* lines) {
    const int pageWidth = static_cast<int>(pixGetWidth(page));
    const int pageHeight = static_cast<int>(pixGetHeight(page));
    const PictureBox area = Grown(block, 8, pageWidth, pageHeight);
    PixPtr pix = Clip(page, area);
    if (!pix) return;
    api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    api.SetImage(pix.get());
    std::unique_ptr<tesseract::PageIterator> layout(api.AnalyseLayout());
    if (!layout) return;
    do {
        PictureBox box;
        int right = 0, bottom = 0;
        if (!layout->BoundingBox(tesseract::RIL_TEXTLINE, &box.x, &box.y, &right, &bottom))
            continue;
        box.width = right - box.x;
        box.height = bottom - box.y;
        box.x += area.x;
        box.y += area.y;
        if (box.width > 0 && box.height > 0) lines->push_back(box);
    } while (layout->Next(tesseract::RIL_TEXTLINE));
}

}  // namespace

struct PictureReader::State {
    std::filesystem::path models;
    GlyphRenderer renderer;
    // The models of vertical text, loaded when a page set vertically first comes.
    bool verticalTried = false;
    std::unique_ptr<tesseract::TessBaseAPI> korVertical;
    std::unique_ptr<tesseract::TessBaseAPI> chineseVertical;

    ~State() {
        if (korVertical) korVertical->End();
        if (chineseVertical) chineseVertical->End();
    }
    bool HasVertical() {
        if (!verticalTried) {
            verticalTried = true;
            std::string ignored;
            korVertical = LoadModel(models, kHangulVerticalModel, &ignored);
            if (korVertical) chineseVertical = LoadModel(models, kHanjaVerticalModel, &ignored);
            if (!chineseVertical) korVertical.reset();
        }
        return chineseVertical != nullptr;
    }
};

std::u32string PictureLine::Text() const {
    std::u32string text;
    for (const PictureGlyph& g : glyphs) {
        if (g.spaceBefore && !text.empty()) text += U' ';
        text += g.character;
    }
    return text;
}

std::u32string PictureText::Text() const {
    std::u32string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += U'\n';
        text += lines[i].Text();
    }
    return text;
}

PictureReader::PictureReader() = default;
PictureReader::~PictureReader() {
    if (kor_) kor_->End();
    if (chinese_) chinese_->End();
}

std::filesystem::path PictureReader::DefaultModels() {
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != 0)
        return prefix;
    for (const char* folder :
         {"/usr/share/tesseract-ocr/5/tessdata", "/usr/share/tesseract-ocr/4.00/tessdata"})
        if (std::filesystem::exists(std::filesystem::path(folder) / "kor.traineddata"))
            return folder;
    return "/usr/share/tesseract-ocr/5/tessdata";
}

bool PictureReader::Open(const std::filesystem::path& models, std::string* error) {
    kor_.reset();
    chinese_.reset();
    state_.reset();
    auto kor = LoadModel(models, kHangulModel, error);
    if (!kor) return false;
    auto chinese = LoadModel(models, kHanjaModel, error);
    if (!chinese) return false;
    kor_ = std::move(kor);
    chinese_ = std::move(chinese);
    state_ = std::make_unique<State>();
    state_->models = models;
    return true;
}

bool PictureReader::Read(const GreyImage& picture, PictureText* text, std::string* error,
                         const Progress& progress) {
    text->lines.clear();
    if (!IsOpen()) {
        *error = "글자 인식 모델이 열려 있지 않습니다";
        return false;
    }
    if (picture.Empty() || static_cast<int64_t>(picture.width) * picture.height > kMaxPixels) {
        *error = "그림이 비었거나 너무 큽니다";
        return false;
    }
    // Tesseract spreads a line over a fixed number of OpenMP threads, which costs more than it
    // gains whenever the machine is doing anything else (a page took 9.7 s instead of 3.8 s
    // beside a build); the runtime is let choose fewer threads by the machine's load.
    omp_set_dynamic(1);
    PixPtr page = ToPix(picture);
    if (!page) {
        *error = "그림을 담을 메모리가 없습니다";
        return false;
    }
    page = Level(std::move(page));
    const int pageWidth = static_cast<int>(pixGetWidth(page.get()));
    const int pageHeight = static_cast<int>(pixGetHeight(page.get()));

    const PageLayout layout = FindPageLayout(InkOf(page.get()), pageWidth, pageHeight);
    // A page set vertically is read column by column; without the vertical models it is read
    // as best the others can.
    const bool vertical = layout.direction == TextDirection::kVertical && state_->HasVertical();
    std::vector<PictureBox> lineBoxes;
    if (vertical) {
        lineBoxes = layout.blocks;
    } else {
        for (const PictureBox& block : layout.blocks)
            FindLines(*chinese_, page.get(), block, &lineBoxes);
    }

    int done = 0;
    for (const PictureBox& box : lineBoxes) {
        PictureLine read = vertical ? ReadColumn(page.get(), box) : ReadLine(page.get(), box);
        if (!read.glyphs.empty()) text->lines.push_back(std::move(read));
        ++done;
        if (progress && !progress(done, static_cast<int>(lineBoxes.size()))) {
            text->lines.clear();
            *error = "cancelled";
            return false;
        }
    }
    return true;
}

namespace {

// The glyphs LineReader read, with their boxes on the page (made by place from the glyph's
// columns of the line) and their characters in Korean forms.
PictureLine Placed(const std::vector<ReadGlyph>& glyphs, const PictureBox& lineBox,
                   const std::function<PictureBox(const ReadGlyph&)>& place) {
    PictureLine read;
    read.box = lineBox;
    for (const ReadGlyph& g : glyphs) {
        PictureGlyph glyph;
        glyph.character = KoreanForm(g.character);
        glyph.box = place(g);
        glyph.hanja = IsHanjaCode(glyph.character);
        glyph.spaceBefore = g.spaceBefore;
        for (char32_t c : g.alternatives) {
            const char32_t folded = KoreanForm(c);
            if (folded != glyph.character &&
                std::find(glyph.alternatives.begin(), glyph.alternatives.end(), folded) ==
                    glyph.alternatives.end())
                glyph.alternatives.push_back(folded);
        }
        read.glyphs.push_back(std::move(glyph));
    }
    return read;
}

}  // namespace

PictureLine PictureReader::ReadLine(Pix* page, const PictureBox& box) {
    const int pageWidth = static_cast<int>(pixGetWidth(page));
    const int pageHeight = static_cast<int>(pixGetHeight(page));
    // The recognisers see the line with a margin of paper; the glyphs are cut from its box.
    PixPtr line = Clip(page, Grown(box, std::max(2, box.height / 4), pageWidth, pageHeight));
    if (!line) return {};
    std::vector<std::vector<LineGuess>> guesses;
    guesses.push_back(Guess(*kor_, line.get()));
    guesses.push_back(Guess(*chinese_, line.get()));

    const int level = OtsuLevel(line.get());
    const int w = box.width, h = box.height;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 255;
            pixGetPixel(page, box.x + x, box.y + y, &v);
            ink[static_cast<size_t>(y * w + x)] = static_cast<int>(v) <= level ? 1 : 0;
        }
    LineReader reader(state_->renderer);
    return Placed(reader.Read(ink, w, h, guesses), box, [&](const ReadGlyph& g) {
        return PictureBox{box.x + g.left, box.y, g.right - g.left, box.height};
    });
}

PictureLine PictureReader::ReadColumn(Pix* page, const PictureBox& box) {
    const int pageWidth = static_cast<int>(pixGetWidth(page));
    const int pageHeight = static_cast<int>(pixGetHeight(page));
    PixPtr column = Clip(page, Grown(box, std::max(2, box.width / 4), pageWidth, pageHeight));
    if (!column) return {};
    // Turned a quarter to the left, the column is a line from left to right with its glyphs
    // on their sides, as the vertical models were taught.
    PixPtr line(pixRotateOrth(column.get(), 3));
    if (!line) return {};
    std::vector<std::vector<LineGuess>> guesses;
    guesses.push_back(Guess(*state_->korVertical, line.get()));
    guesses.push_back(Guess(*state_->chineseVertical, line.get()));

    const int level = OtsuLevel(column.get());
    // The column's ink turned the same way: the line's x runs down the column, its y from the
    // column's right edge to its left.
    const int w = box.height, h = box.width;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            l_uint32 v = 255;
            pixGetPixel(page, box.x + box.width - 1 - y, box.y + x, &v);
            ink[static_cast<size_t>(y * w + x)] = static_cast<int>(v) <= level ? 1 : 0;
        }
    LineReader reader(state_->renderer, LineReader::Glyphs::kTurnedLeft);
    return Placed(reader.Read(ink, w, h, guesses), box, [&](const ReadGlyph& g) {
        return PictureBox{box.x, box.y + g.left, box.width, g.right - g.left};
    });
}

}  // namespace soldaon
