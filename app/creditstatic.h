#ifndef APP_CREDITSTATIC_H
#define APP_CREDITSTATIC_H

// The scrolling credits: the lines of a credits text (app/creditlines.h)
// move up one pixel per timer tick over a background colour or a tiled
// bitmap, each centred in its style; after the last line the first follows.

#include "app/creditlines.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

class QTimer;

class CCreditStatic : public QWidget {
    Q_OBJECT
public:
    // The shortest tick, in place of the 0 ms entry of the delay table.
    static constexpr int kMinDelayMs = 10;

    explicit CCreditStatic(QWidget* parent = nullptr);

    void SetCredits(const std::string& text, char separator);
    // Stores `delay` at `index` when it is not 0 and makes the index current.
    void SetSpeed(int index, int delay = 0);
    // 0 background, 1 top heading, 2 second, 3 third heading, 4 normal text.
    void SetColor(int index, QColor colour);
    void SetTransparent(bool on) { m_bTransparent = on; }
    bool SetBkImage(const QString& resourceName);
    void StartScrolling();

    const std::vector<CreditLine>& Lines() const { return m_lines; }
    int ScrollOffset() const { return m_nOffset; }
    int TimerInterval() const;
    // One scroll step, as the timer does it.
    void Step();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int LineHeight(const CreditLine& line) const;
    int TotalHeight() const;

    std::vector<CreditLine> m_lines;
    QColor m_colors[5];
    int m_delays[3] = {190, 40, 0};
    int m_nSpeedIndex = 2;
    bool m_bTransparent = false;
    QPixmap m_background;
    QTimer* m_timer;
    int m_nOffset = 0; // pixels scrolled since the first line entered at the bottom
};

#endif
