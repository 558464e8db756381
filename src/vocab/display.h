#pragma once
// The display objects the game logic works on. Each is plain data: a "get" returns exactly what the
// last "set" stored, whatever the view has drawn. Positions and sizes are in twips (15 per pixel).

#include <cstdint>
#include <string>

namespace spookwick {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

namespace colour {
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb orange{255, 128, 0};
inline constexpr Rgb yellow{255, 255, 0};
inline constexpr Rgb green{0, 255, 0};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb cyan{0, 255, 255};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb lightGrey{224, 224, 224};
inline constexpr Rgb defaultText{0, 0, 0};  // the window's default text colour
}  // namespace colour

// Which piece of pixel art a picture shows. The art itself lives in vocab/pictures.
enum class Art : std::uint8_t {
    None,
    Pelaaja1,
    Pelaaja2,
    Pelaaja3,
    Pelaaja4,
    Pallo1,
    Pallo2,
    Pallo3,
    Kurp1,
    Kurp2,
    Kurp3,
    Piraatti1,
    Piraatti2,
    Piraatti3,
    Haamu1,
    Haamu2,
    Haamu3,
    Kytkin1,
    Kytkin2,
    Ase,
    Puuk,
    Kynt,
    Task,
    Tuul,
    Kark,
    Koir,
    Ener,
    Candy,
    Icon,
    Count
};

// A picture handle. Copying it shares the picture; two pictures loaded separately are different
// handles even when they show the same art, and == tells them apart.
class Picture {
public:
    Picture() = default;
    Picture(std::uint16_t id, Art art) : id_(id), art_(art) {}
    Art art() const { return art_; }
    std::uint16_t id() const { return id_; }
    friend bool operator==(const Picture& a, const Picture& b) { return a.id_ == b.id_; }

private:
    std::uint16_t id_ = 0;
    Art art_ = Art::None;
};

struct Sprite {
    int left = 0;
    int top = 0;
    bool visible = false;
    Picture picture;
    int width = 375;
    int height = 375;
};

enum class Align : std::uint8_t { Left, Centre, Right };

struct LabelStyle {
    int left = 0, top = 0, width = 0, height = 0;
    Rgb fore = colour::defaultText;
    Rgb back = colour::black;
    const char* font = "Arial";
    double points = 9.0;
    bool bold = false;
    Align align = Align::Left;
};

struct Label {
    std::string caption;
    bool visible = false;
    LabelStyle style;
};

struct Line {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool visible = false;
    Rgb colour = colour::orange;
    int width = 5;  // pixels
};

struct Button {
    std::string caption;
    bool visible = false;
    int left = 0, top = 0, width = 0, height = 0;
    Rgb face = colour::lightGrey;
};

struct KeyTarget {
    bool enabled = false;
    int left = 0, top = 0, width = 0, height = 0;
};

struct Timer {
    int interval = 0;
    bool enabled = false;
};

// The game's number format: decimal text with one leading blank for 0 and above ("-" for negatives).
inline std::string numberCaption(std::int32_t value) {
    std::string text(value < 0 ? 0 : 1, ' ');
    text += std::to_string(value);
    return text;
}

}  // namespace spookwick
