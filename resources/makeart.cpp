// Draws the workbench's bitmaps and toolbar buttons into PNG files at build
// time: makeart <output folder>. Plain shapes only, so the pictures stay
// small and need nothing from outside the build.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

namespace {

// Set once in main before the first Save. The code that uses it adds the separating slash itself.
QString g_out;

// The name may contain a subfolder, as in "toolbar/57600", but that folder must exist already,
// because saving an image creates no folders. The ".png" suffix selects the format.
bool Save(const QImage& img, const QString& name)
{
    const QString path = g_out + "/" + name + ".png";
    if (!img.save(path)) {
        std::fprintf(stderr, "makeart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A new QImage has undefined pixels, so the fill is needed even for a transparent canvas. The
// format has an alpha channel, which lets undrawn parts stay see-through in the PNG.
QImage Canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

// The scenario window's status light: a lit lamp, 48 x 48.
QImage ScenarioLight(QColor lamp)
{
    QImage img = Canvas(48, 48, QColor(212, 208, 200));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The gradient's centre lies up and left of the lamp's own centre at (24, 24), so the bright
    // spot looks like light falling from the upper left.
    QRadialGradient g(QPointF(19, 17), 26);
    g.setColorAt(0, lamp.lighter(170));
    g.setColorAt(1, lamp.darker(130));
    p.setBrush(g);
    p.drawEllipse(QRectF(5, 5, 38, 38));
    return img;
}

// Soil furrows under a pale sky: tiled behind the MDI windows.
QImage Background()
{
    QImage img = Canvas(64, 64, QColor(214, 222, 206));
    QPainter p(&img);
    p.setPen(QPen(QColor(196, 206, 186), 2));
    // Each furrow enters and leaves the tile at the same height and with the same slope, so
    // neighbouring tiles join without a kink. The rows at 8, 24, 40 and 56 keep their spacing of
    // 16 across the top and bottom edges too.
    for (int y = 8; y < 64; y += 16) {
        QPainterPath path;
        path.moveTo(0, y);
        path.cubicTo(21, y - 4, 43, y + 4, 64, y);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 190, 150));
    p.drawEllipse(QPointF(16, 32), 3, 1.5);
    // This clod sits on the tile's edge: its lower half is drawn at the top and its upper half at
    // the bottom, and tiling makes it whole. Moving one means moving the other.
    p.drawEllipse(QPointF(48, 0), 3, 1.5);
    p.drawEllipse(QPointF(48, 64), 3, 1.5);
    return img;
}

// Paints sky down to horizon and soil below it, with crop rows on top. It sets the painter's pen
// and leaves it set, so callers choose their own pen afterwards.
void Field(QPainter& p, int w, int h, int horizon)
{
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(90, 150, 210));
    sky.setColorAt(1, QColor(200, 225, 245));
    p.fillRect(0, 0, w, horizon, sky);
    p.fillRect(0, horizon, w, h - horizon, QColor(120, 90, 50));
    p.setPen(QPen(QColor(80, 150, 60), 3));
    // The rows fan out from the middle of the horizon. Their lower ends run from -w to nearly 2w,
    // well past both sides, so that the outer rows also cover the soil near the edges; the painter
    // cuts off what falls outside.
    for (int i = -w; i < 2 * w; i += 28)
        p.drawLine(w / 2, horizon, i, h);
}

QImage Splash()
{
    const int w = 420, h = 250;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Field(p, w, h, 150);
    p.setBrush(QColor(255, 220, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(350, 50), 26, 26);
    // Text is drawn with the pen, which was switched off for the sun.
    p.setPen(Qt::white);
    QFont big("DejaVu Sans", 34, QFont::Bold);
    p.setFont(big);
    p.drawText(QRect(0, 30, w, 60), Qt::AlignHCenter, "NIVOR2");
    QFont small("DejaVu Sans", 11);
    p.setFont(small);
    p.drawText(QRect(0, 90, w, 24), Qt::AlignHCenter, "Field-scale agricultural system model");
    p.drawText(QRect(0, 214, w, 24), Qt::AlignHCenter, "Version 4.5");
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the given width and height, so w - 1 and h -
    // 1 keep the right and bottom edges inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

// The tall pictures on the left of the nutrient-equilibrium wizard's pages:
// a field in section, with what the page asks about drawn over it.
enum class WizardTheme { Climate, Crop, Moisture, Residue };

QImage WizardPicture(WizardTheme theme)
{
    const int w = 120, h = 260;
    QImage img = Canvas(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int ground = 120;
    QLinearGradient sky(0, 0, 0, ground);
    sky.setColorAt(0, QColor(90, 150, 210));
    sky.setColorAt(1, QColor(205, 228, 246));
    p.fillRect(0, 0, w, ground, sky);
    const QColor soils[3] = {QColor(110, 80, 45), QColor(135, 100, 60), QColor(160, 125, 80)};
    // Three bands of 47 reach from 120 to 261, one pixel past the bottom, so no gap is left.
    for (int k = 0; k < 3; ++k)
        p.fillRect(0, ground + k * 47, w, 47, soils[k]);
    // Shapes have no outline unless a theme sets a pen; the cases that draw lines choose their
    // own.
    p.setPen(Qt::NoPen);
    switch (theme) {
    case WizardTheme::Climate:
        p.setBrush(QColor(255, 210, 80));
        p.drawEllipse(QPointF(84, 36), 18, 18);
        p.setBrush(QColor(200, 40, 40));
        p.drawRoundedRect(QRectF(24, 20, 10, 70), 5, 5);
        // The bulb spans 84 to 104 and the tube ends at 90, so the two overlap and read as one
        // thermometer.
        p.drawEllipse(QPointF(29, 94), 10, 10);
        break;
    case WizardTheme::Crop:
        p.setPen(QPen(QColor(60, 140, 50), 4));
        // Plants stand at x = 20, 48, 76 and 104, each with a stem, two leaves and two roots below
        // ground.
        for (int x = 20; x < w; x += 28) {
            p.drawLine(x, ground, x, ground - 60);
            p.drawLine(x, ground - 30, x - 10, ground - 45);
            p.drawLine(x, ground - 40, x + 10, ground - 55);
            p.setPen(QPen(QColor(220, 220, 200), 1.5));
            p.drawLine(x, ground, x - 8, ground + 40);
            p.drawLine(x, ground, x + 8, ground + 55);
            // Back to the stem's pen, or the next plant would be drawn in the root colour.
            p.setPen(QPen(QColor(60, 140, 50), 4));
        }
        break;
    case WizardTheme::Moisture:
        p.setBrush(QColor(240, 240, 245));
        p.drawEllipse(QPointF(45, 35), 30, 16);
        p.drawEllipse(QPointF(75, 30), 26, 18);
        p.setPen(QPen(QColor(40, 90, 200), 2));
        for (int x = 30; x < 100; x += 12)
            p.drawLine(x, 60, x - 5, 80);
        p.setPen(Qt::NoPen);
        // With an alpha of 90 the soil shows through the water. The 60-pixel band covers the first
        // soil layer and 13 pixels of the second.
        p.setBrush(QColor(40, 90, 200, 90));
        p.drawRect(0, ground, w, 60);
        break;
    case WizardTheme::Residue:
        p.setPen(QPen(QColor(200, 170, 90), 4));
        // The straw lies 3 to 8 pixels above the ground line, so it rests on the surface, while
        // the grey strokes below start under it.
        for (int x = 8; x < w; x += 14)
            p.drawLine(x, ground - 3, x + 12, ground - 8);
        p.setPen(QPen(QColor(90, 90, 90), 3));
        for (int x = 20; x < w; x += 30)
            p.drawLine(x, ground + 10, x + 10, ground + 40);
        break;
    }
    p.setPen(QPen(Qt::black, 1));
    // The themes leave a brush set; without this reset the frame would be filled and hide the
    // picture.
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return img;
}

QImage CreditsBackground()
{
    QImage img = Canvas(48, 48, QColor(192, 192, 192));
    QPainter p(&img);
    p.fillRect(0, 0, 48, 48, QColor(20, 30, 110));
    p.setPen(QColor(35, 50, 140));
    // Each stroke ends at the bottom where the next one starts at the top, 12 pixels further
    // right, so the pattern continues when the picture is tiled.
    for (int i = 0; i < 48; i += 12)
        p.drawLine(i, 0, i + 12, 48);
    return img;
}

QImage Logo(const QString& text, QColor colour)
{
    QImage img = Canvas(160, 60);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(Qt::white, 2));
    // The two-pixel pen reaches one pixel beyond the rectangle, which still leaves a pixel free at
    // every edge of the 160 x 60 canvas.
    p.drawRoundedRect(QRectF(2, 2, 156, 56), 10, 10);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 16, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, text);
    return img;
}

QImage AppIcon(int size)
{
    QImage img = Canvas(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(0, 0, size, size);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    // Clipping to the rounded square leaves the corners transparent. The radius follows the size:
    // 32 pixels give about 5.3.
    p.setClipPath(clip);
    Field(p, size, size, size / 2);
    // The letters are drawn without the clip, over the sky half of the icon.
    p.setClipping(false);
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", size / 4, QFont::Bold));
    p.drawText(QRect(0, 0, size, size / 2), Qt::AlignCenter, "N2");
    return img;
}

// Icon 319, 64 x 64: the output page's arrow that moves the chosen
// variables down into its table.
QImage DownArrow()
{
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 60, 130), 2));
    p.setBrush(QColor(40, 90, 180));
    // Seven corners, symmetrical about x = 32: a shaft from 22 to 42 and a head from 8 to 56 with
    // its tip at the bottom.
    p.drawPolygon(QPolygonF({{22, 6}, {42, 6}, {42, 32}, {56, 32}, {32, 58}, {8, 32}, {22, 32}}));
    return img;
}

// Icons 246 and 247, 64 x 64: the crop selection's arrows that move crops
// into the selected list (right) and out of it (left).
QImage SideArrow(bool right)
{
    QImage img = Canvas(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 110, 50), 2));
    p.setBrush(QColor(40, 160, 80));
    QPolygonF arrow({{6, 22}, {32, 22}, {32, 8}, {58, 32}, {32, 56}, {32, 42}, {6, 42}});
    // The left arrow is the right one mirrored in the 64-pixel width: the tip moves from 58 to 6
    // and the tail from 6 to 58. Both therefore keep the same shape if the points are changed.
    if (!right)
        for (QPointF& pt : arrow)
            pt.setX(64 - pt.x());
    p.drawPolygon(arrow);
    return img;
}

