#pragma once

#include "reports/output/report_printer.h" // QPointer needs the whole class
#include "reports/pages/page_recording.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QToolButton;

namespace mobrivex {

class TRpGauge;

// One prepared page, drawn at the preview's zoom with an outline and a
// shadow.
class TRpPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TRpPreviewImage(QWidget* parent = nullptr);
    ~TRpPreviewImage() override;

    TRpPrinter* Printer() const { return printer_; }
    void SetPrinter(TRpPrinter* printer) { printer_ = printer; }
    int PageNumber() const { return pageNumber_; }
    bool HasPage() const { return page_ != nullptr; }
    int Zoom() const { return zoom_; }
    void SetZoom(int zoom) { zoom_ = zoom; }
    // Drops the page shown and fetches page n from the printer; the image
    // stays empty while the page is not finished.
    void LoadPage(int n);
    void ClearPage();
    // What the last paint drew of the page, and what that cost.
    const ScreenDrawing& LastDrawing() const { return lastDrawing_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<TRpPrinter> printer_;
    int pageNumber_ = 1;
    int zoom_ = 100;
    std::unique_ptr<TRpMetafile> page_;
    ScreenDrawing lastDrawing_;
};

// A scroll box showing one page of a printer's prepared pages at a zoom,
// following a run as its pages arrive.
class TRpPreview : public QScrollArea {
    Q_OBJECT
public:
    enum class TRpZoomMode { Fit = 0, Width = 1, Fixed = 2 };
    static constexpr int MinZoom = 2;
    static constexpr int MaxZoom = 2000;

    explicit TRpPreview(QWidget* parent = nullptr);
    ~TRpPreview() override;

    std::function<void(TRpPreview& sender, int pageNum)> OnPageAvailable;
    std::function<void(TRpPreview& sender, int progress)> OnProgressUpdate;
    // A run started or ended, or a page file was loaded.
    std::function<void(TRpPreview& sender)> OnStateChanged;

    TRpPrinter* Printer() const { return printer_; }
    // Takes the printer (its pages and messages); the printer shown before
    // is let go, which cancels a run of it still in progress.
    void SetPrinter(TRpPrinter* printer);
    int PageNumber() const;
    // Pages outside 1 .. the printer's page count are ignored.
    void SetPageNumber(int n);
    // Shows page 1 again, as loaded afresh.
    void ReloadFirstPage();
    int Zoom() const { return zoom_; }
    // Percent, 2 to 2000; the zoom mode becomes fixed.
    void SetZoom(int zoom);
    TRpZoomMode ZoomMode() const { return zoomMode_; }
    void ZoomToFit();
    void ZoomToWidth();
    void UpdateImage();
    TRpPreviewImage& Image() const { return *image_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PageFinished(int n);
    // The image sized for the page at the zoom mode: the page's whole, its
    // width or the zoom set.
    void FollowZoomMode();
    QSizeF PageScreenSize() const;
    // The image at a zoom: the page in screen pixels, with its outline and shadow.
    QSize ImageSizeAt(int zoom) const;
    // A zoom command's zoom, within the zoom's limits and no larger than shows
    // the whole page (or its whole width) in the preview.
    int ZoomShowing(double zoom, bool wholeLength) const;

    QPointer<TRpPrinter> printer_;
    TRpPreviewImage* image_;
    int zoom_ = 100;
    TRpZoomMode zoomMode_ = TRpZoomMode::Fixed;
};

// The preview window: the preview under a toolbar (zoom, pages, print,
// printer setup, save, load, close), with the page count and a gauge below.
class TRpStandardPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int StoredZoom = 218;

    explicit TRpStandardPreview(TRpPrinter& printer, QWidget* parent = nullptr);
    ~TRpStandardPreview() override;

    // Opens a window on the printer's pages, maximized; closing frees it.
    static void Show(TRpPrinter& printer);

    // The file dialogs, replaceable so that tests answer them: the save
    // dialog gives the file name and the chosen file type (0: page file).
    std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)>
        SaveDialog;
    std::function<QString(QWidget* parent, const QString& filter)> OpenDialog;

    TRpPreview& Preview() const { return *preview_; }
    QString StatusText() const;
    TRpGauge& Gauge() const { return *gauge_; }

    void ZoomToFitClick();
    void ZoomTo100Click();
    void ZoomToWidthClick();
    void FirstPageClick();
    void PrevPageClick();
    void NextPageClick();
    void LastPageClick();
    void PrintSetupClick();
    void PrintClick();
    void SaveClick();
    void LoadClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* AddButton(const QString& name, const QString& hint,
                           void (TRpStandardPreview::*click)());
    bool HandleKey(int key, Qt::KeyboardModifiers modifiers);
    void UpdateStatus();
    void UpdateButtons();
    void ShowProgress(int progress);
    void PrintWithProgress();
    void ExportTo(int filterIndex, const QString& fileName);

    QPointer<TRpPrinter> printer_;
    TRpPreview* preview_;
    QLabel* status_;
    TRpGauge* gauge_;
    QWidget* toolbar_;
};

} // namespace mobrivex
