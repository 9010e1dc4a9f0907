// SPDX-License-Identifier: MIT
#include "SnapGen.h"

#include <algorithm>
#include <vector>

#include "PixelFont.h"

namespace jv {

namespace {

// FNV-1a: unlike std::hash, the same on every compiler and machine.
uint64 hashName(const std::string& text) {
    uint64 hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// splitmix64, seeded with the name's hash.
class Dice {
public:
    explicit Dice(uint64 seed) : m_state(seed) {}

    uint32 Next() {
        uint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32>((z ^ (z >> 31)) >> 32);
    }
    // Inclusive at both ends.
    int32 Between(int32 low, int32 high) {
        if (high <= low) return low;
        return low + static_cast<int32>(Next() % static_cast<uint32>(high - low + 1));
    }

private:
    uint64 m_state;
};

// Hue in degrees; saturation and value 0..255. Integer-only, so exact everywhere.
rgb_color fromHsv(int32 hue, int32 saturation, int32 value) {
    hue = ((hue % 360) + 360) % 360;
    int32 sector = hue / 60;
    int32 within = (hue % 60) * 255 / 60;
    auto channel = [&](int32 amount) {
        return static_cast<uint8>(value * (255 - saturation * amount / 255) / 255);
    };
    uint8 v = static_cast<uint8>(value);
    uint8 low = channel(255);
    uint8 falling = channel(within);
    uint8 rising = channel(255 - within);
    switch (sector) {
        case 0:
            return make_color(v, rising, low);
        case 1:
            return make_color(falling, v, low);
        case 2:
            return make_color(low, v, rising);
        case 3:
            return make_color(low, falling, v);
        case 4:
            return make_color(rising, low, v);
        default:
            return make_color(v, low, falling);
    }
}

rgb_color mix(rgb_color from, rgb_color to, int32 step, int32 steps) {
    auto channel = [&](uint8 a, uint8 b) {
        return static_cast<uint8>(a + (int32{b} - a) * step / std::max(steps, 1));
    };
    return make_color(channel(from.red, to.red), channel(from.green, to.green),
                      channel(from.blue, to.blue));
}

// Drawing on the bitmap; everything is clipped to its bounds.
class Canvas {
public:
    explicit Canvas(BBitmap& bitmap)
        : m_bits(bitmap.Bits()), m_width(bitmap.Width()), m_height(bitmap.Height()) {}

    int32 Width() const { return m_width; }
    int32 Height() const { return m_height; }

    void FillRect(int32 left, int32 top, int32 right, int32 bottom, rgb_color color) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, m_width - 1);
        bottom = std::min(bottom, m_height - 1);
        for (int32 y = top; y <= bottom; ++y)
            for (int32 x = left; x <= right; ++x) Put(x, y, color);
    }

    void FillDisc(int32 centerX, int32 centerY, int32 radius, rgb_color color) {
        for (int32 dy = -radius; dy <= radius; ++dy) {
            int32 halfWidth = 0;
            while ((halfWidth + 1) * (halfWidth + 1) + dy * dy <= radius * radius) ++halfWidth;
            FillRect(centerX - halfWidth, centerY + dy, centerX + halfWidth, centerY + dy, color);
        }
    }

    // Darkens the row by an eighth, as the gaps between a monitor's scan lines.
    void DimRow(int32 y) {
        uint8* p = m_bits + static_cast<size_t>(y) * m_width * 4;
        for (int32 x = 0; x < m_width * 4; ++x)
            if (x % 4 != 3) p[x] = static_cast<uint8>(p[x] - p[x] / 8);
    }

private:
    void Put(int32 x, int32 y, rgb_color color) {
        uint8* p = m_bits + (static_cast<size_t>(y) * m_width + x) * 4;
        p[0] = color.red;
        p[1] = color.green;
        p[2] = color.blue;
        p[3] = 255;
    }