// Toolbar buttons: 16 x 15 pixels.
enum Glyph { Letters, NewPage, Folder, Disk, Cross, Cascade, Tile, Play, Printer, Chart, Door };

// letters is read only for the Letters glyph. The struct does not own the text, so the string must
// live as long as the button is used.
struct Button {
    Glyph glyph;
    QColor colour;
    const char* letters;
};

void DrawGlyph(QPainter& p, const Button& b)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is derived from the button's own colour, so a new entry needs only one colour.
    const QColor dark = b.colour.darker(160);
    switch (b.glyph) {
    case NewPage:
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
        p.drawLine(QPointF(10, 1), QPointF(10, 4));
        p.drawLine(QPointF(10, 4), QPointF(13, 4));
        break;
    case Folder:
        p.setPen(dark);
        p.setBrush(b.colour);
        p.drawPolygon(QPolygonF({{1, 3}, {6, 3}, {7, 5}, {15, 5}, {15, 13}, {1, 13}}));
        break;
    case Disk:
        p.setPen(dark);
        p.setBrush(b.colour);
        // Coordinates ending in .5 put a one-pixel line on whole pixels; at this size,
        // antialiasing would otherwise smear it over two.
        p.drawRect(QRectF(1.5, 1.5, 13, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 2, 8, 4));
        break;
    case Cross:
        p.setPen(QPen(b.colour, 2.5));
        p.drawLine(QPointF(3, 2), QPointF(13, 12));
        p.drawLine(QPointF(13, 2), QPointF(3, 12));
        break;
    case Cascade:
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 9, 7));
        p.setBrush(b.colour);
        // Drawn second so that it covers the corner of the window behind it.
        p.drawRect(QRectF(5.5, 6.5, 9, 7));
        break;
    case Tile:
        p.setPen(dark);
        p.setBrush(b.colour);
        p.drawRect(QRectF(1.5, 2.5, 6, 10));
        p.drawRect(QRectF(8.5, 2.5, 6, 10));
        break;
    case Play:
        p.setPen(dark);
        p.setBrush(b.colour);
        p.drawPolygon(QPolygonF({{4, 2}, {13, 7.5}, {4, 13}}));
        break;
    case Printer:
        p.setPen(dark);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(b.colour);
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        break;
    case Chart:
        p.setPen(dark);
        p.drawLine(QPointF(2, 1), QPointF(2, 13));
        p.drawLine(QPointF(2, 13), QPointF(15, 13));
        p.setPen(QPen(b.colour, 1.8));
        p.drawPolyline(QPolygonF({{3, 11}, {6, 6}, {9, 9}, {14, 3}}));
        break;
    case Door:
        p.setPen(dark);
        p.setBrush(b.colour);
        p.drawRect(QRectF(3.5, 1.5, 8, 12));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(9.5, 8), 1, 1);
        break;
    // This case declares a variable with an initialiser and has no braces, which compiles only
    // because it is the last label; a case added after it would be a jump past that
    // initialisation.
    case Letters:
        p.setPen(dark);
        p.setBrush(b.colour);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 14), 3, 3);
        p.setPen(Qt::white);
        QFont f("DejaVu Sans", 6, QFont::Bold);
        // Two letters need the smaller size to fit 16 pixels: "As" gets 8 and "C" gets 10.
        f.setPixelSize(std::string(b.letters).size() > 1 ? 8 : 10);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 15), Qt::AlignCenter, b.letters);
        break;
    }
}

