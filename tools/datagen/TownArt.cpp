#include "datagen/TownArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace datagen {

namespace {

constexpr std::uint32_t kInk = 0xFF2A2228u;
constexpr std::uint32_t kPaper = 0xFFFFFCF4u;
constexpr std::uint32_t kSkin = 0xFFF2C8A0u;
constexpr std::uint32_t kClear = 0u;

// ---- Townsfolk ------------------------------------------------------------------------------

enum class Prop : int
{
    None,
    Basket,
    Spear,
    Axe,
    Staff,
    Beard,
    Hoe,
    Rod,
    Book,
    Apron,
    Cloak,
};

struct PersonLook
{
    int slot;
    int frameWidth;
    int frameHeight;
    float size; // 1.0: a grown-up of a 48-px frame
    std::uint32_t hair;
    std::uint32_t coat;
    std::uint32_t legs;
    Prop prop;
};

constexpr std::array<PersonLook, 12> kPeople {{
    {36, 38, 48, 1.0f, 0xFFB0502Cu, 0xFFE07898u, 0xFF80405Cu, Prop::Basket}, // girls of the square
    {32, 32, 48, 1.0f, 0xFF5A3A22u, 0xFF4C9A54u, 0xFF5C4A3Au, Prop::Apron},  // stallholders
    {39, 32, 42, 0.8f, 0xFF2E2A28u, 0xFFF0B040u, 0xFF3C5AA0u, Prop::None},   // children
    {38, 40, 64, 1.25f, 0xFF403830u, 0xFF7A8494u, 0xFF3A3E48u, Prop::Spear}, // guards
    {41, 32, 48, 1.0f, 0xFFC06828u, 0xFF9A5A30u, 0xFF4A3A30u, Prop::Axe},    // axe fighters
    {45, 32, 48, 1.0f, 0xFF6A4AA0u, 0xFF4A3CA0u, 0xFF30285Au, Prop::Staff},  // mages
    {30, 32, 48, 1.0f, 0xFFE8E8E8u, 0xFF6A6A5Au, 0xFF4A4A40u, Prop::Beard},  // the hermit
    {42, 32, 48, 1.0f, 0xFF8A6A3Au, 0xFFC8A060u, 0xFF5A7A3Au, Prop::Hoe},    // farmers
    {43, 32, 48, 1.0f, 0xFF3A3A48u, 0xFF3A7AA8u, 0xFF2E4A60u, Prop::Rod},    // fishers
    {44, 32, 48, 1.0f, 0xFF5A4A3Au, 0xFF8A3A3Au, 0xFF3A2E2Eu, Prop::Book},   // historians
    {33, 40, 60, 1.15f, 0xFF2E2A26u, 0xFFE8E0D0u, 0xFF6A4A30u, Prop::Apron}, // the innkeeper
    {29, 32, 53, 1.05f, 0xFF284060u, 0xFF8A5AA8u, 0xFF403050u, Prop::Cloak}, // the talk figure
}};

const PersonLook* LookOf(int slot)
{
    for (const PersonLook& look : kPeople)
        if (look.slot == slot)
            return &look;
    return nullptr;
}

// The row of a frame where the feet stand. A figure is drawn at twice its size centred on its
// position, and its hit box reaches 30 px below that (36 for the talk figure), so the feet go on
// that line.
int FeetRow(const PersonLook& look)
{
    const int reach = look.slot == 29 ? 36 : 30;
    const int centreRow = look.slot == 29 ? 24 : look.frameHeight / 2;
    return std::min(look.frameHeight - 1, centreRow + reach / 2);
}

// A box scaled about the feet's centre: offsets and sizes in grown-up pixels.
struct Painter
{
    ArtCanvas& c;
    float cx;
    float feet;
    float k;