    uint8* m_bits;
    int32 m_width;
    int32 m_height;
};

void drawSky(Canvas& canvas, Dice& dice) {
    int32 hue = dice.Between(0, 359);
    rgb_color top = fromHsv(hue, 220, dice.Between(20, 60));
    rgb_color bottom = fromHsv(hue + dice.Between(40, 140), 200, dice.Between(90, 150));
    for (int32 y = 0; y < canvas.Height(); ++y) {
        canvas.FillRect(0, y, canvas.Width() - 1, y, mix(top, bottom, y, canvas.Height() - 1));
        if (y % 2 == 1) canvas.DimRow(y);
    }
    int32 stars = canvas.Width() * canvas.Height() / 1500;
    int32 size = std::max(1, canvas.Height() / 240);
    for (int32 i = 0; i < stars; ++i) {
        int32 x = dice.Between(0, canvas.Width() - 1);
        int32 y = dice.Between(0, canvas.Height() - 1);
        canvas.FillRect(x, y, x + size - 1, y + size - 1, fromHsv(dice.Between(0, 359), 40, 255));
    }
}

void drawShapes(Canvas& canvas, Dice& dice) {
    int32 shortSide = std::min(canvas.Width(), canvas.Height());
    int32 count = dice.Between(3, 6);
    for (int32 i = 0; i < count; ++i) {
        rgb_color color = fromHsv(dice.Between(0, 359), dice.Between(160, 255), 240);
        int32 size = dice.Between(shortSide / 12, shortSide / 4);
        int32 x = dice.Between(0, canvas.Width() - 1);
        int32 y = dice.Between(0, canvas.Height() - 1);
        if (dice.Next() % 2 == 0)
            canvas.FillDisc(x, y, size / 2, color);
        else
            canvas.FillRect(x - size / 2, y - size / 3, x + size / 2, y + size / 3, color);
    }
}

void drawColourBars(Canvas& canvas, Dice& dice) {
    constexpr int32 kBars = 8;
    int32 barHeight = std::max(1, canvas.Height() / 16);
    int32 hue = dice.Between(0, 359);
    for (int32 i = 0; i < kBars; ++i) {
        int32 left = canvas.Width() * i / kBars;
        int32 right = canvas.Width() * (i + 1) / kBars - 1;
        canvas.FillRect(left, canvas.Height() - barHeight, right, canvas.Height() - 1,
                        fromHsv(hue + i * 360 / kBars, 255, 255));
    }
}

// Words kept whole where they fit in `width` characters, broken where they don't.
std::vector<std::string> wrapWords(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!line.empty() && line.size() + 1 + word.size() <= width) {
            line += ' ' + word;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        for (; word.size() > width; word.erase(0, width)) lines.push_back(word.substr(0, width));
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

void drawText(Canvas& canvas, const std::string& line, int32 left, int32 top, int32 scale,
              rgb_color color) {
    for (size_t i = 0; i < line.size(); ++i) {
        const Glyph& glyph = glyphFor(line[i]);
        int32 glyphLeft = left + static_cast<int32>(i) * (kGlyphWidth + 1) * scale;
        for (int32 row = 0; row < kGlyphHeight; ++row)
            for (int32 column = 0; column < kGlyphWidth; ++column) {
                if ((glyph[row] >> (kGlyphWidth - 1 - column) & 1) == 0) continue;
                int32 x = glyphLeft + column * scale;
                int32 y = top + row * scale;
                canvas.FillRect(x, y, x + scale - 1, y + scale - 1, color);
            }
    }
}

// The largest letters that let the name fit in nine tenths of the width and
// six tenths of the height; at the smallest size what does not fit is cut off.
void drawTitle(Canvas& canvas, Dice& dice, const std::string& name) {
    std::vector<std::string> lines;
    int32 scale = std::max(1, canvas.Height() / 48);
    for (; scale >= 1; --scale) {
        int32 columns = (canvas.Width() * 9 / 10 + scale) / ((kGlyphWidth + 1) * scale);
        if (columns < 1) continue;
        lines = wrapWords(name, static_cast<size_t>(columns));
        int32 textHeight = static_cast<int32>(lines.size()) * (kGlyphHeight + 1) * scale - scale;
        if (textHeight <= canvas.Height() * 6 / 10 || scale == 1) break;
    }
    scale = std::max(scale, 1);
    int32 lineHeight = (kGlyphHeight + 1) * scale;
    int32 top = canvas.Height() * 9 / 20 - static_cast<int32>(lines.size()) * lineHeight / 2;
    rgb_color color = fromHsv(dice.Between(0, 359), dice.Between(0, 120), 255);
    int32 shadow = std::max(1, scale / 2);
    for (const std::string& line : lines) {
        int32 lineWidth = static_cast<int32>(line.size()) * (kGlyphWidth + 1) * scale - scale;
        int32 left = (canvas.Width() - lineWidth) / 2;
        drawText(canvas, line, left + shadow, top + shadow, scale, make_color(0, 0, 0));
        drawText(canvas, line, left, top, scale, color);
        top += lineHeight;
    }
}

// A black sky with sparse stars, as title screens have.
void drawStarfield(Canvas& canvas, Dice& dice) {
    canvas.FillRect(0, 0, canvas.Width() - 1, canvas.Height() - 1, make_color(4, 4, 16));
    int32 stars = canvas.Width() * canvas.Height() / 900;
    for (int32 i = 0; i < stars; ++i) {
        int32 x = dice.Between(0, canvas.Width() - 1);
        int32 y = dice.Between(0, canvas.Height() - 1);
        canvas.FillRect(x, y, x, y, fromHsv(dice.Between(0, 359), 60, dice.Between(120, 255)));
    }
}

void drawInsertCoin(Canvas& canvas) {
    const std::string line = "INSERT COIN";
    int32 scale = std::max(1, canvas.Height() / 120);
    int32 width = static_cast<int32>(line.size()) * (kGlyphWidth + 1) * scale - scale;
    drawText(canvas, line, (canvas.Width() - width) / 2, canvas.Height() * 4 / 5, scale,
             make_color(255, 255, 255));
}

}  // namespace

std::unique_ptr<BBitmap> drawTitleScreen(const std::string& title, int32 width, int32 height) {
    if (width < 1 || height < 1 || width > kMaxSnapshotSide || height > kMaxSnapshotSide)
        return nullptr;
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1.0f, height - 1.0f));
    if (!bitmap->IsValid()) return nullptr;
    Canvas canvas(*bitmap);
    // Seeded apart from the snapshot of the same name, so the two never look alike.
    Dice dice(hashName("title:" + title));
    drawStarfield(canvas, dice);
    drawTitle(canvas, dice, title);
    drawInsertCoin(canvas);
    return bitmap;
}

std::unique_ptr<BBitmap> drawSnapshot(const std::string& gameName, int32 width, int32 height) {
    if (width < 1 || height < 1 || width > kMaxSnapshotSide || height > kMaxSnapshotSide)
        return nullptr;
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, width - 1.0f, height - 1.0f));
    if (!bitmap->IsValid()) return nullptr;
    Canvas canvas(*bitmap);
    Dice dice(hashName(gameName));
    drawSky(canvas, dice);
    drawShapes(canvas, dice);
    drawColourBars(canvas, dice);
    drawTitle(canvas, dice, gameName);
    return bitmap;
}

}  // namespace jv