// Maps a toolbar command id to its picture. The map is built on the first call and lives until the
// program ends, so the reference and iterators into it stay valid.
const std::map<int, Button>& Buttons()
{
    const QColor blue(40, 90, 180), green(40, 140, 60), red(190, 40, 40), yellow(230, 190, 60),
        brown(140, 100, 50), teal(30, 130, 140), purple(120, 60, 150), grey(110, 110, 110);
    static const std::map<int, Button> buttons = {
        {57665, {Door, brown, ""}},        {57600, {NewPage, grey, ""}},
        {57601, {Folder, yellow, ""}},     {57603, {Disk, blue, ""}},
        {32801, {Letters, blue, "As"}},    {57602, {Letters, grey, "C"}},
        {32846, {Cross, red, ""}},         {32792, {Letters, teal, "G"}},
        {32793, {Letters, teal, "M"}},     {32805, {Letters, purple, "B"}},
        {32837, {Letters, purple, "S"}},   {57650, {Cascade, blue, ""}},
        {57652, {Tile, blue, ""}},         {57664, {Letters, blue, "i"}},
        {57669, {Letters, green, "?"}},    {32812, {Door, red, ""}},
        {32808, {NewPage, green, ""}},     {32809, {Disk, green, ""}},
        {32810, {Letters, green, "As"}},   {32779, {Letters, brown, "Si"}},
        {32780, {Letters, brown, "In"}},   {32781, {Letters, brown, "Re"}},
        {32782, {Letters, brown, "Ma"}},   {32883, {Letters, teal, "Ex"}},
        {32803, {Letters, grey, "Im"}},    {32783, {Letters, purple, "Ov"}},
        {32784, {Letters, purple, "Bt"}},  {32785, {Letters, purple, "Db"}},
        {32786, {Letters, purple, "Sh"}},  {32799, {Letters, yellow, "?!"}},
        {32800, {Play, green, ""}},        {32813, {Chart, red, ""}},
        {32910, {Letters, red, "Pe"}},     {32842, {Letters, red, "xP"}},
        {32777, {Cross, grey, ""}},        {57607, {Printer, grey, ""}},
        {32844, {Letters, red, "xP"}},
    };
    return buttons;
}

