/*
 * Serves the resources embedded in the program. The text tables are parsed once, on first use,
 * into one shared set that the accessors read, while pictures are decoded on demand through Qt's
 * pixmap cache. The accessors call LoadNivorResources themselves, so a caller needs no set-up call
 * first.
 */
#include "resources/nivorresources.h"

#include <QFile>
#include <QImageReader>
#include <QPixmapCache>

// Q_INIT_RESOURCE declares its function in the enclosing namespace: keep it global.
static void InitResources() { Q_INIT_RESOURCE(nivor); }

namespace {

nivor::ResourceTables g_tables;
// Marks that a load was tried, not that it worked: after a failure later calls return the stored
// result and message without parsing again.
bool g_loaded = false;
bool g_ok = false;
std::string g_error;
QString g_missingBitmap;

std::string ReadResource(const char* name)
{
    // A file that cannot be opened gives empty text, which the parsers accept as a table without
    // entries.
    QFile f(QStringLiteral(":/nivor/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

std::vector<MenuItem> MenuItemsOf(const std::vector<nivor::MenuNode>& nodes)
{
    std::vector<MenuItem> items;
    for (const nivor::MenuNode& n : nodes) {
        if (n.kind == nivor::MenuNode::Separator)
            items.push_back({0, ""});
        else if (n.kind == nivor::MenuNode::Item)
            items.push_back({n.command, n.text, !n.grayed});
        else
            items.push_back({0, n.text, !n.grayed, false, MenuItemsOf(n.children)});
    }
    return items;
}

} // namespace

std::vector<MenuItem> PopupMenuItems(int menuId)
{
    const auto& menus = NivorResources().menus;
    auto it = menus.find(menuId);
    if (it == menus.end() || it->second.items.empty())
        return {};
    // Only the first top-level entry counts; if it is a plain item it has no children and the
    // result is empty.
    return MenuItemsOf(it->second.items.front().children);
}

bool LoadNivorResources(std::string* error)
{
    if (!g_loaded) {
        g_loaded = true;
        InitResources();
        // Filled locally and moved to g_tables only when all four parses succeed, so a failure
        // halfway leaves the shared tables empty.
        nivor::ResourceTables tables;
        nivor::ParseResult r = nivor::ParseMenus(ReadResource("menus.txt"), "menus.txt", tables);
        if (r.ok)
            r = nivor::ParseToolbars(ReadResource("toolbars.txt"), "toolbars.txt", tables);
        if (r.ok)
            r = nivor::ParseAccelerators(ReadResource("accelerators.txt"), "accelerators.txt", tables);
        if (r.ok)
            r = nivor::ParseStrings(ReadResource("strings.txt"), "strings.txt", tables);
        g_ok = r.ok;
        g_error = r.message;
        if (r.ok)
            g_tables = std::move(tables);
    }
    if (error)
        *error = g_error;
    return g_ok;
}

const nivor::ResourceTables& NivorResources()
{
    LoadNivorResources();
    return g_tables;
}

QString LoadResourceString(int id)
{
    const auto& strings = NivorResources().strings;
    auto it = strings.find(id);
    return it == strings.end() ? QString() : QString::fromStdString(it->second);
}

// Compiled-in images never change: kept in the pixmap cache by their path
// alone. Loading them as files would ask each for its size and time (in
// local time) at every load, and a start loads a score of them.
static QPixmap ResourcePixmap(const QString& path)
{
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    QImageReader reader(path);
    pixmap = QPixmap::fromImageReader(&reader);
    // A null pixmap is not cached, so a missing picture is looked up again at the next call.
    if (!pixmap.isNull())
        QPixmapCache::insert(path, pixmap);
    return pixmap;
}

QPixmap LoadBitmapResource(const QString& name)
{
    LoadNivorResources();
    if (!g_missingBitmap.isEmpty() && name == g_missingBitmap)
        return {};
    return ResourcePixmap(QStringLiteral(":/nivor/bitmaps/") + name + QStringLiteral(".png"));
}

QPixmap ToolbarButtonPixmap(int command)
{
    // Called for InitResources, which registers the embedded files before the path is opened; the
    // tables are not used here.
    LoadNivorResources();
    return ResourcePixmap(QStringLiteral(":/nivor/toolbar/") + QString::number(command) + QStringLiteral(".png"));
}

void SetMissingBitmapForTest(const QString& name) { g_missingBitmap = name; }
