#include "platform/workbenchstyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A main window as the workbench builds one, every widget drawn by `style`
// (null: the application's).
QImage DrawMainWindow(QStyle* style)
{
    QMainWindow w;
    w.menuBar()->addMenu("&File");
    w.menuBar()->addMenu("&View");
    QToolBar* bar = w.addToolBar("Standard");
    bar->addAction("New");
    bar->addSeparator();
    bar->addAction("Open");
    auto* box = new QGroupBox("Project Description");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(new QLineEdit("A thousand fields"));
    layout->addWidget(new QPushButton("Open Scenario"));
    w.setCentralWidget(box);
    w.statusBar()->showMessage("PROJECT ==> Fields");
    if (style) {
        w.setStyle(style);
        for (QWidget* child : w.findChildren<QWidget*>())
            child->setStyle(style);
    }
    w.resize(640, 240);
    return w.grab().toImage();
}

} // namespace

// The style clips what it draws to the widget, which Qt clips to anyway, so
// that lines are drawn straight into the window: not a pixel may change.
TEST(WorkbenchStyle, DrawsTheSamePixelsAsTheStyleItBuildsOn)
{
    UseWorkbenchStyle(*qApp);
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    const QImage ours = DrawMainWindow(nullptr);
    const QImage base = DrawMainWindow(proxy->baseStyle());
    ASSERT_EQ(ours.size(), base.size());
    EXPECT_TRUE(ours == base);
}

// Standard icons are made once and are the base style's: the same images,
// and the same icon asked for again.
TEST(WorkbenchStyle, StandardIconsAreTheBaseStylesMadeOnce)
{
    UseWorkbenchStyle(*qApp);
    auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    for (const QStyle::StandardPixmap sp : {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarNormalButton,
                                            QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ArrowBack}) {
        const QIcon ours = proxy->standardIcon(sp);
        const QIcon base = proxy->baseStyle()->standardIcon(sp);
        EXPECT_EQ(ours.cacheKey(), proxy->standardIcon(sp).cacheKey()) << sp;
        for (const int size : {16, 32})
            EXPECT_TRUE(ours.pixmap(size).toImage() == base.pixmap(size).toImage()) << sp << " " << size;
    }
    // Asked with the options of a tool bar, as its overflow button asks.
    QToolBar bar;
    QStyleOption opt;
    opt.initFrom(&bar);
    const QIcon arrow = proxy->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &opt);
    EXPECT_EQ(arrow.cacheKey(), proxy->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &opt).cacheKey());
    EXPECT_TRUE(arrow.pixmap(16).toImage() ==
                proxy->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &opt).pixmap(16).toImage());
    QWidget rightToLeft;
    rightToLeft.setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(proxy->standardIcon(QStyle::SP_ArrowBack, nullptr, &rightToLeft).pixmap(16).toImage() ==
                proxy->baseStyle()->standardIcon(QStyle::SP_ArrowBack, nullptr, &rightToLeft).pixmap(16).toImage());
}