// The project list's row images (bitmap 199, 16 pixels wide): a light per
// results status, 0 current (green), 1 not settled (yellow), 2 out of date (red).
QImage StatusLight(QColor colour)
{
    QImage img = Canvas(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    p.drawEllipse(QPointF(8, 8), 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // A half-transparent white spot, up and left of the centre, gives the light its shine in
    // whatever colour it has.
    p.drawEllipse(QPointF(6.5, 6.5), 2, 1.5);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before fonts can be used to draw text. It also takes its own
    // options out of argc and argv, so the arguments are counted only after this.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: makeart <output folder> [toolbar command ids...]\n");
        return 2;
    }
    g_out = QString::fromLocal8Bit(argv[1]);
    // Creates the output folder along with the subfolder. A failure here shows up in the first
    // Save that cannot write.
    QDir().mkpath(g_out + "/toolbar");
    // The chain stops at the first picture that cannot be written, so one message is printed and
    // not one for each picture.
    bool ok = Save(Background(), "195") && Save(Splash(), "237") && Save(CreditsBackground(), "228") &&
              Save(Logo("NIVOR2", QColor(40, 120, 60)), "BITMAP1") &&
              Save(Logo("Field Models", QColor(40, 90, 180)), "BITMAP2") && Save(AppIcon(32), "icon128") &&
              Save(StatusLight(QColor(40, 170, 60)), "199_0") && Save(StatusLight(QColor(235, 200, 40)), "199_1") &&
              Save(StatusLight(QColor(210, 40, 40)), "199_2") &&
              Save(ScenarioLight(QColor(200, 30, 30)), "200") && Save(ScenarioLight(QColor(30, 170, 40)), "201") &&
              Save(ScenarioLight(QColor(230, 200, 20)), "202") && Save(DownArrow(), "319") &&
              Save(WizardPicture(WizardTheme::Climate), "178") && Save(WizardPicture(WizardTheme::Crop), "179") &&
              Save(WizardPicture(WizardTheme::Moisture), "180") && Save(WizardPicture(WizardTheme::Residue), "181") &&
              Save(SideArrow(true), "246") && Save(SideArrow(false), "247");
    // Every command on a toolbar gets a button; one without its own picture
    // shows its id's last two digits.
    for (int i = 2; i < argc; ++i) {
        const int id = std::atoi(argv[i]);
        auto it = Buttons().find(id);
        // A remainder below ten yields one digit: 57605 gives "5", 57610 gives "10".
        const std::string digits = std::to_string(id % 100);
        // fallback points into digits, which is why the text is held in a named variable that
        // lives through the drawing.
        const Button fallback{Letters, QColor(110, 110, 110), digits.c_str()};
        QImage img = Canvas(16, 15);
        {
            // The inner block ends the painter before the image is saved.
            QPainter p(&img);
            DrawGlyph(p, it != Buttons().end() ? it->second : fallback);
        }
        // Once ok is false nothing more is saved, and the exit status becomes 1.
        ok = ok && Save(img, "toolbar/" + QString::number(id));
    }
    return ok ? 0 : 1;
}