    int X(float dx) const { return static_cast<int>(std::lround(cx + dx * k)); }
    int Y(float dy) const { return static_cast<int>(std::lround(feet - dy * k)); }
    // The box from (dx, up) to (dx + w, up - h), up measured from the feet.
    void Box(float dx, float up, float w, float h, std::uint32_t argb) const
    {
        const int x0 = X(dx);
        const int y0 = Y(up);
        c.Fill(x0, y0, std::max(1, X(dx + w) - x0), std::max(1, Y(up - h) - y0), argb);
    }
    void Dot(float dx, float up, float r, std::uint32_t argb) const
    {
        c.Disc(cx + dx * k, feet - up * k, std::max(1.0f, r * k), argb);
    }
};

void PaintPerson(ArtCanvas& c, int x0, int y0, const PersonLook& look, int frame)
{
    const Painter p {c, static_cast<float>(x0) + static_cast<float>(look.frameWidth) / 2.0f,
                     static_cast<float>(y0 + FeetRow(look)), look.size};
    const float breath = frame == 1 ? 0.6f : 0.0f; // frame 1: the chest sinks a little
    // Legs and shoes.
    p.Box(-4.0f, 8.0f, 3.0f, 8.0f, look.legs);
    p.Box(1.0f, 8.0f, 3.0f, 8.0f, look.legs);
    p.Box(-5.0f, 1.5f, 4.0f, 1.5f, kInk);
    p.Box(1.0f, 1.5f, 4.0f, 1.5f, kInk);
    // Body, and a longer robe for the mages, the hermit and the cloaked figure.
    const bool robe = look.prop == Prop::Staff || look.prop == Prop::Beard || look.prop == Prop::Cloak;
    const float hem = robe ? 3.0f : 8.0f;
    p.Box(-6.5f, 22.0f - breath, 13.0f, 22.0f - breath - hem + 1.0f, Darker(look.coat));
    p.Box(-5.5f, 21.0f - breath, 11.0f, 21.0f - breath - hem, look.coat);
    if (look.prop == Prop::Apron)
        p.Box(-4.0f, 15.0f, 8.0f, 7.0f, kPaper);
    if (look.prop == Prop::Cloak)
        p.Box(-7.5f, 21.0f, 2.0f, 17.0f, Darker(look.coat));
    // Arms: frame 2 lifts the right one in a wave.
    p.Box(-8.5f, 20.0f - breath, 2.5f, 10.0f, look.coat);
    if (frame == 2)
        p.Box(6.0f, 30.0f, 2.5f, 10.0f, look.coat);
    else
        p.Box(6.0f, 20.0f - breath, 2.5f, 10.0f, look.coat);
    // Head, hair and eyes.
    const float headUp = 27.5f - breath;
    p.Dot(0.0f, headUp, 5.5f, kSkin);
    p.Box(-5.5f, headUp + 5.5f, 11.0f, 3.5f, look.hair);
    p.Box(-5.5f, headUp + 3.0f, 2.0f, 5.0f, look.hair);
    p.Box(3.5f, headUp + 3.0f, 2.0f, 5.0f, look.hair);
    p.Box(-2.5f, headUp + 0.5f, 1.2f, 1.5f, kInk);
    p.Box(1.5f, headUp + 0.5f, 1.2f, 1.5f, kInk);
    // What each group carries.
    const float handUp = frame == 2 ? 30.0f : 12.0f;
    switch (look.prop) {
    case Prop::Basket:
        p.Box(-11.0f, 13.0f, 5.0f, 4.0f, 0xFFC08A40u);
        p.Box(-10.0f, 14.5f, 3.0f, 1.5f, 0xFFE05050u);
        break;
    case Prop::Spear:
        p.Box(-10.0f, 36.0f, 1.5f, 34.0f, 0xFF8A6A4Au);
        p.Box(-10.8f, 38.5f, 3.0f, 3.0f, 0xFFD8DCE4u);
        p.Box(-6.5f, headUp + 6.5f, 13.0f, 2.5f, 0xFF9AA4B4u); // helmet
        break;
    case Prop::Axe:
        p.Box(8.0f, handUp + 8.0f, 1.5f, 14.0f, 0xFF7A5A3Au);
        p.Box(9.0f, handUp + 8.0f, 4.0f, 5.0f, 0xFFC8CCD4u);
        break;
    case Prop::Staff:
        p.Box(-10.0f, 32.0f, 1.5f, 30.0f, 0xFF8A6A4Au);
        p.Dot(-9.3f, 33.0f, 2.2f, 0xFF60E0FFu);
        p.Box(-7.0f, headUp + 9.0f, 14.0f, 4.0f, Darker(look.coat)); // pointed hat
        p.Box(-2.0f, headUp + 13.0f, 4.0f, 4.0f, Darker(look.coat));
        break;
    case Prop::Beard:
        p.Box(-4.0f, headUp - 1.5f, 8.0f, 7.0f, look.hair);
        p.Box(-10.0f, 24.0f, 1.5f, 22.0f, 0xFF7A5A3Au); // walking stick
        break;
    case Prop::Hoe:
        p.Box(-10.0f, 30.0f, 1.5f, 28.0f, 0xFF8A6A4Au);
        p.Box(-13.0f, 30.0f, 4.0f, 2.0f, 0xFFA0A0A0u);
        p.Box(-7.0f, headUp + 7.5f, 14.0f, 2.0f, 0xFFE8D070u); // straw hat
        break;
    case Prop::Rod:
        for (int i = 0; i < 14; ++i)
            p.Box(8.0f + static_cast<float>(i) * 0.5f, handUp + static_cast<float>(i) * 1.5f, 1.2f, 1.5f, 0xFF8A6A4Au);
        break;
    case Prop::Book:
        p.Box(-4.0f, 16.0f, 8.0f, 5.0f, 0xFF6A3A2Au);
        p.Box(-3.0f, 15.5f, 6.0f, 3.5f, kPaper);
        break;
    case Prop::Apron:
    case Prop::Cloak:
    case Prop::None:
        break;
    }
}

// ---- Cats and dogs ----------------------------------------------------------------------------

struct AnimalLook
{
    int slot;
    int frameWidth;
    int frameHeight;
    int rowPitch;
    float size;
    std::uint32_t fur;
    std::uint32_t patch;
    bool dog;
};

constexpr std::array<AnimalLook, 2> kAnimals {{
    {34, 32, 60, 48, 1.0f, 0xFFE89A48u, 0xFFFFF0E0u, false},
    {35, 40, 60, 60, 1.25f, 0xFFB48A5Au, 0xFF6A4A30u, true},
}};

// The feet of an animal stand where its 16-px-high hit box ends: 38 rows into the frame.
constexpr int kAnimalFeetRow = 38;

enum class Facing : int
{
    Down,
    Left,
    Right,
    Up,
};

void PaintAnimal(ArtCanvas& c, int x0, int y0, const AnimalLook& look, Facing facing, int frame)
{
    const Painter p {c, static_cast<float>(x0) + static_cast<float>(look.frameWidth) / 2.0f,
                     static_cast<float>(y0 + kAnimalFeetRow), look.size};
    const float step = frame == 1 ? 1.5f : (frame == 2 ? -1.5f : 0.0f);
    const std::uint32_t dark = Darker(look.fur);
    if (facing == Facing::Left || facing == Facing::Right) {
        const float s = facing == Facing::Right ? 1.0f : -1.0f;
        // Legs alternate with the frame.
        p.Box(-7.0f * s - 1.0f + step, 5.0f, 2.0f, 5.0f, dark);
        p.Box(-4.0f * s - 1.0f - step, 5.0f, 2.0f, 5.0f, dark);
        p.Box(4.0f * s - 1.0f + step, 5.0f, 2.0f, 5.0f, dark);
        p.Box(7.0f * s - 1.0f - step, 5.0f, 2.0f, 5.0f, dark);
        p.Box(-9.0f, 10.0f, 18.0f, 6.0f, look.fur);
        p.Box(-9.0f * s - (s > 0 ? 3.0f : 0.0f), 16.0f, 3.0f, 8.0f, look.fur); // tail up behind
        p.Dot(10.0f * s, 12.0f, 4.5f, look.fur);
        if (look.dog) {
            p.Box(10.0f * s + (s > 0 ? 2.0f : -5.0f), 11.0f, 3.0f, 3.0f, look.fur); // muzzle
            p.Box(8.0f * s - 1.5f, 15.0f, 3.0f, 5.0f, look.patch);                  // ear
        } else {
            p.Box(8.0f * s - 1.5f, 18.5f, 2.5f, 3.0f, look.fur); // ears
            p.Box(11.0f * s - 1.0f, 18.5f, 2.5f, 3.0f, look.fur);
        }
        p.Box(12.0f * s - 0.5f, 13.0f, 1.2f, 1.2f, kInk);
        return;
    }
    // Facing the viewer or walking away: the body end on, the head above it.
    p.Box(-6.0f + step, 5.0f, 2.5f, 5.0f, dark);
    p.Box(3.5f - step, 5.0f, 2.5f, 5.0f, dark);
    p.Box(-7.0f, 11.0f, 14.0f, 7.0f, look.fur);
    if (facing == Facing::Up)
        p.Box(-1.0f, 20.0f, 2.5f, 9.0f, look.fur); // the tail, seen from behind
    p.Dot(0.0f, 15.5f, 5.5f, look.fur);
    if (look.dog) {
        p.Box(-7.0f, 19.0f, 3.0f, 7.0f, look.patch);
        p.Box(4.0f, 19.0f, 3.0f, 7.0f, look.patch);
    } else {
        p.Box(-5.0f, 22.5f, 3.0f, 3.5f, look.fur);
        p.Box(2.0f, 22.5f, 3.0f, 3.5f, look.fur);
    }
    if (facing == Facing::Down) {
        p.Box(-3.0f, 17.0f, 1.2f, 1.5f, kInk);
        p.Box(2.0f, 17.0f, 1.2f, 1.5f, kInk);
        p.Box(-1.5f, 13.5f, 3.0f, 2.0f, look.dog ? kInk : look.patch);
    }
}

const AnimalLook* AnimalOf(int slot)
{
    for (const AnimalLook& look : kAnimals)
        if (look.slot == slot)
            return &look;
    return nullptr;
}

// ---- Definition cells -------------------------------------------------------------------------

// Sheet 256: a scholar reading aloud from a chronicle; over the five cells the page turns.
void PaintChronicleKeeper(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    c.Fill(x, y, w, h, kClear);
    const PersonLook keeper {256, w, h, 1.1f, 0xFF8A8A8Au, 0xFF3A5A4Au, 0xFF2E3A34u, Prop::None};
    PaintPerson(c, x, y, keeper, cell == 2 ? 1 : 0);
    // The open book held out in front, a page standing up as it turns.
    const int bx = x + w / 2 - 10;
    const int by = y + h / 2 + 2;
    c.Fill(bx, by, 20, 9, 0xFF5A2A1Au);
    c.Fill(bx + 1, by + 1, 8, 7, kPaper);
    c.Fill(bx + 11, by + 1, 8, 7, kPaper);
    for (int line = 0; line < 3; ++line) {
        c.Fill(bx + 2, by + 2 + 2 * line, 6, 1, 0xFFA0A0A0u);
        c.Fill(bx + 12, by + 2 + 2 * line, 6, 1, 0xFFA0A0A0u);
    }
    if (cell >= 1 && cell <= 3) {
        const int lean = (cell - 2) * 4; // -4, 0, 4: the page passes over the spine
        c.Fill(bx + 9 + lean, by - 6 + std::abs(lean), 3, 7 - std::abs(lean) / 2, kPaper);
    }
}

// Sheet 272: the balloon's white body with a dark rim and rounded outer corners.
void PaintBalloonPiece(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    c.Fill(x, y, w, h, kClear);
    constexpr int rim = 3;
    if (cell == 1) {
        c.Fill(x, y, 1, h, kPaper);
        c.Fill(x, y, 1, rim, kInk);
        c.Fill(x, y + h - rim, 1, rim, kInk);
        return;
    }
    if (cell == 3) {
        // The tail: from the body's lower edge (row 20 of the cell) down to a point at row 60,
        // its top rows over the body's rim so that the two join.
        for (int row = 16; row < 60; ++row) {
            const int half = std::max(0, (60 - row) * 9 / 44);
            const int cx = x + w / 2 - (row - 16) / 8; // leaning a little, towards the speaker
            c.Fill(cx - half - 2, y + row, 2 * half + 4, 1, kInk);
            if (row < 57)
                c.Fill(cx - half, y + row, 2 * half, 1, kPaper);
        }
        return;
    }
    // An end piece is drawn centred on its position and the middle starts one pixel to the
    // right of the left end's centre: only the half of each end away from the middle is painted.
    constexpr int half = 16;
    constexpr float radius = 12.0f;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < half; ++col) {
            const int outward = cell == 0 ? half - 1 - col : col; // 0 at the middle's edge
            const float dyTop = radius - static_cast<float>(row);
            const float dyBottom = static_cast<float>(row) - static_cast<float>(h - 1) + radius;
            const float dx = static_cast<float>(outward) - static_cast<float>(half - 1) + radius;
            float d = -1.0f;
            if (dx > 0.0f && (dyTop > 0.0f || dyBottom > 0.0f))
                d = std::sqrt(dx * dx + std::max(dyTop, dyBottom) * std::max(dyTop, dyBottom));
            const bool outsideCorner = d > radius;
            if (outsideCorner)
                continue;
            const bool edge = outward >= half - rim || row < rim || row >= h - rim || d > radius - rim;
            c.Set(x + col, y + row, edge ? kInk : kPaper);
        }
}

