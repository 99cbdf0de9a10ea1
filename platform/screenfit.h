#ifndef PLATFORM_SCREENFIT_H
#define PLATFORM_SCREENFIT_H

// Windows on a small screen (a laptop's 1024x600): every window fits the
// free part of its screen with its title bar and borders, so its buttons
// are on the screen. What is larger than the room scrolls inside the
// window (FitScroller); no window asks for a least size beyond the room.
//
//   resize(wanted.boundedTo(ScreenRoom(this)));   // before the first show
//   KeepOnScreen(this);                           // framed: pulled back on
//   PlaceOnScreen(dialog, owner->frameGeometry().center());

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>

class QWidget;

// The window manager's title bar and borders around `window`: its own once
// it is framed, else those of a framed window of the program (its owner
// first), else none. A window is sized before it is shown, when only the
// windows already on the screen tell what the frame will take.
QMargins WindowDecorations(const QWidget* window);

// The free part of the screen the window is on (panels and docks left out).
QRect AvailableArea(const QWidget* window);

// The largest size of the window itself (inside its frame) that keeps its
// frame on the free part of the screen.
QSize ScreenRoom(const QWidget* window);

// Moves the window so that its frame is centred on `centre`, as far as the
// free part of the screen allows; its top left corner stays on the screen.
void PlaceOnScreen(QWidget* window, QPoint centre);

// Now: a shown window's frame beyond the free part of the screen shrinks
// (down to the window's least size) and moves back onto it.
void PutOnScreen(QWidget* window);

// From each show until the window manager has framed the window: a frame
// beyond the free part of the screen shrinks (down to the window's least
// size) and moves back onto it. A window the user moves later stays put.
void KeepOnScreen(QWidget* window);

// A scroll area as large as what it holds, up to a room: a content larger
// than the room scrolls, and the window around it keeps its buttons on the
// screen. Without a room it is simply the content's size.
class FitScroller : public QScrollArea {
public:
    explicit FitScroller(QWidget* parent);
    // Room for the scrolled part: the screen's room less the rest of the window.
    void SetRoom(QSize room);
    QSize Room() const { return m_room; }
    // What the content asks for beyond its own hint (the largest of pages
    // made later, say).
    void SetContentWant(QSize want) { m_contentWant = want; }
    QSize sizeHint() const override;
    // The window keeps room for the content, as far as the room allows.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QSize m_room;
    QSize m_contentWant{0, 0};
};

#endif
