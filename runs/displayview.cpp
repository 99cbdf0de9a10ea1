/*
 * A chart window that builds one chart from its request and then serves clicks, menu commands,
 * printing and PDF output from it. The constructor enters the view in a shared list and creates
 * the chart; the destructor takes both back. That list lets one view close all the others, and a
 * shared count of 2-D charts supplies their control ids. Printer and PDF output both go through
 * PrintTo, which draws a picture of the widget.
 */
#include "runs/displayview.h"

#include "platform/chartwidget.h"
#include "platform/plot3dwidget.h"
#include "platform/prompter.h"
#include "runs/chartdescription.h"
#include "runs/plotfiledisplay.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {
// Open 2-D charts: each new one takes 100 + this count as its control id.
int s_nOpenCharts = 0;
// Views enter in their constructor and leave in their destructor, so a pointer found here belongs
// to a view that still exists.
std::vector<CDisplayView*>& openViews()
{
    static std::vector<CDisplayView*> v;
    return v;
}
} // namespace

CDisplayView::CDisplayView(PlotRequest request, QWidget* parent) : QWidget(parent), m_request(std::move(request))
{
    // Closing the window deletes the view, so it must be created with new and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(QString::fromStdString(ChartWindowTitle(m_request.info)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Entered before the chart is built: a view whose chart fails is still reached by the command
    // that closes all plots.
    openViews().push_back(this);
    createChart();
}

CDisplayView::~CDisplayView()
{
    // Only a chart that was counted gives its number back (3-D charts never took one).
    if (m_bCounted)
        --s_nOpenCharts;
    auto& v = openViews();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int CDisplayView::OpenChartCount()
{
    return s_nOpenCharts;
}

void CDisplayView::createChart()
{
    ChartBuildResult built = BuildChartDescription(m_request);
    // A failed build leaves an empty window with control id 0, and a message appears only when the
    // builder gives one. Other methods therefore test m_chart before using it.
    if (!built.ok) {
        if (!built.error.empty())
            NivorMessageBox(this, built.error, "NIVOR2", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_description = std::move(built.chart);
    if (m_description.kind == ChartKind::Surface3D) {
        auto* w = new Plot3DWidget(m_description, this);
        connect(w, &Plot3DWidget::hit, this, &CDisplayView::OnChartHit);
        m_chart = w;
        m_nControlId = 1001;
    } else {
        auto* w = new ChartWidget(m_description, this);
        connect(w, &ChartWidget::hit, this, &CDisplayView::OnChartHit);
        m_chart = w;
        // The id is taken before the count goes up: with two 2-D charts open, the third gets 102
        // and the count becomes 3.
        m_nControlId = 100 + s_nOpenCharts;
        ++s_nOpenCharts;
        m_bCounted = true;
    }
    m_chart->setObjectName(QString::number(m_nControlId));
    layout()->addWidget(m_chart);
}

ChartWidget* CDisplayView::Chart2D() const
{
    // Null for a 3-D chart as well as for a view without a chart.
    return qobject_cast<ChartWidget*>(m_chart);
}

Plot3DWidget* CDisplayView::Chart3D() const
{
    return qobject_cast<Plot3DWidget*>(m_chart);
}

void CDisplayView::OnChartHit(const ChartHit& hit)
{
    const DrillDownBox box = DrillDownText(m_description, hit);
    // A hit with no text to show opens no box.
    if (!box.text.empty())
        NivorMessageBox(this, box.text, box.caption, MB_OK | MB_ICONINFORMATION);
}

bool CDisplayView::OnCommand(int id)
{
    switch (id) {
    case ID_PLOT_EXIT:
        OnExit();
        return true;
    case ID_PLOT_CLOSE_ALL:
        OnCloseAllPlots();
        return true;
    case ID_FILE_PRINT:
        OnFilePrint();
        return true;
    default:
        return false;
    }
}

void CDisplayView::OnExit()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void CDisplayView::OnCloseAllPlots()
{
    // Works on a copy, as a closing view can change the shared list. Each view is looked up again
    // first, because an earlier close may already have destroyed it.
    const std::vector<CDisplayView*> views = openViews();
    for (CDisplayView* v : views)
        if (std::find(openViews().begin(), openViews().end(), v) != openViews().end())
            v->OnExit();
}

void CDisplayView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (CurrentPrompter().choosePrinter(printer, this))
        PrintTo(&printer);
}

QImage CDisplayView::RenderImage(const QSize& size)
{
    if (this->size() != size)
        resize(size);
    // A window not yet shown has not had its layout run, so it is forced here and the chart is
    // sized directly. The pending events, others in the queue included, are then handled before
    // the picture is taken.
    if (layout())
        layout()->activate();
    if (m_chart)
        m_chart->resize(size);
    QApplication::processEvents();
    return grab().toImage();
}

void CDisplayView::PrintTo(QPagedPaintDevice* device)
{
    // An open window prints as it is shown; a hidden one at a page-like size.
    const QImage image = isVisible() ? grab().toImage() : RenderImage(QSize(1100, 750));
    QPainter painter(device);
    const QRect page = painter.viewport();
    // The picture keeps its proportions and sits at the top left: 1100 by 750 on a 3000 by 2000
    // page becomes 2933 by 2000.
    const QSize fit = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(page.topLeft(), fit), image);
}

bool CDisplayView::SaveAsPdf(const std::string& path)
{
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageOrientation(QPageLayout::Landscape);
    // The painter inside PrintTo is gone when it returns, which ends the PDF before the file is
    // looked for.
    PrintTo(&writer);
    return QFileInfo::exists(QString::fromStdString(path));
}

void CDisplayView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Passes the keyboard focus on to the chart.
    if (m_chart)
        m_chart->setFocus();
}

void UseStandaloneChartWindows()
{
    SetChartWindowOpener([](QWidget*, PlotRequest request) {
        // The opener's parent is ignored; without one, the window is freed by its own close.
        auto* view = new CDisplayView(std::move(request), nullptr);
        view->resize(view->sizeHint());
        view->show();
    });
}