// Sheet 246 cells 1-3: stone statues on plinths (cell 0 is the scroll-lock block's).
void PaintStatue(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    c.Fill(x, y, w, h, kClear);
    const std::uint32_t stone = 0xFFB8B8B0u;
    const std::uint32_t shade = 0xFF8A8A84u;
    c.Fill(x + 12, y + h - 12, w - 24, 12, shade); // plinth
    c.Fill(x + 14, y + h - 11, w - 28, 4, stone);
    const float cx = static_cast<float>(x + w / 2);
    if (cell == 3) {
        // A winged guardian.
        c.Fill(x + 26, y + 18, 12, 34, stone);
        c.Disc(cx, static_cast<float>(y + 13), 6.0f, stone);
        for (int i = 0; i < 10; ++i) {
            c.Fill(x + 25 - i * 2, y + 20 + i, 2, 12 - i / 2, shade);
            c.Fill(x + 37 + i * 2, y + 20 + i, 2, 12 - i / 2, shade);
        }
        return;
    }
    // A robed figure holding a lamp up (cell 2), or with hands folded (cell 1).
    c.Fill(x + 24, y + 22, 16, 30, stone);
    c.Fill(x + 22, y + 40, 20, 12, shade);
    c.Disc(cx, static_cast<float>(y + 16), 6.0f, stone);
    if (cell == 2) {
        c.Fill(x + 40, y + 8, 3, 18, stone);
        c.Disc(static_cast<float>(x + 41), static_cast<float>(y + 6), 4.0f, 0xFFF0E070u);
    }
}

