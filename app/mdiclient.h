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

private:
    bool m_bHasBitmap = false;
};

#endif
