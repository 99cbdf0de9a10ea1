#ifndef APP_MDICLIENT_H
#define APP_MDICLIENT_H

// The main frame's MDI area, its background tiled with a bitmap resource.

#include <QMdiArea>

class CMdiClient : public QMdiArea {
    Q_OBJECT
public:
    explicit CMdiClient(QWidget* parent = nullptr);
    // Replaces the background bitmap; false (background unchanged) when the
    // resource does not exist.
    bool SetBitmap(const QString& resourceName);
    bool HasBitmap() const { return m_bHasBitmap; }

    // Shrinks a child window that is larger than the area and moves it so
    // that it lies wholly inside.
    void FitInside(QMdiSubWindow* window);
    // A new window where it covers none of the others when the area has room
    // for it there (right of them, else below them); else where it was put.
    void PlaceBesideOthers(QMdiSubWindow* window);
    // Overlapping windows down and to the right, each at its own size as
    // far as the area allows, every one wholly inside.
    void Cascade();
    // Side by side in columns; the tallest windows (stacked charts) get the
    // columns with the fewest windows, so they keep their height.
    void Tile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_bHasBitmap = false;
};

#endif