// Sheet 299: the board (cell 0) and the glass over it (cell 1, drawn faint on top).
void PaintTutorialBoard(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    c.Fill(x, y, w, h, kClear);
    if (cell == 0) {
        c.Fill(x, y, w, h, 0xFF6A4428u);
        c.Outline(x, y, w, h, 2, 0xFF3A2414u);
        c.Fill(x + 8, y + 8, w - 16, h - 16, 0xFF1E3A44u);
        // The ground line the small figures stand on (21 px below the centre, plus their feet).
        c.Fill(x + 8, y + h / 2 + 34, w - 16, 2, 0xFF5A8A6Au);
        for (int i = 0; i < 4; ++i) // nails
            c.Disc(static_cast<float>(x + 4 + (i % 2) * (w - 8)), static_cast<float>(y + 4 + (i / 2) * (h - 8)), 1.5f,
                   0xFFD0C0A0u);
        return;
    }
    // A light rim and two slanting glints.
    c.Outline(x + 8, y + 8, w - 16, h - 16, 2, 0xFFFFFFFFu);
    for (int i = 0; i < 40; ++i) {
        c.Fill(x + 30 + i, y + 12 + i * 2, 3, 2, 0xFFFFFFFFu);
        c.Fill(x + 44 + i, y + 12 + i * 2, 1, 2, 0xFFFFFFFFu);
    }
}

} // namespace

bool PaintTownCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell)
{
    switch (slot) {
    case 256: PaintChronicleKeeper(c, x, y, w, h, cell); return true;
    case 272: PaintBalloonPiece(c, x, y, w, h, cell); return true;
    case 246:
        if (cell == 0)
            return false;
        PaintStatue(c, x, y, w, h, cell);
        return true;
    case 299: PaintTutorialBoard(c, x, y, w, h, cell); return true;
    default: return false;
    }
}

bool IsTownFigurePicture(int slot) { return LookOf(slot) != nullptr || AnimalOf(slot) != nullptr; }

void PaintTownFigureSheet(ArtCanvas& c, int slot)
{
    c.Fill(0, 0, c.Width(), c.Height(), kClear);
    if (const PersonLook* look = LookOf(slot)) {
        for (int frame = 0; frame < 3; ++frame)
            PaintPerson(c, frame * look->frameWidth, 0, *look, frame);
        return;
    }
    if (const AnimalLook* look = AnimalOf(slot))
        for (int row = 0; row < 4; ++row)
            for (int frame = 0; frame < 3; ++frame)
                PaintAnimal(c, frame * look->frameWidth, row * look->rowPitch, *look, static_cast<Facing>(row), frame);
}

void PaintTownSign(ArtCanvas& c)
{
    constexpr int x = 357;
    constexpr int y = 84;
    c.Fill(x, y, 30, 33, kClear);
    c.Fill(x + 13, y + 18, 4, 15, 0xFF6A4428u); // post
    c.Fill(x + 1, y + 1, 28, 18, 0xFF3A2414u);
    c.Fill(x + 2, y + 2, 26, 16, 0xFFC89A5Au);
    c.Fill(x + 14, y + 4, 2, 8, 0xFFC02820u); // a warning mark
    c.Fill(x + 14, y + 13, 2, 2, 0xFFC02820u);
}

} // namespace datagen
